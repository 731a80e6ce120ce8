#include "MainWindow/MainWindowPages.h"

#include "MainWindow/MainWindowModels.h"
#include "MainWindow/MainWindowReminderPage.h"
#include "Settings/ScheduleSettingsView.h"

namespace whiskerly {

namespace {

QWidget* scheduleContent(const MainWindowModels& models) {
    if (!models.reminderModel) return nullptr;
    return new ScheduleSettingsView({models.reminderModel, models.appClock, models.clock, models.calendar,
                                     models.steadyClock, models.sounds, {}});
}

}  // namespace

QWidget* pageContent(AppPage page, const MainWindowModels& models) {
    // Each page's own view goes in its case; a page without one shows its header alone.
    switch (page) {
    case AppPage::reminders: return makeReminderSettingsPage(models);
    case AppPage::schedule: return scheduleContent(models);
    case AppPage::home:
    case AppPage::myCat:
    case AppPage::focus:
    case AppPage::desktop:
    case AppPage::activity:
    case AppPage::settings:
    case AppPage::about: return nullptr;
    }
    return nullptr;
}

}  // namespace whiskerly
