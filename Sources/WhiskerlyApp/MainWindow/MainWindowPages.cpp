#include "MainWindow/MainWindowPages.h"

#include "MainWindow/MainWindowModels.h"
#include "Settings/AboutSettingsView.h"
#include "Settings/GeneralSettingsView.h"

namespace whiskerly {

QWidget* pageContent(AppPage page, const MainWindowModels& models) {
    // Each page's own view goes in its case.
    switch (page) {
    case AppPage::home:
    case AppPage::myCat:
    case AppPage::focus:
    case AppPage::reminders:
    case AppPage::schedule:
    case AppPage::desktop:
    case AppPage::activity: return nullptr;
    case AppPage::about:
        // The reading windows and the support address come with the root's wiring.
        return new AboutSettingsView(models.appModel, {});
    case AppPage::settings:
        // The tip flag, the preview and the help targets come with the root's wiring.
        return models.appModel ? new GeneralSettingsView(*models.appModel, {}) : nullptr;
    }
    return nullptr;
}

}  // namespace whiskerly
