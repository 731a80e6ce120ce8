#include "App/AppDelegate.h"

#include "Lines/CatLineService.h"
#include "Platform/DBusSessionEvents.h"
#include "Platform/Log.h"
#include "Platform/SystemInputIdleTime.h"
#include "Platform/SystemTimeEvents.h"
#include "Reminders/HealthyStatsModel.h"
#include "Reminders/JSONFileHistoryStore.h"
#include "Reminders/NotificationPresenting.h"
#include "Reminders/ReminderCoordinator.h"
#include "Settings/UserDefaultsPreferencesRepository.h"

#include <QPointer>
#include <QTimer>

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

    buildReminders();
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

void AppDelegate::applicationWillTerminate() {
    if (terminated_ || !launched_) return;
    terminated_ = true;
    launchHealth_.markStable();
    if (reminderCoordinator_) reminderCoordinator_->stop();
}

}  // namespace whiskerly
