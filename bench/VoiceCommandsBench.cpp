// What deciding the added voice commands costs on the main thread once a listing is back: a
// commands list of 1,000 names, with the seven phrases among them, some with blanks around
// and CRLF line ends. The budget is 1 ms.
#include "Intents/VoiceCommands.h"

#include <QStringList>
#include <benchmark/benchmark.h>

using namespace whiskerly;

namespace {

void VoiceCommandsInstalled(benchmark::State& state) {
    QStringList names;
    for (int i = 0; i < state.range(0) - VoiceCommands::total; ++i)
        names << QStringLiteral("My command number %1 with a longer name").arg(i);
    for (int i = 0; i < VoiceCommands::total; ++i)
        names.insert(qsizetype(i) * names.size() / VoiceCommands::total,
                     (i % 2 ? QStringLiteral("  ") : QString()) + VoiceCommands::all()[std::size_t(i)].phrase);
    const QString list = names.join(QStringLiteral("\r\n"));
    std::size_t found = 0;
    for (auto _ : state) {
        found = VoiceCommands::installed(list).size();
        benchmark::DoNotOptimize(found);
    }
    if (found != std::size_t(VoiceCommands::total)) state.SkipWithError("not every phrase was found");
}
BENCHMARK(VoiceCommandsInstalled)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
