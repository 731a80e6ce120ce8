#include "MainWindow/MainWindowPages.h"

#include "MainWindow/MainWindowModels.h"
#include "Settings/DesktopSettingsView.h"

namespace whiskerly {

QWidget* pageContent(AppPage page, const MainWindowModels& models) {
    (void)models;
    // Each page's own view goes in its case.
    switch (page) {
    case AppPage::desktop: return models.appModel ? new DesktopSettingsView(*models.appModel) : nullptr;
    case AppPage::home:
    case AppPage::myCat:
    case AppPage::focus:
    case AppPage::reminders:
    case AppPage::schedule:
    case AppPage::activity:
    case AppPage::settings:
    case AppPage::about: return nullptr;
    }
    return nullptr;
}

}  // namespace whiskerly
