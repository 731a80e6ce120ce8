// What the home page's week reads cost the main thread: the week at a glance, the weekly card, the
// line about last week and the share card, each rebuilt from 10,000 reminder events (newest first,
// as the history gives them) and 14 days of focus sessions, as every read does. Target: 5 ms each,
// so the home page's reads fit its 50 ms page switch.
#include "Activity/WeekSummaries.h"
#include "Focus/FocusHistoryStore.h"
#include "Platform/UserDefaults.h"
#include "Settings/UserDefaultsPreferencesRepository.h"
#include "BenchStores.h"

#include <benchmark/benchmark.h>

using namespace whiskerly;

namespace {

// On a fixed clock at 15:00 on a Thursday in Berlin, Monday first; the histories reach back over
// the night the clocks went back.
struct WeekBench {
    Calendar calendar = Calendar::named("Europe/Berlin", 2);
    FixedClock clock{calendar.date(QDate(2026, 11, 19), 15, 0, 0)};
    InMemoryUserDefaults defaults;
    UserDefaultsPreferencesRepository store{defaults};
    bench::MemoryFocusSessions sessions;
    std::vector<ReminderEvent> newestFirst;
    WeekSummaries summaries{store, sessions, defaults, calendar, clock};

    // 5,000 reminders over 30 days, each shown and then answered (three in four done), and eight
    // completed sessions a day for 30 days (the store keeps 30; the reads ask for 14).
    WeekBench() {
        store.update([](AppPreferences& p) { p.catName = QStringLiteral("Mochi"); });
        const Date now = clock.now();
        for (int i = 0; i < 5'000; ++i) {
            const Date at = now - i * (30 * 86400.0 / 5'000) - 30;
            const QUuid occurrence = QUuid::createUuid();
            const ReminderKind kind = ReminderKind(i % 3);
            newestFirst.push_back({QUuid::createUuid(), occurrence, kind, at,
                                   i % 4 ? ReminderAction::completed : ReminderAction::skipped,
                                   ReminderEventSource::bubble});
            newestFirst.push_back({QUuid::createUuid(), occurrence, kind, at - 20, ReminderAction::presented,
                                   ReminderEventSource::system});
        }
        for (int day = 29; day >= 0; --day)
            for (int n = 7; n >= 0; --n) {
                const Date end = now - day * 86400.0 - n * 1800.0 - 60;
                sessions.all.push_back({QUuid::createUuid(), end - 1500, end, 25, 1500, true});
            }
        // The history store hands out a copy on every read.
        summaries.reminderHistory = [this] { return newestFirst; };
        summaries.focusStreak = [] { return 3; };
        summaries.weekGlance();    // stores the first day
        summaries.lastWeekLine();  // stores last week's summary
    }
};

void setCounters(benchmark::State& state, const WeekBench& bench) {
    state.counters["events"] = double(bench.newestFirst.size());
    state.counters["sessions"] = double(bench.sessions.all.size());
}

void BM_WeekGlance(benchmark::State& state) {
    WeekBench bench;
    for (auto _ : state) benchmark::DoNotOptimize(bench.summaries.weekGlance());
    setCounters(state, bench);
}
BENCHMARK(BM_WeekGlance)->Unit(benchmark::kMillisecond);

void BM_WeeklyCard(benchmark::State& state) {
    WeekBench bench;
    for (auto _ : state) benchmark::DoNotOptimize(bench.summaries.weeklyCard());
    setCounters(state, bench);
}
BENCHMARK(BM_WeeklyCard)->Unit(benchmark::kMillisecond);

void BM_LastWeekLine(benchmark::State& state) {
    WeekBench bench;
    for (auto _ : state) benchmark::DoNotOptimize(bench.summaries.lastWeekLine());
    setCounters(state, bench);
}
BENCHMARK(BM_LastWeekLine)->Unit(benchmark::kMillisecond);

// The first read of a new week also builds and stores last week's summary.
void BM_LastWeekLineStoringTheSummary(benchmark::State& state) {
    WeekBench bench;
    for (auto _ : state) {
        state.PauseTiming();
        bench.defaults.remove(WeekSummaries::lastWeekSummaryKey);
        state.ResumeTiming();
        benchmark::DoNotOptimize(bench.summaries.lastWeekLine());
    }
    setCounters(state, bench);
}
BENCHMARK(BM_LastWeekLineStoringTheSummary)->Unit(benchmark::kMillisecond);

void BM_ShareCard(benchmark::State& state) {
    WeekBench bench;
    int pick = 0;
    for (auto _ : state) benchmark::DoNotOptimize(bench.summaries.shareCard(2, ++pick));
    setCounters(state, bench);
}
BENCHMARK(BM_ShareCard)->Unit(benchmark::kMillisecond);

}  // namespace
