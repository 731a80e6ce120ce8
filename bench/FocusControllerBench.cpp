// What the focus controller costs the main thread: one second's tick of a running focus (the
// timer step, the presence checks and the publish), and refreshToday() over 30 days of sessions
// and 10,000 reminder events, with the records stored and with the level and lifetime rebuilt
// from the histories. Run with QT_QPA_PLATFORM=offscreen.
#include "Bubbles/BubbleStage.h"
#include "Bubbles/SpeechBubbleController.h"
#include "Focus/FocusCat.h"
#include "Focus/FocusController.h"
#include "Focus/FocusHistoryStore.h"
#include "Platform/InputIdleTime.h"
#include "Platform/SessionEvents.h"
#include "Reminders/HistoryStore.h"
#include "Reminders/ReminderBubble.h"
#include "Reminders/ReminderCat.h"
#include "Reminders/ReminderCoordinator.h"
#include "Reminders/UnavailableNotificationPresenter.h"
#include "Platform/UserDefaults.h"
#include "Settings/UserDefaultsPreferencesRepository.h"

#include "BenchStores.h"

#include <benchmark/benchmark.h>

using namespace whiskerly;

namespace {

// A timer the benchmark fires itself.
class FocusHandTimer final : public CoordinatorTimer {
public:
    std::function<void()> action;
    void start(double, double, bool, std::function<void()> fire) override { action = std::move(fire); }
    void stop() override { action = {}; }
    bool isActive() const override { return bool(action); }
};

class FocusBenchSession final : public SessionEvents {
public:
    std::optional<bool> sessionLocked() override { return false; }
    std::optional<bool> lastKnownLocked() const override { return false; }
};

class FocusBenchIdle final : public InputIdleTime {
public:
    void sample(std::function<void(std::optional<double>)> done) override { done(0.5); }
};

// A controller over stand-ins, on a fixed clock at 10:00 on a Wednesday in Berlin.
struct FocusBench {
    Calendar calendar = Calendar::named("Europe/Berlin");
    FixedClock clock{calendar.date(QDate(2024, 5, 15), 10, 0, 0)};
    InMemoryUserDefaults defaults;
    UserDefaultsPreferencesRepository store{defaults};
    bench::MemoryReminderEvents events;
    bench::MemoryFocusSessions sessions;
    AbsentReminderCat reminderCat;
    NoReminderBubble reminderBubble;
    UnavailableNotificationPresenter notifications;
    FocusBenchSession session;
    FocusBenchIdle idle;
    AbsentFocusCat cat;
    BubbleStage stage;
    std::unique_ptr<ReminderCoordinator> coordinator;
    std::unique_ptr<FocusController> focus;
    FocusHandTimer* tick = nullptr;

    FocusBench() {
        bench::offscreenApplication("FocusControllerBench");
        coordinator = std::make_unique<ReminderCoordinator>(store, events, reminderCat, reminderBubble, notifications,
                                                            ReminderCoordinator::Signals{}, calendar, clock);
        BubblePresenterServices bubbles;
        bubbles.stage = &stage;
        focus = std::make_unique<FocusController>(store, sessions, *coordinator, cat, notifications, calendar, clock,
                                                  FocusController::Signals{&session, &idle}, bubbles);
        focus->makeTimer = [this] {
            auto timer = std::make_unique<FocusHandTimer>();
            tick = timer.get();
            return timer;
        };
        focus->reminderHistory = [this] { return events.recent(FocusController::reminderHistoryLimit); };
        focus->healthyDoneToday = [] { return 3; };
    }

    // Eight completed sessions a day for 30 days, and 10,000 answered reminders over the same days.
    void fillHistories() {
        const Date now = clock.now();
        for (int day = 0; day < 30; ++day)
            for (int n = 0; n < 8; ++n) {
                const Date end = now - day * 86400.0 - n * 1800.0 - 60;
                sessions.all.push_back({QUuid::createUuid(), end - 1500, end, 25, 1500, true});
            }
        for (int i = 0; i < 10'000; ++i) {
            const Date at = now - i * (30 * 86400.0 / 10'000) - 30;
            events.newestFirst.push_back({QUuid::createUuid(), QUuid::createUuid(), ReminderKind(i % 3), at,
                                          i % 4 ? ReminderAction::completed : ReminderAction::skipped,
                                          ReminderEventSource::bubble});
        }
    }
};

void BM_FocusSecondTick(benchmark::State& state) {
    FocusBench bench;
    bench.store.update([](AppPreferences& p) { p.focus.focusMinutes = 90; });
    bench.focus->start();
    for (auto _ : state) {
        // A millisecond a tick keeps the focus running through millions of iterations, and every
        // tick moves the published time.
        bench.clock.advance(0.001);
        bench.tick->action();
    }
    benchmark::DoNotOptimize(bench.focus->remaining());
}
BENCHMARK(BM_FocusSecondTick)->Unit(benchmark::kMicrosecond);

void BM_FocusRefreshToday(benchmark::State& state) {
    FocusBench bench;
    bench.fillHistories();
    bench.focus->refreshToday();  // stores the rebuilt level and lifetime once
    for (auto _ : state) bench.focus->refreshToday();
    state.counters["sessions"] = double(bench.sessions.all.size());
    state.counters["events"] = double(bench.events.newestFirst.size());
}
BENCHMARK(BM_FocusRefreshToday)->Unit(benchmark::kMicrosecond);

void BM_FocusRefreshTodayRebuildingLevelAndLifetime(benchmark::State& state) {
    FocusBench bench;
    bench.fillHistories();
    for (auto _ : state) {
        state.PauseTiming();
        bench.store.update([](AppPreferences& p) {
            p.catLevel.started = false;
            p.lifetime.started = false;
        });
        state.ResumeTiming();
        bench.focus->refreshToday();
    }
}
BENCHMARK(BM_FocusRefreshTodayRebuildingLevelAndLifetime)->Unit(benchmark::kMicrosecond);

}  // namespace
