#include "Desktop/CatBehaviorEngine.h"

#include <benchmark/benchmark.h>

using namespace whiskerly;

namespace {

// A tick while the pose still runs: what the 0.2 s behaviour timer costs almost every time.
void BM_TickWhilePoseRuns(benchmark::State& state) {
    FixedClock clock{Date(0)};
    SeededRandomSource random(7);
    CatBehaviorEngine engine(clock, random, ActivityLevel::normal, Date(0), false);
    engine.tick(Date(0));
    const Date now(0.1);
    for (auto _ : state) benchmark::DoNotOptimize(engine.tick(now));
}
BENCHMARK(BM_TickWhilePoseRuns);

// A tick that ends the pose and chooses the next one.
void BM_TickChoosing(benchmark::State& state) {
    FixedClock clock{Date(0)};
    SeededRandomSource random(7);
    CatBehaviorEngine engine(clock, random, ActivityLevel::normal, Date(0), false);
    Date now(0);
    for (auto _ : state) {
        now = std::max(now, engine.stateEndsAt());
        if (now == Date::distantFuture()) now = Date(0);
        benchmark::DoNotOptimize(engine.tick(now));
    }
}
BENCHMARK(BM_TickChoosing);

// A whole day of 0.2 s ticks, with a cue every 20 minutes and a pet every 7.
void BM_SimulatedDay(benchmark::State& state) {
    for (auto _ : state) {
        FixedClock clock{Date(0)};
        SeededRandomSource random(11);
        CatBehaviorEngine engine(clock, random, ActivityLevel::normal, Date(0), true);
        engine.setClipPassDurations({{CatState::groom, 3.0}, {CatState::idle, 2.5}, {CatState::sit, 3.5}});
        int transitions = 0;
        for (int i = 0; i < 24 * 3600 * 5; ++i) {
            const Date now(i * 0.2);
            if (i % 6000 == 0) engine.requestInterrupt(CatInterrupts::ReminderCue{ReminderKind(i / 6000 % 3)}, now);
            if (i % 2100 == 0) engine.requestInterrupt(CatInterrupts::Pet{}, now);
            if (engine.tick(now)) ++transitions;
        }
        benchmark::DoNotOptimize(transitions);
    }
    state.SetLabel("432,000 ticks");
}
BENCHMARK(BM_SimulatedDay)->Unit(benchmark::kMillisecond);

}  // namespace
