// Runs the cat's evening wrap-up against the real desktop: the line service without a writer,
// the session's idle time and its notification service, over a day whose working hours ended
// a minute ago with one stand break done. Arguments:
//   hidden   the cat is hidden: the wrap-up is posted as a notification (default)
//   shown    the cat is shown: the bubble request is printed instead
// Prints "idle <seconds>", "notified <title> | <body>" or "bubble <text> [<button>]" and quits
// a few seconds after delivering (or after 20 s).
#include "Bubbles/WrapUpPresenter.h"
#include "Lines/CatLineService.h"
#include "Platform/Clock.h"
#include "Platform/FreedesktopNotificationCenter.h"
#include "Platform/SystemInputIdleTime.h"
#include "Reminders/FakeReminderParts.h"
#include "Reminders/UserNotificationPresenter.h"
#include "Settings/UserDefaultsPreferencesRepository.h"

#include <QApplication>
#include <QDBusConnection>
#include <QTimer>
#include <QWidget>
#include <cstdio>

using namespace whiskerly;

namespace {

void speaksProbeSay(const QString& line) {
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool hidden = !app.arguments().contains(QStringLiteral("shown"));

    const Calendar calendar = Calendar::current();
    SystemClock clock;
    const Date now = clock.now();
    const int minute = calendar.minuteOfDay(now);
    InMemoryUserDefaults preferences;
    UserDefaultsPreferencesRepository store(preferences);
    store.update([&](AppPreferences& p) {
        p.schedule.days = std::vector<WorkDay>(7, WorkDay{true, std::max(0, minute - 240), std::max(1, minute - 1)});
        p.reminders.notificationsEnabled = true;
        p.showFeelings = false;
    });
    testing::MemoryHistoryStore history;
    ReminderEvent stand;
    stand.eventID = QUuid::createUuid();
    stand.occurrenceID = QUuid::createUuid();
    stand.action = ReminderAction::completed;
    stand.timestampUTC = now - 30 * 60;
    history.append(stand);

    CatLineService lines(store, history, nullptr, calendar, clock);
    lines.start();
    auto* center = new FreedesktopNotificationCenter(QDBusConnection::sessionBus());
    UserNotificationPresenter notifications(center, NotificationTitle{});
    InMemoryUserDefaults standard;
    auto* idle = SystemInputIdleTime::makeDefault(QDBusConnection::sessionBus(), &app);
    idle->sample([](std::optional<double> s) {
        speaksProbeSay(QStringLiteral("idle ") + (s ? QString::number(*s) : QStringLiteral("none")));
    });

    QWidget cat;
    cat.resize(140, 140);
    const auto quitSoon = [] { QTimer::singleShot(4000, qApp, &QCoreApplication::quit); };
    PresenterBubble bubble{[quitSoon](SpeechBubbleRequest r) {
                               speaksProbeSay(QStringLiteral("bubble %1 [%2]").arg(r.text, r.buttonTitle.value_or(QString())));
                               quitSoon();
                           },
                           {}, {}};
    WrapUpPresenter presenter(
        store, history,
        [&lines](const WrapUpCounts& counts, std::function<void(const QString&)> done) {
            lines.wrapUpLine(counts, std::move(done));
        },
        bubble, [&cat]() -> QWidget* { return &cat; }, [hidden] { return !hidden; }, calendar, standard, *idle);
    presenter.catHidden = [hidden] { return hidden; };
    presenter.notificationsAllowed = [&] {
        return store.preferences().reminders.notificationsEnabled &&
               notifications.authorization() == NotificationAuthorization::authorized;
    };
    presenter.notify = [&notifications, quitSoon](const QString& line) {
        notifications.postMessage(QStringLiteral("wrapup"), NotificationTitle::productName, line);
        speaksProbeSay(QStringLiteral("notified %1 | %2").arg(NotificationTitle::productName, line));
        quitSoon();
    };
    // The service answers asynchronously; start once it had the time to.
    QTimer::singleShot(1500, &app, [&presenter] { presenter.start(); });
    QTimer::singleShot(20000, &app, &QCoreApplication::quit);
    return app.exec();
}
