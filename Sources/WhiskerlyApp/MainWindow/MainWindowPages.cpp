#include "MainWindow/MainWindowPages.h"

#include "Focus/FocusPageView.h"
#include "MainWindow/MainWindowModels.h"
#include "MainWindow/MainWindowReminderPage.h"
#include "Settings/AboutSettingsView.h"
#include "Settings/DesktopSettingsView.h"
#include "Settings/GeneralSettingsView.h"
#include "Settings/ScheduleSettingsView.h"

namespace whiskerly {

namespace {

QWidget* scheduleContent(const MainWindowModels& models) {
    if (!models.reminderModel) return nullptr;
    return new ScheduleSettingsView({models.reminderModel, models.appClock, models.clock, models.calendar,
                                     models.steadyClock, models.sounds, {}});
}

// The cat's own sleeping picture comes with the cat page's model; until then the nap's still
// art stands in.
QWidget* focusPage(const MainWindowModels& models) {
    if (!models.focus || !models.focusSettings || !models.dnd || !models.clock || !models.calendar) return nullptr;
    FocusPageView::Services services;
    services.focus = models.focus;
    services.settings = models.focusSettings;
    services.dnd = models.dnd;
    services.clock = models.clock;
    services.calendar = models.calendar;
    services.appClock = models.appClock;
    services.store = models.store;
    services.timeEvents = models.timeEvents;
    return new FocusPageView(std::move(services));
}

}  // namespace

QWidget* pageContent(AppPage page, const MainWindowModels& models) {
    // Each page's own view goes in its case; a page without one shows its header alone.
    switch (page) {
    case AppPage::focus: return focusPage(models);
    case AppPage::reminders: return makeReminderSettingsPage(models);
    case AppPage::schedule: return scheduleContent(models);
    case AppPage::desktop: return models.appModel ? new DesktopSettingsView(*models.appModel) : nullptr;
    case AppPage::home:
    case AppPage::myCat:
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
