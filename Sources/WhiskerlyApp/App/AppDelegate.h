#pragma once

#include "Platform/Clock.h"
#include "App/LaunchHealth.h"
#include "Platform/Calendar.h"
#include "Platform/UserDefaults.h"
#include "Reminders/ReminderBubble.h"
#include "Reminders/ReminderCat.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <memory>

namespace whiskerly {

class CatLineService;
class HealthyStatsModel;
class InputIdleTime;
class JSONFileHistoryStore;
class NotificationPresenting;
class ReminderCoordinator;
class SessionEvents;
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
    // A clean quit: the launch counts as healthy and the reminders stop.
    void applicationWillTerminate();

    LaunchStatus launchStatus() const { return launchStatus_; }
    SettingsStore* settingsStore() const;
    NotificationPresenting* notifications() const { return notifications_.get(); }
    ReminderCoordinator* reminderCoordinator() const { return reminderCoordinator_.get(); }
    HealthyStatsModel* healthyStats() const { return healthyStats_.get(); }
    CatLineService* lineService() const { return lineService_.get(); }

private:
    void buildReminders();
    void refreshForDayChange();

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
    std::unique_ptr<CatLineService> lineService_;
    bool launched_ = false;
    bool terminated_ = false;
};

}  // namespace whiskerly
