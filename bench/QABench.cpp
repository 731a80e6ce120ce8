// The QA grammar and fixtures at a QA tool's scale: 10,000 command lines parsed, valid and not,
// and all six scenarios built for one moment.
#include "Diagnostics/QACommand.h"
#include "Diagnostics/QAScenario.h"

#include <QStringList>
#include <benchmark/benchmark.h>

using namespace whiskerly;

namespace {

// Measures the parser alone: the lines are built before the loop, and the count of accepted ones
// is handed to DoNotOptimize so the compiler can't drop the calls.
void BM_ParseQACommands(benchmark::State& state) {
    // The samples mix plain commands with edge cases: a trailing space, too many arguments, blanks
    // only, a number one past the largest signed 64-bit value, and a time one minute before
    // Central European clocks go forward.
    const QStringList samples{
        QStringLiteral("page my-cat"),          QStringLiteral("window 800 600"),
        QStringLiteral("appearance dark"),      QStringLiteral("time-format 24"),
        QStringLiteral("reminder-goal water 6"), QStringLiteral("focus-goal -3"),
        QStringLiteral("reduce-motion on"),     QStringLiteral("appear-style puff"),
        QStringLiteral("cat-look orange-tabby"), QStringLiteral("home-scene earlyMorning"),
        QStringLiteral("pause-hours +8"),       QStringLiteral("cat-name Captain Whisker's Cozy Noodles"),
        QStringLiteral("behavior nap 5"),       QStringLiteral("clock 2026-03-29T01:59:00"),
        QStringLiteral("simulate idle 300"),    QStringLiteral("dump"),
        QStringLiteral("close-menus"),          QStringLiteral("page settings "),
        QStringLiteral("window 1 2 3"),         QStringLiteral("focus-goal 9223372036854775808"),
        QStringLiteral("dump state"),           QStringLiteral("   "),
    };
    QStringList lines;
    // Cycles through the 22 samples, so each turns up 454 or 455 times in the 10,000 lines.
    for (int i = 0; i < 10000; ++i) lines.append(samples[i % samples.size()]);
    for (auto _ : state) {
        int parsed = 0;
        for (const QString& line : lines) parsed += QACommands::parse(line).has_value();
        benchmark::DoNotOptimize(parsed);
    }
    // Lets the library report lines per second rather than only the time for a whole batch.
    state.SetItemsProcessed(state.iterations() * lines.size());
}
BENCHMARK(BM_ParseQACommands)->Unit(benchmark::kMillisecond);

void BM_BuildAllQAScenarios(benchmark::State& state) {
    const Calendar calendar(QTimeZone(QByteArrayLiteral("Europe/Berlin")));
    const Date now = calendar.date(QDate(2026, 4, 8), 14, 30);
    // One pass builds every named scenario, so the reported time is for the full set, not for one.
    // The moment is fixed to keep runs comparable.
    for (auto _ : state) {
        for (const char* name : QAScenario::names) {
            auto scenario = QAScenario::named(QLatin1String(name), now, calendar);
            benchmark::DoNotOptimize(scenario);
        }
    }
}
BENCHMARK(BM_BuildAllQAScenarios)->Unit(benchmark::kMicrosecond);

}  // namespace
