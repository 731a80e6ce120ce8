// Writes the settings domain, the reminder history and the focus history through their real
// stores, one change after another, and acknowledges on standard output every change a store
// reported as on disk. kill-test.sh kills it at random moments and then runs "check", which
// reads the files without changing them and compares them with the acknowledgements.
//
//   killwriter write <config folder> <data folder>
//   killwriter check <config folder> <data folder> <acknowledgements file>

#include "App/InstanceLock.h"
#include "Focus/JSONFileFocusHistoryStore.h"
#include "Platform/AtomicFile.h"
#include "Platform/Date.h"
#include "Platform/UserDefaults.h"
#include "Reminders/JSONFileHistoryStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <cstdio>
#include <unistd.h>

namespace {

using namespace whiskerly;

const QString killCounterKey = QStringLiteral("killtest.counter");
const QString killPaddingKey = QStringLiteral("killtest.padding");
// Far more than any run between two kills writes, so a finished run never stops by itself early.
constexpr int killMaxRounds = 100000;
// The focus history has no cap of its own; the writer clears it now and then.
constexpr size_t killMaxSessions = 400;

void acknowledge(const QByteArray& line) {
    const QByteArray out = line + '\n';
    // Straight to the descriptor: an acknowledgement is out before the next write begins.
    [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, out.constData(), size_t(out.size()));
}

Date killNow() { return Date::fromQDateTime(QDateTime::currentDateTimeUtc()); }

int runWriter(const QString& config, const QString& data) {
    const auto lock = InstanceLock::acquire(data);
    if (!lock) {
        std::fprintf(stderr, "killwriter: no instance lock: %s\n", qPrintable(toString(lock.error())));
        return 3;
    }
    FileUserDefaults defaults(config, QStringLiteral("Mewtide"));
    // A settings file of some size, so that a kill often lands inside its write.
    if (!defaults.contains(killPaddingKey)) defaults.set(killPaddingKey, QString(60000, QLatin1Char('p')));
    JSONFileHistoryStore history(data, JSONFileHistoryStore::defaultMaxEvents, std::make_shared<HistoryFileManager>(),
                                 killNow());
    JSONFileFocusHistoryStore focus(data, killNow());
    qint64 counter = defaults.integer(killCounterKey);
    for (int round = 0; round < killMaxRounds; ++round) {
        defaults.set(killCounterKey, ++counter);
        if (!defaults.hasUnsavedChanges()) acknowledge("settings " + QByteArray::number(counter));

        const Date now = killNow();
        const ReminderEvent event{QUuid::createUuid(), QUuid::createUuid(), ReminderKind::water, now,
                                  ReminderAction::presented, ReminderEventSource::system};
        if (history.append(event)) acknowledge("history " + event.eventID.toByteArray(QUuid::WithoutBraces));

        if (focus.sessions(Date::distantPast()).size() >= killMaxSessions) {
            // Said before the clear: from here on the earlier sessions may be gone.
            acknowledge("focus-clearing");
            focus.clear();
        }
        const FocusSession session{QUuid::createUuid(), now - 1500, now, 25, 1500, true};
        if (focus.append(session)) acknowledge("focus " + session.id.toByteArray(QUuid::WithoutBraces));
    }
    return 0;
}

struct KillAcks {
    qint64 settings = 0;
    QSet<QString> history;
    QSet<QString> focus;  // since the last clear began
};

KillAcks readAcks(const QString& path) {
    KillAcks acks;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return acks;
    // A line cut short by the kill was never a whole acknowledgement.
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        if (line.startsWith("settings ")) acks.settings = line.mid(9).toLongLong();
        else if (line.startsWith("history ")) acks.history.insert(QString::fromLatin1(line.mid(8)));
        else if (line == "focus-clearing") acks.focus.clear();
        else if (line.startsWith("focus ")) acks.focus.insert(QString::fromLatin1(line.mid(6)));
    }
    return acks;
}

std::optional<QByteArray> killRead(const QString& path) {
    QFile file(path);
    if (!file.exists()) return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}

int runCheck(const QString& config, const QString& data, const QString& acksPath) {
    const KillAcks acks = readAcks(acksPath);
    int corrupt = 0;
    int lost = 0;

    if (const auto bytes = killRead(QDir(config).filePath(QStringLiteral("Mewtide.json")))) {
        const auto document = QJsonDocument::fromJson(*bytes);
        if (!document.isObject()) ++corrupt;
        else if (document.object().value(killCounterKey).toInteger() < acks.settings) ++lost;
    } else if (acks.settings > 0) {
        ++lost;
    }

    QSet<QString> events;
    if (const auto bytes = killRead(QDir(data).filePath(QStringLiteral("history.json")))) {
        if (const auto decoded = JSONFileHistoryStore::decode(*bytes)) {
            for (const auto& event : *decoded) events.insert(event.eventID.toString(QUuid::WithoutBraces));
        } else {
            ++corrupt;
        }
    }
    for (const auto& id : acks.history) lost += events.contains(id) ? 0 : 1;

    QSet<QString> sessions;
    if (const auto bytes = killRead(QDir(data).filePath(QStringLiteral("focus-history.json")))) {
        const auto document = QJsonDocument::fromJson(*bytes);
        bool whole = document.isObject();
        for (const auto& value : document.object().value(QStringLiteral("sessions")).toArray()) {
            const auto session = FocusSession::fromJson(value.toObject());
            if (session) sessions.insert(session->id.toString(QUuid::WithoutBraces));
            else whole = false;
        }
        if (!whole) ++corrupt;
    }
    for (const auto& id : acks.focus) lost += sessions.contains(id) ? 0 : 1;

    int leftovers = 0;
    int movedAside = 0;
    for (const QString& folder : {config, data}) {
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (AtomicFile::isLeftoverName(name)) ++leftovers;
            if (name.contains(QStringLiteral(".corrupt-"))) ++movedAside;  // a store found a corrupt file
        }
    }
    std::printf("corrupt=%d lost=%d leftovers=%d acks=%lld\n", corrupt + movedAside, lost, leftovers,
                qlonglong(acks.history.size() + acks.focus.size() + (acks.settings > 0 ? 1 : 0)));
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 4 && args[1] == QStringLiteral("write")) return runWriter(args[2], args[3]);
    if (args.size() == 5 && args[1] == QStringLiteral("check")) return runCheck(args[2], args[3], args[4]);
    std::fprintf(stderr, "usage: killwriter write <config> <data> | check <config> <data> <acks>\n");
    return 2;
}
