#pragma once

#include "App/ExitBeforeQuit.h"
#include "App/LaunchHealth.h"
#include "App/LaunchReadiness.h"
#include "App/LaunchSplash.h"
#include "Platform/Clock.h"
#include "Platform/Calendar.h"
#include "Platform/UserDefaults.h"
#include "Reminders/ReminderBubble.h"
#include "Reminders/ReminderCat.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace whiskerly {

class AppClock;
class CatSounds;
class CatLineService;
class HealthyStatsModel;
class ExitingCat;
class MotionPreference;
class PortalSettings;
class SettingsObservation;
class SystemAppearance;
class ThemeAppearance;
class InputIdleTime;
class JSONFileHistoryStore;
class NotificationPresenting;
class ReminderCoordinator;
class SessionEvents;
class SettingsObservation;
class SettingsStore;
class TimeEvents;
class UserDefaultsPreferencesRepository;

// The one composition root: builds every long-lived component in launch order, keeps them
// alive, and connects them only through their callbacks. Main thread only.
class AppDelegate final : public QObject {
    Q_OBJECT
public:
    // Where the application's state and the system's services are.
    struct Environment {
        QDBusConnection systemBus{QStringLiteral("unset")};
        QDBusConnection sessionBus{QStringLiteral("unset")};
        // Holds the user-defaults domains.
        QString defaultsFolder;
        // Holds "history.json".
        QString historyDirectory;

        static Environment standard();
    };

    // The standard user-defaults domain, and the one older settings are imported from.
    static inline const QString standardDomain = QStringLiteral("Mewtide");
    static inline const QString importDomain = QStringLiteral("WhiskerlyApp");

    explicit AppDelegate(Environment environment, QObject* parent = nullptr);
    ~AppDelegate() override;

    void applicationDidFinishLaunching();
    // Every quit request is put here. `later` holds the quit while the cat leaves; `terminate`
    // then runs once, when its exit animation ends or after 1.5 s.
    TerminateReply applicationShouldTerminate(std::function<void()> terminate);
    // A clean quit, once: the launch counts as healthy, monitors and reminders stop.
    void applicationWillTerminate();
    // The application's quit, set by its owner; every request to quit goes through it.
    std::function<void(const QString& why)> requestTermination;
    // A second start (over the session bus) asks this one to reopen. Always true.
    bool applicationShouldHandleReopen();

    // Runs `action` once launch is ready: at once when it already is, else in the order added.
    void runAfterLaunchReady(std::function<void()> action);
    const LaunchReadiness& launchReadiness() const { return launchReadiness_; }
    const LaunchSplash& launchSplash() const { return splash_; }
    // The launch deadlines, scheduled at launch: the splash check at 1 s, giving up at 10 s and
    // closing the splash at 18 s.
    void checkLaunchSplash();
    void giveUpWaitingForLaunch();
    void closeLaunchSplash();

    LaunchStatus launchStatus() const { return launchStatus_; }
    SettingsStore* settingsStore() const;
    NotificationPresenting* notifications() const { return notifications_.get(); }
    ReminderCoordinator* reminderCoordinator() const { return reminderCoordinator_.get(); }
    HealthyStatsModel* healthyStats() const { return healthyStats_.get(); }
    AppClock* appClock() const { return appClock_.get(); }
    ThemeAppearance* themeAppearance() const { return themeAppearance_.get(); }
    CatSounds* sounds() const { return sounds_.get(); }
    CatLineService* lineService() const { return lineService_.get(); }

private:
    void markLaunchPart(LaunchReadiness::Part part);
    void launchBecameReady();
    void buildAppearance();
    void buildReminders();
    void refreshForDayChange();
    void buildSounds();

    Environment environment_;
    // The user's calendar, replaced when the time zone changes; everyone holds a reference.
    Calendar calendar_ = Calendar::current();
    SystemClock clock_;
    FileUserDefaults standardDefaults_;
    UserDefaultsLaunchHealthStore launchHealthStore_{standardDefaults_};
    LaunchHealth launchHealth_{launchHealthStore_};
    LaunchStatus launchStatus_;
    std::unique_ptr<UserDefaultsPreferencesRepository> settingsStore_;
    std::unique_ptr<NotificationPresenting> notifications_;
    std::unique_ptr<JSONFileHistoryStore> history_;
    // The desktop cat and its bubbles are not part of the application yet: the cat counts as
    // out of view, so reminders go out as notifications when allowed, else stay in the menu.
    AbsentReminderCat cat_;
    NoReminderBubble bubble_;
    std::unique_ptr<SessionEvents> sessionEvents_;
    std::unique_ptr<TimeEvents> timeEvents_;
    std::unique_ptr<InputIdleTime> idleTime_;
    std::unique_ptr<ReminderCoordinator> reminderCoordinator_;
    std::unique_ptr<HealthyStatsModel> healthyStats_;
    LaunchReadiness launchReadiness_;
    std::vector<std::function<void()>> afterLaunchReady_;
    LaunchSplash splash_;
    ExitBeforeQuit exitBeforeQuit_;
    // The desktop cat as quitting sees it; none until the cat exists, so a quit ends at once.
    ExitingCat* exitingCat_ = nullptr;
    // Appearance and clock format, applied at launch and kept in step with the settings.
    std::unique_ptr<PortalSettings> portalSettings_;
    std::unique_ptr<SystemAppearance> systemAppearance_;
    std::unique_ptr<MotionPreference> motionPreference_;
    std::unique_ptr<ThemeAppearance> themeAppearance_;
    std::unique_ptr<AppClock> appClock_;
    std::unique_ptr<SettingsObservation> appearanceObservation_;
    std::unique_ptr<CatSounds> sounds_;
    std::unique_ptr<SettingsObservation> soundsObservation_;
    std::unique_ptr<CatLineService> lineService_;
    bool launched_ = false;
    bool terminated_ = false;
};

}  // namespace whiskerly
