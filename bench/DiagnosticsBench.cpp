// The diagnostics report's off-thread work at its bounds: a 10,000-line log file read back and
// formatted, and the report rendered with 10,000 history events (target: both within 200 ms);
// the computer check's facts read from sources that answer at once, as the components' cached
// values do (target: within 1 ms).
#include "Diagnostics/DiagnosticsExporter.h"
#include "Diagnostics/DiagnosticsReport.h"
#include "Diagnostics/SystemCheck.h"
#include "Diagnostics/SystemCheckProbe.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace whiskerly;

namespace {

// Each case prepares its input once and times only the calls made on it. The first writes a log
// file and a snapshot with history, then reads the log into a copy and renders that. The other two
// cover the computer check from both ends: turning facts into rows, and collecting facts through
// callbacks that answer without asking the system.
void BM_ReadLogAndRender(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Whiskerly.log"));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        // Lines run oldest first, two seconds apart: the first is stamped 20,000 seconds before
        // now, about five and a half hours, and the last 2 seconds before.
        for (int i = 0; i < 10000; ++i)
            file.write((now.addSecs(-2 * (10000 - i)).toString(Qt::ISODateWithMs) +
                        QStringLiteral(" info Whiskerly.reminders: Reminder %1 presented for stand").arg(i) + QLatin1Char('\n'))
                           .toUtf8());
    }
    DiagnosticsSnapshot snapshot;
    snapshot.generatedAt = Date::fromQDateTime(now);
    for (int i = 0; i < 10000; ++i) {
        ReminderEvent e;
        // Kinds repeat every 3 events and actions every 6, so event 7 has kind 1 and action 1.
        // Times go back a minute per event, nearly seven days in all.
        e.kind = ReminderKind(i % 3);
        e.action = ReminderAction(i % 6);
        e.timestampUTC = snapshot.generatedAt - i * 60.0;
        snapshot.history.push_back(e);
    }
    for (auto _ : state) {
        // A fresh copy keeps one round's log out of the next; copying the 10,000 events is part of
        // the measured time.
        DiagnosticsSnapshot s = snapshot;
        s.log = DiagnosticsExporter::readLog(path, snapshot.generatedAt, QTimeZone::systemTimeZone());
        const QString text = DiagnosticsReport::render(s);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_ReadLogAndRender)->Unit(benchmark::kMillisecond);

void BM_ComputerCheckRows(benchmark::State& state) {
    SystemCheck::Facts facts;
    facts.session = QStringLiteral("X11");
    for (auto _ : state) {
        auto rows = SystemCheck::rows(facts, SystemCheck::Context::settings, QStringLiteral("Settings → Accessibility"));
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_ComputerCheckRows)->Unit(benchmark::kMicrosecond);

void BM_SystemCheckFacts(benchmark::State& state) {
    SystemCheckProbe::Sources s;
    s.session = [] { return SystemFacts::session(QStringLiteral("xcb"), {}, QStringLiteral("x11")); };
    s.compositing = [] { return true; };
    s.accessibilityTrusted = [] { return true; };
    s.dndShortcuts = [] { return SystemCheck::ShortcutsState::installed; };
    s.loginItem = [] { return SystemCheck::LoginItem::on; };
    s.voiceCommandsAdded = [] { return std::optional<int>(4); };
    const SystemCheckProbe probe(std::move(s));
    for (auto _ : state) {
        SystemCheck::Facts facts = probe.facts();
        benchmark::DoNotOptimize(facts);
    }
}
BENCHMARK(BM_SystemCheckFacts)->Unit(benchmark::kMicrosecond);

}  // namespace
