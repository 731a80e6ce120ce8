// What today's chart costs the home page once a minute: the window over every moment, the hourly
// buckets of each series and the chart's blocks, for four series of 50 moments each (a busy
// day), in Berlin. Target: well under a millisecond together, so the minute's redraw stays cheap.
#include "Dashboard/ProgressChart.h"
#include "Dashboard/ProgressTimeline.h"

#include <benchmark/benchmark.h>

using namespace whiskerly;

namespace {

struct ChartBench {
    Calendar calendar = Calendar::named("Europe/Berlin");
    Date now = calendar.date(QDate(2026, 3, 18), 16, 20, 0);
    WorkSchedule schedule;
    std::vector<ProgressChart::Series> series;
    std::vector<Date> all;

    // 50 moments per series from 7:00 to 20:00, in no particular order.
    ChartBench() {
        const char* ids[] = {"focus", "stand", "stretch", "water"};
        for (int s = 0; s < 4; ++s) {
            ProgressChart::Series one{QString::fromLatin1(ids[s]), QString::fromLatin1(ids[s]), {}, 4};
            for (int i = 0; i < 50; ++i) {
                const int minute = 7 * 60 + (i * 157 + s * 31) % (13 * 60);
                one.times.push_back(calendar.date(QDate(2026, 3, 18), minute / 60, minute % 60, 0));
            }
            all.insert(all.end(), one.times.begin(), one.times.end());
            series.push_back(std::move(one));
        }
    }
};

void ProgressTimelineWindow(benchmark::State& state) {
    ChartBench b;
    for (auto _ : state) benchmark::DoNotOptimize(ProgressTimeline::window(b.schedule, b.now, b.all, b.calendar));
}
BENCHMARK(ProgressTimelineWindow)->Unit(benchmark::kMicrosecond);

void ProgressTimelineHourlyFourSeries(benchmark::State& state) {
    ChartBench b;
    const auto window = ProgressTimeline::window(b.schedule, b.now, b.all, b.calendar);
    for (auto _ : state)
        for (const auto& s : b.series) benchmark::DoNotOptimize(ProgressTimeline::hourly(s.times, window, b.calendar));
}
BENCHMARK(ProgressTimelineHourlyFourSeries)->Unit(benchmark::kMicrosecond);

void ProgressChartBlocks(benchmark::State& state) {
    ChartBench b;
    const auto window = ProgressTimeline::window(b.schedule, b.now, b.all, b.calendar);
    for (auto _ : state) {
        auto blocks = ProgressChart::blocks(b.series, window, b.calendar);
        benchmark::DoNotOptimize(ProgressChart::top(blocks));
    }
}
BENCHMARK(ProgressChartBlocks)->Unit(benchmark::kMicrosecond);

}  // namespace
