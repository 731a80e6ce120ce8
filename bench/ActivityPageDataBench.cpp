// What one redraw of the activity page costs the main thread: every value of the page rebuilt
// from 10,000 reminder events over 14 days (newest first, as the model holds them) and 30 days
// of focus sessions, once per range, with the collapsed timeline and with every row's texts.
// Target: 5 ms per range.
#include "Activity/ActivityPageData.h"

#include <benchmark/benchmark.h>

using namespace whiskerly;

namespace {

// At 15:00 on a Thursday in Berlin; the two weeks reach back over the night the clocks went back.
ActivityPageData::Inputs benchInputs(ActivityRange range, bool allRows) {
    ActivityPageData::Inputs in;
    in.range = range;
    in.calendar = Calendar::named("Europe/Berlin", 2);
    in.now = in.calendar.date(QDate(2026, 11, 5), 15, 0, 0);
    in.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    in.clockFormat = ClockFormat::system;
    in.allTimelineRows = allRows;
    in.bestDays = {{ReminderKind::stand, 6}, {ReminderKind::water, 9}};
    for (int i = 0; i < 5'000; ++i) {
        const Date at = in.now - i * (14 * 86400.0 / 5'000) - 30;
        const QUuid occurrence = QUuid::createUuid();
        const ReminderKind kind = ReminderKind(i % 3);
        in.events.push_back({QUuid::createUuid(), occurrence, kind, at,
                             i % 4 ? ReminderAction::completed : ReminderAction::snoozed, ReminderEventSource::bubble});
        in.events.push_back({QUuid::createUuid(), occurrence, kind, at - 20, ReminderAction::presented,
                             ReminderEventSource::system});
    }
    for (int day = 29; day >= 0; --day)
        for (int n = 3; n >= 0; --n) {
            const Date end = in.now - day * 86400.0 - n * 5400.0 - 60;
            in.sessions.push_back({QUuid::createUuid(), end - 1500, end, 25, 1500, n != 0});
        }
    return in;
}

void run(benchmark::State& state, ActivityRange range, bool allRows) {
    const ActivityPageData::Inputs in = benchInputs(range, allRows);
    for (auto _ : state) {
        ActivityPageData data = ActivityPageData::make(in);
        benchmark::DoNotOptimize(data);
    }
    state.counters["events"] = double(in.events.size());
    state.counters["sessions"] = double(in.sessions.size());
}

void BM_ActivityPageDataDay(benchmark::State& state) { run(state, ActivityRange::day, false); }
void BM_ActivityPageDataWeek(benchmark::State& state) { run(state, ActivityRange::week, false); }
void BM_ActivityPageDataWeekAllRows(benchmark::State& state) { run(state, ActivityRange::week, true); }

}  // namespace

BENCHMARK(BM_ActivityPageDataDay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ActivityPageDataWeek)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ActivityPageDataWeekAllRows)->Unit(benchmark::kMillisecond);
