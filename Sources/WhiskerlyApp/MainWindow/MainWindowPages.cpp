/*
 * Turns an AppPage and the shared bag of models into the widget for that page. pageContent picks a
 * builder; builders whose view cannot do without certain models check those first and return null,
 * while the rest of the models are handed on even when null. Actions a page may trigger later,
 * such as opening a window or playing a sound, travel as closures holding a QPointer, so they do
 * nothing once their target is destroyed. The widgets come back without a parent, so the caller
 * has to place them in a layout or delete them.
 */
#include "MainWindow/MainWindowPages.h"

#include "Activity/ActivityPageView.h"
#include "CatLooks/CatLookConfig.h"
#include "Diagnostics/AboutInfo.h"
#include "Diagnostics/SystemCheckSheet.h"
#include "Focus/FocusPageView.h"
#include "MainWindow/HomePageContent.h"
#include "MainWindow/MainWindowModels.h"
#include "MainWindow/MainWindowReminderPage.h"
#include "MainWindow/WindowFramePresenter.h"
#include "Intents/VoiceCommandsWindow.h"
#include "Platform/BuildConfiguration.h"
#include "Settings/AboutSettingsView.h"
#include "Settings/AboutWindows.h"
#include "Settings/CatSettingsView.h"
#include "Settings/DesktopSettingsView.h"
#include "Settings/GeneralSettingsView.h"
#include "Settings/ReportProblemSheet.h"
#include "Settings/ScheduleSettingsView.h"
#include "Settings/PinballOverlay.h"
#include "Sounds/CatSounds.h"

#include <QApplication>
#include <QPointer>
#include <memory>

namespace whiskerly {

namespace {

// Only the reminder model is required here; the clocks, calendar and sounds go in as they are,
// null or not.
QWidget* scheduleContent(const MainWindowModels& models) {
    if (!models.reminderModel) return nullptr;
    // The arguments fill a struct by position, so their order matters: `clock` and `steadyClock`
    // have the same type, and swapping them would still compile.
    auto* view = new ScheduleSettingsView({models.reminderModel, models.appClock, models.clock, models.calendar,
                                           models.steadyClock, models.sounds, {}});
    // The flying ball's frames go to the window straight, as the voice tip's orb's do.
    if (OverlayWindowing* windowing = models.windowing)
        view->overlay()->setFramePresenter(windowFramePresenter(*windowing, *view->overlay()));
    return view;
}

// The cat's own sleeping picture comes with the cat page's model; until then the nap's still
// art stands in.
QWidget* focusPage(const MainWindowModels& models) {
    // These five are required. The app clock, store and time events below are optional and may
    // reach the view as null.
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

// The arguments are positional here too. The first three are checked; focus, healthy, the app
// clock and the dashboard may be null.
QWidget* activityPage(const MainWindowModels& models) {
    if (!models.reminderModel || !models.clock || !models.calendar) return nullptr;
    return new ActivityPageView({models.reminderModel, models.clock, models.calendar, models.focus, models.healthy,
                                 models.appClock, models.dashboard});
}

// Unlike its neighbours this builder has no null result: the app model is passed on even when
// null, and the two hooks simply stay empty without `aboutWindows`.
QWidget* aboutPage(const MainWindowModels& models) {
    AboutSettingsView::Environment environment;
    if (AboutWindows* windows = models.aboutWindows) {
        // The capture turns the raw pointer into a QPointer, which Qt clears when the object dies,
        // so the test inside runs at the time of the click and not at the time of building.
        environment.showWhatsNew = [windows = QPointer<AboutWindows>(windows)] {
            if (windows) windows->showWhatsNew();
        };
        environment.showAcknowledgments = [windows = QPointer<AboutWindows>(windows)] {
            if (windows) windows->showAcknowledgments();
        };
    }
    environment.supportURL = BuildConfiguration::value(QStringLiteral("WKSupportURL"));
    // Asked once per build. As the page is made anew for each showing, a changed configuration
    // appears the next time it opens.
    environment.catDownloads = CatLookConfig::current().has_value();
    return new AboutSettingsView(models.appModel, std::move(environment));
}

// All three settings models are required, because this page also takes the app and reminder models
// beside the cat's own.
QWidget* myCatPage(const MainWindowModels& models) {
    if (!models.catModel || !models.appModel || !models.reminderModel) return nullptr;
    CatSettingsView::Environment environment;
    environment.model = models.catModel;
    environment.appModel = models.appModel;
    environment.reminderModel = models.reminderModel;
    environment.site = AboutInfo::supportURL(BuildConfiguration::value(QStringLiteral("WKSupportURL")));
    environment.supportEmail = BuildConfiguration::value(QStringLiteral("WKSupportEmail"));
    return new CatSettingsView(std::move(environment));
}

// The report row stays out until the application handles reports; the check row is always
// there, and its sheet says so when there is no probe.
QWidget* generalPage(const MainWindowModels& models) {
    if (!models.appModel) return nullptr;
    GeneralSettingsView::Environment environment;
    environment.defaults = models.defaults;
    // Without sounds the hook stays an empty function, which the view can tell apart from a hook
    // that does nothing.
    if (CatSounds* sounds = models.sounds)
        environment.preview = [sounds = QPointer<CatSounds>(sounds)](SoundChoice choice, float level) {
            if (sounds) sounds->preview(choice, level);
        };
    if (VoiceCommandsWindow* voice = models.voiceCommandsWindow)
        environment.voiceCommands = [voice = QPointer<VoiceCommandsWindow>(voice)] {
            if (voice) voice->show();
        };
    AppSettingsViewModel* model = models.appModel;
    // The hook is tested now to decide whether the row gets an action, and again when the words
    // are sent, since the model or its hook may be gone by then.
    if (model->onReportProblem) {
        // The sheet sits over the window whose Report… button was pressed.
        const QPointer<AppSettingsViewModel> hooks(model);
        environment.reportProblem = [hooks] {
            if (!hooks) return;
            ReportProblemSheet::present(
                QApplication::activeWindow(),
                [hooks](const QString& words) {
                    if (hooks && hooks->onReportProblem) hooks->onReportProblem(words);
                },
                [hooks] {
                    if (hooks && hooks->onExportDiagnostics) hooks->onExportDiagnostics();
                });
        };
    }
    // The sheet belongs to the page: a fix that turns the window to the Focus page closes it.
    auto page = std::make_shared<QPointer<QWidget>>();
    // The closure has to be in the environment before the view exists, so it shares a box that is
    // filled after construction. The box holds a QPointer and owns nothing, so page and closure do
    // not keep each other alive.
    environment.checkComputer = [hooks = QPointer<AppSettingsViewModel>(model), page] {
        // While the box is unfilled or its page has been deleted, the active window serves as the
        // parent.
        SystemCheckSheet::present(*page ? page->data() : QApplication::activeWindow(),
                                  hooks ? hooks->systemCheck : nullptr);
    };
    auto* view = new GeneralSettingsView(*model, std::move(environment));
    *page = view;
    return view;
}

}  // namespace

// The switch has no default label, so a page added to AppPage can draw a compiler warning here;
// the return at the end covers values outside the enumeration.
QWidget* pageContent(AppPage page, const MainWindowModels& models) {
    // Each page's own view goes in its case; a page without one shows its header alone.
    switch (page) {
    case AppPage::focus: return focusPage(models);
    case AppPage::reminders: return makeReminderSettingsPage(models);
    case AppPage::schedule: return scheduleContent(models);
    case AppPage::desktop: return models.appModel ? new DesktopSettingsView(*models.appModel) : nullptr;
    case AppPage::home: return makeHomePage(models);
    case AppPage::myCat: return myCatPage(models);
    case AppPage::activity: return activityPage(models);
    case AppPage::about: return aboutPage(models);
    case AppPage::settings: return generalPage(models);
    }
    return nullptr;
}

}  // namespace whiskerly
