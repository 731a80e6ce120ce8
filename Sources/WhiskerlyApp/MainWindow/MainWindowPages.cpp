#include "MainWindow/MainWindowPages.h"

#include "MainWindow/MainWindowModels.h"
#include "MainWindow/MainWindowReminderPage.h"

namespace whiskerly {

QWidget* pageContent(AppPage page, const MainWindowModels& models) {
    (void)models;
    // Each page's own view goes in its case.
    switch (page) {
    case AppPage::home:
    case AppPage::myCat:
    case AppPage::focus:
    case AppPage::reminders: return makeReminderSettingsPage(models);
    case AppPage::schedule:
    case AppPage::desktop:
    case AppPage::activity:
    case AppPage::settings:
    case AppPage::about: return nullptr;
    }
    return nullptr;
}

}  // namespace whiskerly
