// Loading a full history file (10,000 events) and one append, which rewrites the whole file.
#include "Reminders/JSONFileHistoryStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace whiskerly;

namespace {

// Measures the history file at full size in three ways: building a store on it, decoding its bytes
// alone, and appending to an open store. HistoryFolder puts the encoded events on disk for the
// first and last, while the decode case stays in memory, so comparing it with the load shows what
// the file and the store add.
constexpr int eventCount = 10000;

// Events run oldest first, 97.123 seconds apart, which spreads them over about 11 days. Kinds
// repeat every 3 and actions every 4, so the pairs repeat every 12.
std::vector<ReminderEvent> fullHistory() {
    std::vector<ReminderEvent> events;
    const Date start = Date::fromUnixSeconds(1767605400);
    const ReminderAction actions[] = {ReminderAction::presented, ReminderAction::snoozed, ReminderAction::presented,
                                      ReminderAction::completed};
    for (int i = 0; i < eventCount; ++i) {
        events.push_back({QUuid::createUuid(), QUuid::createUuid(), ReminderKinds::allCases[size_t(i % 3)],
                          start + i * 97.123, actions[i % 4], ReminderEventSource::bubble});
    }
    return events;
}

// temp must stay declared before folder, whose initial value uses its path. The directory goes
// away with this object, so a store working in it has to be destroyed first.
struct HistoryFolder {
    QTemporaryDir temp;
    QString folder = QDir(temp.path()).filePath(QStringLiteral("Whiskerly"));

    HistoryFolder() {
        QDir().mkpath(folder);
        QFile file(QDir(folder).filePath(QStringLiteral("history.json")));
        file.open(QIODevice::WriteOnly);
        file.write(JSONFileHistoryStore::encode(fullHistory()));
    }
};

void BM_LoadFullHistory(benchmark::State& state) {
    HistoryFolder history;
    const auto files = std::make_shared<const HistoryFileManager>();
    for (auto _ : state) {
        JSONFileHistoryStore store(history.folder, JSONFileHistoryStore::defaultMaxEvents, files, Date());
        // Asking for one event proves that the load gave something; an empty store would otherwise
        // pass as a fast one.
        if (store.recent(1).empty()) state.SkipWithError("the history did not load");
    }
    state.counters["bytes"] = double(QFileInfo(QDir(history.folder).filePath(QStringLiteral("history.json"))).size());
}
BENCHMARK(BM_LoadFullHistory)->Unit(benchmark::kMillisecond);

void BM_DecodeFullHistory(benchmark::State& state) {
    const QByteArray bytes = JSONFileHistoryStore::encode(fullHistory());
    for (auto _ : state) benchmark::DoNotOptimize(JSONFileHistoryStore::decode(bytes));
}
BENCHMARK(BM_DecodeFullHistory)->Unit(benchmark::kMillisecond);

void BM_AppendToFullHistory(benchmark::State& state) {
    HistoryFolder history;
    JSONFileHistoryStore store(history.folder, JSONFileHistoryStore::defaultMaxEvents,
                               std::make_shared<const HistoryFileManager>(), Date());
    ReminderEvent event = fullHistory().front();
    for (auto _ : state) {
        // A new id for each append, so no event repeats the id of one already stored.
        event.eventID = QUuid::createUuid();
        event.action = ReminderAction::presented;
        store.append(event);
    }
}
BENCHMARK(BM_AppendToFullHistory)->Unit(benchmark::kMillisecond);

}  // namespace
