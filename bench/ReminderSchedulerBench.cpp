// One scheduler step as the reminder coordinator takes it: handle an event, then ask for the
// next wake-up. Three kinds enabled, the owner reporting every showing and answering it.
#include "Platform/Calendar.h"
#include "Reminders/ReminderScheduler.h"

#include <benchmark/benchmark.h>

using namespace whiskerly;

namespace {

// Plays the coordinator's part on a simulated clock: it holds the scheduler and the current
// moment, and turns the effects of one step into the event for the next.
struct Owner {
    // Declared before the scheduler and the clock because members are initialised in this order
    // and both are built from it.
    Calendar calendar{QTimeZone(QByteArray("Europe/Berlin"))};
    ReminderScheduler scheduler;
    Date now;
    std::uint32_t counter = 0;
    std::optional<SchedulerEvent> next;

    // All seven days are work days from minute 0 to 1439, so no hour is outside the schedule. Ids
    // count up from a counter, which keeps runs repeatable. The id maker captures this, so an
    // Owner must not be copied or moved.
    explicit Owner(const ReminderSettings& settings)
        : scheduler(settings, WorkSchedule(std::vector<WorkDay>(7, WorkDay{true, 0, 1439}), 5, std::nullopt),
                    calendar, [this] { return QUuid(++counter, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0); }),
          now(calendar.date(QDate(2026, 6, 1), 0, 30)) {
        scheduler.handle(SchedulerEvent::launched(), now);
    }

    // The owner's next event: the report of a showing, its answer, or the timer's tick.
    SchedulerEvent follow(const std::vector<SchedulerEffect>& effects) {
        // A showing takes two steps: a present effect is answered with a presented report, and the
        // record of that report with done or snoozed. Snoozed is chosen when the id counter
        // divides by three, so 6 snoozes and 7 is done. If several effects match, the last one
        // wins.
        std::optional<SchedulerEvent> event;
        for (const auto& effect : effects) {
            if (const auto* present = effect.asPresent())
                event = SchedulerEvent::presented(present->occurrence.id, PresentationChannel::bubble);
            else if (const auto* record = effect.asRecord(); record && record->event.action == ReminderAction::presented)
                event = counter % 3 == 0 ? SchedulerEvent::snoozed(record->event.occurrenceID, ReminderEventSource::bubble)
                                         : SchedulerEvent::done(record->event.occurrenceID, ReminderEventSource::bubble);
        }
        return event ? *event : SchedulerEvent::tick();
    }
};

ReminderSettings fastSettings() {
    ReminderSettings settings;
    settings.stand.intervalMinutes = 20;
    settings.stretch.intervalMinutes = 15;
    settings.water.intervalMinutes = 10;
    return settings;
}

void BM_HandleAndNextWakeup(benchmark::State& state) {
    Owner owner(fastSettings());
    SchedulerEvent event = SchedulerEvent::tick();
    std::int64_t presents = 0;
    for (auto _ : state) {
        auto effects = owner.scheduler.handle(event, owner.now);
        const auto wake = owner.scheduler.nextWakeup(owner.now);
        benchmark::DoNotOptimize(wake);
        // Reported at the end, so a run in which nothing was shown is visible as zero.
        for (const auto& effect : effects) presents += effect.asPresent() != nullptr;
        // Chosen before the clock moves because it decides how far: an answer adds 5 seconds, a
        // tick jumps to the wake-up. A wake-up that is already past still moves the clock by a
        // quarter second, and a missing one by 60, so time can't stand still.
        event = owner.follow(effects);
        // Answers come a few seconds later; ticks at the wake-up.
        if (event == SchedulerEvent::tick())
            owner.now = wake ? std::max(*wake, owner.now + 0.25) : owner.now + 60;
        else
            owner.now += 5;
    }
    state.counters["presents"] = benchmark::Counter(double(presents));
}
BENCHMARK(BM_HandleAndNextWakeup);

// The clock stays at the launch moment, so repeated ticks bring nothing new due.
void BM_TickWithNothingDue(benchmark::State& state) {
    Owner owner(ReminderSettings{});
    for (auto _ : state) {
        auto effects = owner.scheduler.handle(SchedulerEvent::tick(), owner.now);
        benchmark::DoNotOptimize(effects);
        benchmark::DoNotOptimize(owner.scheduler.nextWakeup(owner.now));
    }
}
BENCHMARK(BM_TickWithNothingDue);

void BM_Snapshot(benchmark::State& state) {
    Owner owner(ReminderSettings{});
    for (auto _ : state) benchmark::DoNotOptimize(owner.scheduler.snapshot(owner.now));
}
BENCHMARK(BM_Snapshot);

}  // namespace
