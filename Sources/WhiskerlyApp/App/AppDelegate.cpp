#include "App/AppDelegate.h"

#include "App/ExitingCat.h"
#include "Lines/CatLineService.h"
#include "Platform/DBusSessionEvents.h"
#include "Platform/Log.h"
#include "Platform/MotionPreference.h"
#include "Platform/PortalSettings.h"
#include "Platform/SystemAppearance.h"
#include "Platform/QtAudioOutput.h"
#include "Platform/ResourceBundle.h"
#include "Platform/SystemInputIdleTime.h"
#include "Platform/SystemTimeEvents.h"
#include "Reminders/HealthyStatsModel.h"
#include "Reminders/JSONFileHistoryStore.h"
#include "Reminders/NotificationPresenting.h"
#include "Reminders/ReminderCoordinator.h"
#include "Settings/UserDefaultsPreferencesRepository.h"
#include "Theme/AppClock.h"
#include "Theme/ThemeAppearance.h"
#include "Sounds/CatSounds.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <utility>

namespace whiskerly {

AppDelegate::Environment AppDelegate::Environment::standard() {
    return {QDBusConnection::systemBus(), QDBusConnection::sessionBus(), FileUserDefaults::standardFolder(),
            JSONFileHistoryStore::defaultDirectory()};
}

AppDelegate::AppDelegate(Environment environment, QObject* parent)
    : QObject(parent),
      environment_(std::move(environment)),
      standardDefaults_(environment_.defaultsFolder, standardDomain) {}

AppDelegate::~AppDelegate() {
    // Quitting without applicationWillTerminate (the event loop was never run) still stops the
    // reminders before their collaborators go.
    if (reminderCoordinator_) reminderCoordinator_->stop();
}

SettingsStore* AppDelegate::settingsStore() const { return settingsStore_.get(); }

void AppDelegate::applicationDidFinishLaunching() {
    if (launched_) return;
    launched_ = true;
    QPointer<AppDelegate> self(this);

    // Speech bubbles wait on their stage until launch is ready; holding the stage comes with
    // the bubbles. Until the bubble art library loads and prewarms the art, the art counts as
    // ready once the launch sequence has run, so readiness waits for the chosen look alone.
    QMetaObject::invokeMethod(this, [this] { markLaunchPart(LaunchReadiness::Part::bubbleArt); },
                              Qt::QueuedConnection);
    QTimer::singleShot(int(LaunchReadiness::splashAfter * 1000), this, &AppDelegate::checkLaunchSplash);
    QTimer::singleShot(int(LaunchReadiness::giveUpAfter * 1000), this, &AppDelegate::giveUpWaitingForLaunch);
    QTimer::singleShot(int((LaunchReadiness::giveUpAfter + LaunchReadiness::firstDrawWait) * 1000), this,
                       &AppDelegate::closeLaunchSplash);

    // Launch health, before any risky work. The markers are on disk when begin() returns.
    launchStatus_ = launchHealth_.begin();
    if (launchStatus_.safeMode)
        qCCritical(Log::launch) << "Starting in safe mode after" << launchStatus_.failedStarts << "failed starts";
    QTimer::singleShot(int(LaunchHealth::stableAfter * 1000), this, [self] {
        if (self) self->launchHealth_.markStable();
    });

    // The one-time import of older settings, then the settings store.
    {
        FileUserDefaults older(environment_.defaultsFolder, importDomain);
        if (UserDefaultsPreferencesRepository::importPreferencesIfMissing(older, standardDefaults_))
            qCInfo(Log::preferences) << "Imported preferences from the WhiskerlyApp domain";
    }
    const bool firstRun = !standardDefaults_.data(UserDefaultsPreferencesRepository::key).has_value();
    settingsStore_ = std::make_unique<UserDefaultsPreferencesRepository>(standardDefaults_);
    if (firstRun) settingsStore_->update([](AppPreferences&) {});  // saves the defaults at once
    if (settingsStore_->recoveredFromCorruptPreferences())
        qCWarning(Log::preferences) << "Stored settings were unreadable; kept aside, defaults in use";

    // The chosen look. Only a downloaded look needs its files checked first, and those come
    // with the installed looks; any other is ready at once. Its outcome goes to the launch
    // self-check once that exists.
    markLaunchPart(LaunchReadiness::Part::chosenCat);

    buildAppearance();
    buildReminders();
    buildSounds();
}

void AppDelegate::buildSounds() {
    QPointer<AppDelegate> self(this);
    // Inert until the first sound: storing the volume and the choices opens no audio stream.
    auto bundle = ResourceBundle::locate();
    if (!bundle) qCCritical(Log::sound) << "No resource folder: every sound is unreadable";
    sounds_ = std::make_unique<CatSounds>(std::make_unique<QtAudioOutput>(), bundle.value_or(ResourceBundle({})));
    const auto push = [self](const AppPreferences& preferences) {
        if (!self || !self->sounds_) return;
        self->sounds_->setVolume(float(preferences.effectiveSoundVolume()));
        self->sounds_->setChoices(preferences.soundChoices);
    };
    push(settingsStore_->preferences());
    soundsObservation_ = settingsStore_->addObserver(push);
    reminderCoordinator_->playReminderSound = [self] {
        if (self && self->sounds_) self->sounds_->play(self->sounds_->choices().reminder);
    };
    // The desktop cat's puff callbacks play choices().puff once the cat's window exists.
}

void AppDelegate::buildAppearance() {
    // Before any window: the appearance and the clock format from the settings just loaded.
    // The desktop's answers arrive later; until then the platform palette, read before ours
    // replaces it, decides light or dark.
    const bool platformDark = SystemAppearance::paletteIsDark(QGuiApplication::palette());
    // One portal reader for both: one name watch, one signal rule, one unwrapping per change.
    portalSettings_ = std::make_unique<PortalSettings>(environment_.sessionBus);
    systemAppearance_ = std::make_unique<PortalSystemAppearance>(*portalSettings_, platformDark);
    motionPreference_ = std::make_unique<PortalMotionPreference>(*portalSettings_);
    themeAppearance_ = std::make_unique<ThemeAppearance>(systemAppearance_.get(), motionPreference_.get());
    appClock_ = std::make_unique<AppClock>();
    const AppPreferences launch = settingsStore_->preferences();
    themeAppearance_->apply(launch.appearance);
    appClock_->setFormat(launch.clockFormat);

    // Afterwards each acts only on a real change of its setting.
    QPointer<AppDelegate> self(this);
    appearanceObservation_ = settingsStore_->addObserver([self](const AppPreferences& preferences) {
        if (!self) return;
        if (self->appClock_) self->appClock_->setFormat(preferences.clockFormat);
        if (self->themeAppearance_ && self->themeAppearance_->choice() != preferences.appearance)
            self->themeAppearance_->apply(preferences.appearance);
    });
}

void AppDelegate::buildReminders() {
    QPointer<AppDelegate> self(this);

    // Notifications: titles name the cat.
    notifications_ = makeNotificationPresenter([self]() -> QString {
        return self && self->settingsStore_ ? self->settingsStore_->preferences().catName : QString();
    });

    // The reminder history.
    history_ = std::make_unique<JSONFileHistoryStore>(environment_.historyDirectory,
                                                      JSONFileHistoryStore::defaultMaxEvents,
                                                      std::make_shared<HistoryFileManager>(), clock_.now());

    // The system's signals; the calendar follows the time zone before anyone else hears of it.
    sessionEvents_ = std::make_unique<DBusSessionEvents>(environment_.systemBus, environment_.sessionBus);
    connect(sessionEvents_.get(), &SessionEvents::willPowerOff, this, [this] {
        if (requestTermination) requestTermination(QStringLiteral("the system's shutdown"));
    });
    timeEvents_ = std::make_unique<SystemTimeEvents>(environment_.systemBus, clock_);
    idleTime_.reset(SystemInputIdleTime::makeDefault(environment_.sessionBus));
    connect(timeEvents_.get(), &TimeEvents::timeZoneChanged, this, [this] { calendar_ = Calendar::current(); });

    // The reminder coordinator.
    reminderCoordinator_ = std::make_unique<ReminderCoordinator>(
        *settingsStore_, *history_, cat_, bubble_, *notifications_,
        ReminderCoordinator::Signals{sessionEvents_.get(), timeEvents_.get(), idleTime_.get()}, calendar_, clock_);

    // Break statistics; every break the history recorded reaches them.
    healthyStats_ = std::make_unique<HealthyStatsModel>(*settingsStore_, *reminderCoordinator_, calendar_);
    reminderCoordinator_->onCompleted = [self](const ReminderEvent& event) {
        if (!self || !self->healthyStats_) return;
        const auto cheers = self->healthyStats_->completed(event);
        // Nobody says cheers yet: the focus controller that queues them comes later.
        for (const auto& cheer : cheers) qCInfo(Log::reminders).noquote() << "Cheer:" << cheer.text();
    };
    reminderCoordinator_->onClearHistory = [self] {
        if (!self) return;
        self->settingsStore_->update([](AppPreferences& preferences) {
            preferences.focusStreak = FocusStreakRecord{};
            preferences.healthy = HealthyRecord{};
        });
        if (self->healthyStats_) self->healthyStats_->refresh();
    };

    // Day, clock and time-zone changes refresh the statistics.
    connect(timeEvents_.get(), &TimeEvents::dayChanged, this, &AppDelegate::refreshForDayChange);
    connect(timeEvents_.get(), &TimeEvents::clockChanged, this, &AppDelegate::refreshForDayChange);
    connect(timeEvents_.get(), &TimeEvents::timeZoneChanged, this, &AppDelegate::refreshForDayChange);

    // The cat's lines. Linux has no system language model, so there is no writer: lines come
    // from the built-in pools and the service starts no thread.
    lineService_ = std::make_unique<CatLineService>(*settingsStore_, *history_, nullptr, calendar_, clock_);
    reminderCoordinator_->lineProvider = [self](const ReminderOccurrence& occurrence) {
        return self && self->lineService_ ? self->lineService_->reminderLine(occurrence.kind)
                                          : promptText(occurrence.kind);
    };
    lineService_->start();
    reminderCoordinator_->onScreenLockChanged = [](bool locked) {
        qCInfo(Log::reminders).noquote() << "Screen lock state:"
                                         << (locked ? QStringLiteral("locked") : QStringLiteral("unlocked"));
    };

    reminderCoordinator_->start();
}

void AppDelegate::refreshForDayChange() {
    if (healthyStats_) healthyStats_->refresh();
}

bool AppDelegate::applicationShouldHandleReopen() {
    // Showing the main window (unless a titled window is already visible) comes with the windows.
    qCInfo(Log::launch) << "Reopen: no window to show yet";
    return true;
}

void AppDelegate::markLaunchPart(LaunchReadiness::Part part) {
    if (launchReadiness_.mark(part)) launchBecameReady();
}

void AppDelegate::runAfterLaunchReady(std::function<void()> action) {
    if (!action) return;
    if (launchReadiness_.isReady())
        action();
    else
        afterLaunchReady_.push_back(std::move(action));
}

void AppDelegate::checkLaunchSplash() {
    // Once the desktop cat exists, a ready launch still shows the splash while the cat has not
    // drawn and is not hidden; without it, only a launch that is not ready does.
    if (!launchReadiness_.isReady()) splash_.show();
}

void AppDelegate::giveUpWaitingForLaunch() {
    if (!launchReadiness_.giveUp()) return;
    qCCritical(Log::launch).noquote()
        << QString::asprintf("Pictures not ready after %f s; showing what's there", LaunchReadiness::giveUpAfter);
    launchBecameReady();
}

void AppDelegate::closeLaunchSplash() { splash_.close(); }

void AppDelegate::launchBecameReady() {
    // With the desktop cat: release its launch hold, and close the splash only when the cat
    // has drawn or is hidden (its first drawn frame closes it otherwise). Without it, now.
    splash_.close();
    // Releasing the bubble stage, with the first waiting bubble 3 s later, comes with the
    // speech bubbles.
    auto actions = std::exchange(afterLaunchReady_, {});
    for (auto& action : actions) action();
}

TerminateReply AppDelegate::applicationShouldTerminate(std::function<void()> terminate) {
    return exitBeforeQuit_.shouldTerminate(exitingCat_, std::move(terminate));
}

void AppDelegate::applicationWillTerminate() {
    if (terminated_ || !launched_) return;
    terminated_ = true;
    // In this order; parts that do not exist yet are skipped. The power-event log observers
    // are removed first once they exist.
    launchHealth_.markStable();
    // The Reduce Motion preference only listens to the portal's signals: nothing to stop. The
    // power and presence monitors, stepping out of the way, the displays and the full-screen
    // watch, the wake observer, focus (a running session is stored as stopped) and Do Not
    // Disturb (switched off when we switched it on) stop here once they exist.
    if (reminderCoordinator_) reminderCoordinator_->stop();
    if (exitingCat_) exitingCat_->stopTicking();
    // Then the cat's panel is ordered out.
    splash_.close();
}

}  // namespace whiskerly
