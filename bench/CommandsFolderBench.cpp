// What the launch's Do Not Disturb refresh costs: listing a commands folder of 1,000 commands
// (each file checked: a regular file of the user's, executable, not writable by others), which
// runs nothing. The budget is 5 ms.
#include "Platform/CommandsFolderTool.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace whiskerly;

namespace {

void CommandsFolderListing(benchmark::State& state) {
    QTemporaryDir root;
    const QString folder = root.path() + QStringLiteral("/Shortcuts");
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (int i = 0; i < state.range(0); ++i) {
        QFile file(folder + QStringLiteral("/Command %1").arg(i));
        file.open(QIODevice::WriteOnly);
        file.write("#!/bin/sh\nexit 0\n");
        file.close();
        // One in ten is not a command: the rules are checked for every file.
        file.setPermissions(i % 10 ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                   : QFile::ReadOwner | QFile::WriteOwner);
    }
    CommandsFolderTool tool(folder);
    qsizetype listed = 0;
    for (auto _ : state) {
        const auto listing = tool.run({QStringLiteral("list")}, {});
        listed = listing ? listing->output.count(u'\n') + 1 : 0;
        benchmark::DoNotOptimize(listed);
    }
    if (listed != state.range(0) - state.range(0) / 10) state.SkipWithError("the listing is incomplete");
}
BENCHMARK(CommandsFolderListing)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
