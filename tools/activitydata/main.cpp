// Writes a long history into the data folder ($XDG_DATA_HOME/Whiskerly): 90 days of reminder
// events, 30 a day within 9:00 to 18:00 (each reminder shown, then done, snoozed, skipped or
// missed), and 30 days of focus sessions, 4 a day, three of them completed. Before 18:00 today's
// entries fill the hours before the present moment, so that today has some. Existing files are replaced.
//
//   activitydata [DAYS (90)] [EVENTS_A_DAY (30)] [FOCUS_DAYS (30)] [SESSIONS_A_DAY (4)]
#include "Focus/JSONFileFocusHistoryStore.h"
#include "Platform/Calendar.h"
#include "Platform/DataFolder.h"
#include "Reminders/JSONFileHistoryStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

using namespace whiskerly;

namespace {

int argument(const QStringList& args, int index, int fallback) {
    bool ok = false;
    const int value = index < args.size() ? args[index].toInt(&ok) : fallback;
    return ok && value >= 0 ? value : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int days = argument(args, 1, 90);
    const int eventsADay = argument(args, 2, 30);
    const int focusDays = argument(args, 3, 30);
    const int sessionsADay = argument(args, 4, 4);

    const Calendar calendar = Calendar::current();
    const Date now = Date::fromQDateTime(QDateTime::currentDateTimeUtc());
    const QDate today = calendar.localDay(now);
    const QString folder = dataFolder();
    QDir().mkpath(folder);

    std::vector<ReminderEvent> events;
    const int reminders = std::max(1, eventsADay / 2);
    const ReminderAction answers[] = {ReminderAction::completed, ReminderAction::completed, ReminderAction::snoozed,
                                      ReminderAction::completed, ReminderAction::skipped, ReminderAction::completed,
                                      ReminderAction::missed};
    int n = 0;
    for (int back = days - 1; back >= 0; --back) {
        Date start = calendar.date(today.addDays(-back), 9);
        // Before the end of today's working hours, today's reminders fill the hours just gone.
        if (back == 0 && now < start + 9 * 3600.0) start = std::max(calendar.startOfDay(today), now - 9 * 3600.0);
        for (int i = 0; i < reminders; ++i) {
            const Date shown = start + i * (9 * 3600.0 / reminders);
            if (shown + 120 > now) break;
            const QUuid occurrence = QUuid::createUuid();
            const ReminderKind kind = ReminderKind(n % 3);
            events.push_back({QUuid::createUuid(), occurrence, kind, shown, ReminderAction::presented,
                              ReminderEventSource::system});
            events.push_back({QUuid::createUuid(), occurrence, kind, shown + 90, answers[n % 7],
                              ReminderEventSource::bubble});
            ++n;
        }
    }
    QSaveFile history(QDir(folder).filePath(QStringLiteral("history.json")));
    if (!history.open(QIODevice::WriteOnly) || history.write(JSONFileHistoryStore::encode(events)) < 0 ||
        !history.commit()) {
        QTextStream(stderr) << "cannot write " << history.fileName() << "\n";
        return 1;
    }

    QFile::remove(QDir(folder).filePath(QStringLiteral("focus-history.json")));
    JSONFileFocusHistoryStore focus(folder, now);
    int sessions = 0;
    for (int back = focusDays - 1; back >= 0; --back)
        for (int i = 0; i < sessionsADay; ++i) {
            Date end = calendar.date(today.addDays(-back), 10 + 2 * i, 25);
            if (back == 0 && now < calendar.date(today, 18)) end = now - (sessionsADay - i) * 2 * 3600.0 + 60;
            if (back == 0 && end < calendar.startOfDay(today)) continue;
            if (end > now) break;
            const bool completed = i % 4 != 3;
            const double focused = completed ? 1500 : 720;
            focus.append({QUuid::createUuid(), end - focused, end, 25, focused, completed});
            ++sessions;
        }
    QTextStream(stdout) << events.size() << " events and " << sessions << " focus sessions in " << folder << "\n";
    return 0;
}
