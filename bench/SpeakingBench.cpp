// What the cat's unasked speech costs the main thread: one 15 s suggestion check, one minute's
// wrap-up tick over the day's 500 history events, and the weekly recap over 10,000 events
// (its figures alone, and the whole tick that shows it). Run with QT_QPA_PLATFORM=offscreen.
#include "Bubbles/SuggestionBubblePresenter.h"
#include "Bubbles/WeeklyRecapMemory.h"
#include "Bubbles/WrapUpPresenter.h"
#include "Dashboard/WeeklyProgress.h"
#include "Platform/InputIdleTime.h"
#include "Reminders/HistoryStore.h"
#include "Reminders/ReminderScheduler.h"
#include "Settings/UserDefaultsPreferencesRepository.h"

#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>

using namespace whiskerly;

namespace {

// The statics make one QApplication on the first call and reuse it afterwards. Qt keeps references
// to argc and argv, so these must live as long as the application. The platform is set before it
// is constructed, since it is read then, and a value already in the environment is kept.
void ensureSpeakingBenchApplication() {
    static int argc = 1;
    static char name[] = "SpeakingBench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
}

// A timer the benchmark fires itself.
class HandTimer final : public CoordinatorTimer {
public:
    std::function<void()> action;
    // Ignores the delays and the repeat flag and only keeps the callback; time passes when the
    // benchmark calls action. After stop() the action is empty, and calling it would throw.
    void start(double, double, bool, std::function<void()> fire) override { action = std::move(fire); }
    void stop() override { action = {}; }
    bool isActive() const override { return bool(action); }
};

// A fixed list that takes no writes, so each pass reads the same events.
class BenchHistory final : public HistoryStore {
public:
    std::vector<ReminderEvent> newestFirst;
    bool append(const ReminderEvent&) override { return false; }
    std::vector<ReminderEvent> recent(int limit) const override {
        // Bounds the copy by what exists: 500 events with a limit of 10,000 give 500.
        const auto n = std::min<std::size_t>(newestFirst.size(), std::size_t(limit));
        return {newestFirst.begin(), newestFirst.begin() + std::ptrdiff_t(n)};
    }
    bool clear() override { return false; }
    void prune(Date) override {}
};

class PresentIdleTime final : public InputIdleTime {
public:
    // Answers within the call, so the work that waits for the idle time falls inside the measured
    // tick.
    void sample(std::function<void(std::optional<double>)> done) override { done(12.0); }
};

const Calendar& speakingBenchCalendar() {
    static const Calendar calendar = Calendar::named("Europe/Berlin", 2);
    return calendar;
}

// `count` events, newest first, one every `spacing` seconds back from `newest`: each break
// presented, then completed, skipped or missed, the kinds in turn.
std::vector<ReminderEvent> speakingBenchEvents(int count, Date newest, double spacing) {
    std::vector<ReminderEvent> events;
    events.reserve(std::size_t(count));
    QUuid occurrence;
    for (int i = 0; i < count; ++i) {
        ReminderEvent e;
        e.eventID = QUuid::createUuid();
        // Two neighbouring events share one occurrence. The list runs backwards in time, so the
        // outcome at an even index comes before its showing at the odd one: 0 is completed and 1
        // its presented, 2 is skipped and 3 its presented.
        if (i % 2 == 0) occurrence = QUuid::createUuid();
        e.occurrenceID = occurrence;
        e.kind = ReminderKinds::allCases[std::size_t(i / 2 % 3)];
        const ReminderAction outcomes[] = {ReminderAction::completed, ReminderAction::skipped, ReminderAction::missed};
        // The outcome uses the same index as the kind, so each kind always ends the same way: the
        // first is completed, the second skipped, the third missed.
        e.action = i % 2 == 1 ? ReminderAction::presented : outcomes[std::size_t(i / 2 % 3)];
        e.timestampUTC = newest - spacing * i;
        events.push_back(e);
    }
    return events;
}

void BM_SuggestionCheck(benchmark::State& state) {
    ensureSpeakingBenchApplication();
    const Calendar& calendar = speakingBenchCalendar();
    InMemoryUserDefaults defaults;
    UserDefaultsPreferencesRepository store(defaults);
    const Date now = calendar.date(QDate(2026, 6, 17), 10, 0);
    ReminderScheduler scheduler(store.preferences().reminders, store.preferences().schedule, calendar);
    // Launched 1500 seconds, 25 minutes, before the checked moment, so that a break can be due by
    // now. The scheduler handles no further event, and each check sees the same snapshot.
    scheduler.handle(SchedulerEvent::launched(), now - 1500);
    QWidget window;
    // The presenter owns the timer; this pointer only lets the loop fire it and is valid while the
    // presenter keeps it.
    HandTimer* timer = nullptr;
    int offers = 0;
    SuggestionBubblePresenter presenter(
        [&] { return scheduler.snapshot(now); }, store, PresenterBubble{[&](SpeechBubbleRequest) { ++offers; }, {}, {}},
        [](ReminderKind) { return QStringLiteral("Up you get."); }, [&]() -> QWidget* { return &window; },
        [] { return true; }, [](ReminderKind) {});
    // The clock and the timer maker must be in place before start(), which is where the timer that
    // the loop fires comes from.
    presenter.wallClock = [&] { return now; };
    presenter.makeTimer = [&] {
        auto made = std::make_unique<HandTimer>();
        timer = made.get();
        return made;
    };
    presenter.start();
    for (auto _ : state) timer->action();
    // One offer for the due time, then every check runs the whole way to the gate's refusal.
    if (offers != 1) state.SkipWithError("the check did not offer exactly once");
}
BENCHMARK(BM_SuggestionCheck)->Unit(benchmark::kMicrosecond);

// The presenter is declared last and so destroyed first, while the store, history, idle time and
// window it was given still exist. Its callbacks capture this, so the struct must stay where it
// was built.
struct WrapUpBench {
    InMemoryUserDefaults preferences;
    UserDefaultsPreferencesRepository store{preferences};
    InMemoryUserDefaults standard;
    BenchHistory history;
    PresentIdleTime idle;
    QWidget window;
    HandTimer* timer = nullptr;
    int linesAsked = 0;
    int bubbles = 0;
    Date now;
    std::unique_ptr<WrapUpPresenter> presenter;

    WrapUpBench(Date at, bool feelings) : now(at) {
        // Set before the presenter exists, so it finds the preference in place from the start.
        store.update([feelings](AppPreferences& p) { p.showFeelings = feelings; });
        presenter = std::make_unique<WrapUpPresenter>(
            store, history, [this](const WrapUpCounts&, std::function<void(const QString&)>) { ++linesAsked; },
            PresenterBubble{[this](SpeechBubbleRequest) { ++bubbles; }, {}, {}},
            [this]() -> QWidget* { return &window; }, [] { return true; }, speakingBenchCalendar(), standard, idle);
        presenter->wallClock = [this] { return now; };
        presenter->makeTimer = [this] {
            auto made = std::make_unique<HandTimer>();
            timer = made.get();
            return made;
        };
    }
};

void BM_WrapUpTick500(benchmark::State& state) {
    ensureSpeakingBenchApplication();
    // A minute after work on a Wednesday; the line is being written, so every tick counts the
    // day and finds the wrap-up due.
    const Date now = speakingBenchCalendar().date(QDate(2026, 6, 17), 18, 1);
    WrapUpBench bench(now, false);
    // One event a minute back from 18:00 puts 500 of them between 9:41 and 18:00, all on the same
    // day.
    bench.history.newestFirst = speakingBenchEvents(WrapUpPresenter::dayEventLimit, now - 60, 60);
    bench.presenter->start();
    for (auto _ : state) bench.timer->action();
    // The line callback only counts and never delivers a line, so however many ticks run, the
    // presenter should have asked exactly once.
    if (bench.linesAsked != 1) state.SkipWithError("the wrap-up was not found due");
}
BENCHMARK(BM_WrapUpTick500)->Unit(benchmark::kMicrosecond);

void BM_RecapStats10000(benchmark::State& state) {
    const Calendar& calendar = speakingBenchCalendar();
    const Date now = calendar.date(QDate(2026, 6, 15), 9, 30);
    // At 600 seconds apart, 10,000 events reach back about 69 days, well past the two weeks
    // compared here.
    const auto events = speakingBenchEvents(WrapUpPresenter::recapEventLimit, now - 60, 600);
    std::optional<QString> line;
    for (auto _ : state) {
        // From Monday 15 June, 7 days back falls in the week of 8 June and 14 days back in that of
        // 1 June. Each pass hands the full list to three separate calculations, then words the
        // result with the current week's number.
        const Date lastWeek = calendar.addingDays(-7, now);
        const WeekStats last = WeeklyProgress::stats(lastWeek, events, {}, calendar);
        const WeekStats before = WeeklyProgress::stats(calendar.addingDays(-14, now), events, {}, calendar);
        const int best = WeeklyProgress::bestTaken(lastWeek, events, calendar);
        line = WeeklyProgress::recap(last, before, best, calendar.localDay(now).weekNumber());
        benchmark::DoNotOptimize(line);
    }
    if (!line) state.SkipWithError("no recap line");
}
BENCHMARK(BM_RecapStats10000)->Unit(benchmark::kMillisecond);

void BM_RecapTick10000(benchmark::State& state) {
    ensureSpeakingBenchApplication();
    // Monday morning of a new week: every tick reads 10,000 events and shows the recap.
    const Date now = speakingBenchCalendar().date(QDate(2026, 6, 15), 9, 30);
    WrapUpBench bench(now, true);
    bench.history.newestFirst = speakingBenchEvents(WrapUpPresenter::recapEventLimit, now - 60, 600);
    bench.presenter->start();
    for (auto _ : state) {
        // Forgets that the recap was shown; otherwise later ticks would find this week's already
        // done and measure a much shorter path. The removal is part of the measured time.
        bench.standard.remove(WeeklyRecapMemory::recapLastShownKey);
        bench.timer->action();
    }
    // The extra one is the recap that start() shows before the loop, so 100 passes must give 101
    // bubbles.
    if (bench.bubbles != int(state.iterations()) + 1) state.SkipWithError("not every tick showed the recap");
}
BENCHMARK(BM_RecapTick10000)->Unit(benchmark::kMillisecond);

}  // namespace
