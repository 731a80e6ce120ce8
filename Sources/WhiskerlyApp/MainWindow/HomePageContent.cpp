/*
 * Builds the home page and ties it to the window's models. Every model pointer may be null, and
 * the matching part of the page then keeps its default or is left out. Data goes one way: the page
 * calls the reading function it was given, gets a whole snapshot back and draws that. Model
 * signals carry no data to the page; they only ask it to read again soon, with or without the
 * week. The services must be complete before the page is constructed, since its constructor
 * already reads, and the signals are connected after that first reading.
 */
#include "MainWindow/HomePageContent.h"

#include "Activity/WeekSummaries.h"
#include "Focus/FocusCardView.h"
#include "Focus/FocusController.h"
#include "Intents/SiriTipPill.h"
#include "Intents/VoiceOrb.h"
#include "Lines/WeekLines.h"
#include "MainWindow/DashboardModel.h"
#include "MainWindow/HomePageView.h"
#include "MainWindow/MainWindowModels.h"
#include "MainWindow/MainWindowRouter.h"
#include "MainWindow/WindowFramePresenter.h"
#include "Platform/Clock.h"
#include "Platform/OverlayWindowing.h"
#include "Platform/UserDefaults.h"
#include "Reminders/HealthyStatsModel.h"
#include "Settings/AppSettingsViewModel.h"
#include "Settings/SettingsStore.h"
#include "Theme/AppClock.h"

#include <QPointer>

namespace whiskerly {

namespace {

// Fills a fresh snapshot from whichever models exist, so a missing one leaves the defaults of its
// fields rather than older values. The order matters in one place: the schedule is read first
// because the week's line further down is worked out from it.
HomePageView::Snapshot readHome(const MainWindowModels& m, Date now, const Calendar& calendar,
                                HomePageView::Reading reading) {
    HomePageView::Snapshot s;
    if (m.store) s.schedule = m.store->preferences().schedule;
    if (DashboardModel* d = m.dashboard) {
        s.greeting = d->greeting();
        s.weekRecapLine = d->weekRecapLine();
        s.wrapUpLine = d->wrapUpLine();
        s.focusNudge = d->focusNudge();
        s.progress.progress = d->progress();
        s.progress.tiles = d->tiles();
    }
    // The settings model wins when both are present. With only the app clock the format is known
    // but seconds stay off, which also keeps the page on its slower clock period.
    if (m.appModel) {
        s.clockFormat = m.appModel->clockFormat();
        s.clockShowsSeconds = m.appModel->clockShowsSeconds();
    } else if (m.appClock) {
        s.clockFormat = m.appClock->format();
    }
    if (FocusController* f = m.focus) {
        s.progress.focusEnabled = f->configuration().enabled;
        s.progress.focusStreakGoal = f->configuration().streakGoal;
        s.progress.focusStreak = f->streak();
        s.progress.focusCompleted = f->todayCompleted();
        s.progress.focusTimes = f->todayFocusTimes();
    }
    if (HealthyStatsModel* h = m.healthy) {
        s.progress.healthyStreak = h->streak();
        s.progress.healthyTimes = h->todayTimes();
    }
    // With a reading of today the week stays empty here, and the page puts its previous week back.
    // An empty week after a full reading means there is no week card at all.
    if (WeekSummaries* w = m.weekSummaries; w && reading == HomePageView::Reading::all) {
        WeekGlanceView::Content week;
        week.glance = w->weekGlance();
        week.title = w->weeklyCard().title;
        week.lastWeek = w->lastWeekLine();
        const bool quiet = m.dashboard && m.dashboard->isPaused();
        // Uses the glance set just above and the schedule from the top of the function. The
        // placeholder name of an unnamed cat is turned into an empty string first, so the line
        // does not address the cat by it.
        week.encouragement = WeekLines::line(week.glance, now, calendar, s.schedule,
                                             HomePageView::weekLineCatName(w->catDisplayName()), quiet);
        week.calendar = calendar;
        s.week = std::move(week);
    }
    return s;
}

}  // namespace

// The returned page has no parent yet, so the caller takes it over. The clock, the focus
// controller and the models used for reading are held as plain pointers and must outlive the page;
// the router and the models refreshed on show are held through QPointer and may go earlier.
QWidget* makeHomePage(const MainWindowModels& models) {
    HomePageView::Services services;
    // A copy, because the reading function runs long after the caller's reference may have ended.
    const MainWindowModels m = models;
    services.read = [m](Date now, const Calendar& calendar, HomePageView::Reading reading) {
        return readHome(m, now, calendar, reading);
    };
    // Without a clock this stays empty and the page falls back on the system time.
    if (const Clock* clock = models.clock) services.now = [clock] { return clock->now(); };
    services.calendar = [] { return Calendar::current(); };
    if (MainWindowRouter* router = models.router)
        services.open = [router = QPointer<MainWindowRouter>(router)](AppPage page) {
            if (router) router->setPage(page);
        };
    // The refreshes can make the models announce changes, which reach the page through the
    // connections below and end in one queued reading.
    services.onShown = [dashboard = QPointer<DashboardModel>(models.dashboard),
                        healthy = QPointer<HealthyStatsModel>(models.healthy)] {
        if (dashboard) dashboard->refresh();
        if (healthy) healthy->refresh();
    };
    // Without a focus controller the function stays empty, and the page then makes no focus card.
    // The nudge is passed at construction, so the page calls this again whenever the nudge
    // changes.
    if (FocusController* focus = models.focus)
        services.makeFocusCard = [focus, router = QPointer<MainWindowRouter>(models.router)](
                                     std::optional<QString> nudge, QWidget* parent) -> QWidget* {
            return new FocusCardView(*focus, FocusCardForm::regular, [router] {
                if (router) router->setPage(AppPage::focus);
            }, std::move(nudge), parent);
        };
    services.appClock = models.appClock;
    services.timeEvents = models.timeEvents;
    auto* page = new HomePageView(std::move(services));
    // Has to follow the constructor: its first full reading makes the week card, and an accessory
    // can only be handed to a card that exists.
    if (models.makeWeekAccessory) page->setWeekAccessory(models.makeWeekAccessory(page));
    // The voice-commands tip under the greeting, unless the user hid it; hidden, it goes.
    if (VoiceCommandsModel* voice = models.voiceCommands;
        voice && models.defaults && !models.defaults->boolean(SiriTipPill::dismissedKey)) {
        auto* pill = new SiriTipPill(*voice, *models.defaults);
        // The orb's frames go to the window straight: one through Qt costs a repaint and a
        // flush of the window, most of a frame's cost.
        if (OverlayWindowing* windowing = models.windowing) {
            pill->orb()->setFramePresenter(windowFramePresenter(*windowing, *pill->orb()));
            // And its turns are shown by a player of their own, off this thread.
            if (models.framePlayers) pill->orb()->setFramePlayer(models.framePlayers());
        }
        // Removing the pill from within its own callback works because the page deletes it later,
        // from the event loop, and not during this call.
        pill->onDismissed = [page = QPointer<HomePageView>(page)] {
            if (page) page->setTipPill(nullptr);
        };
        // The pill was made without a parent; the page adopts it here.
        page->setTipPill(pill);
    }

    // Every change a model announces is read once, after the burst; the week card only changes
    // with breaks and focus sessions.
    auto soon = [page = QPointer<HomePageView>(page)] {
        if (page) page->refreshSoon(HomePageView::Reading::today);
    };
    auto soonWithWeek = [page = QPointer<HomePageView>(page)] {
        if (page) page->refreshSoon(HomePageView::Reading::all);
    };
    if (DashboardModel* d = models.dashboard) {
        // The list needs one common pointer type, so only signals of this class with the same
        // signature can join it; another signature needs a connect of its own.
        for (auto signal : {&DashboardModel::greetingChanged, &DashboardModel::wrapUpLineChanged,
                            &DashboardModel::weekRecapLineChanged, &DashboardModel::focusNudgeChanged,
                            &DashboardModel::progressChanged, &DashboardModel::tilesChanged,
                            &DashboardModel::isPausedChanged})
            QObject::connect(d, signal, page, soon);
    }
    if (FocusController* f = models.focus) {
        for (auto signal : {&FocusController::configurationChanged, &FocusController::streakChanged,
                            &FocusController::todayCompletedChanged, &FocusController::todayFocusTimesChanged})
            QObject::connect(f, signal, page, soonWithWeek);
    }
    if (HealthyStatsModel* h = models.healthy) {
        // If both signals come in one burst, the wider request wins and the single reading
        // includes the week.
        QObject::connect(h, &HealthyStatsModel::todayTimesChanged, page, soonWithWeek);
        QObject::connect(h, &HealthyStatsModel::streakChanged, page, soon);
    }
    if (AppSettingsViewModel* a = models.appModel) {
        QObject::connect(a, &AppSettingsViewModel::clockFormatChanged, page, soon);
        QObject::connect(a, &AppSettingsViewModel::clockShowsSecondsChanged, page, soon);
    }
    if (AppClock* clock = models.appClock) QObject::connect(clock, &AppClock::formatChanged, page, soon);
    return page;
}

}  // namespace whiskerly
