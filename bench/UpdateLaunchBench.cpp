// What launch pays for updates and the login item: the update controller of a build without a
// feed (it must stay a value: no network object, timer or thread) and one status read of the
// autostart folders. Together they must stay far below a millisecond, so launch time is unchanged.
#include "App/LoginItemController.h"
#include "App/UpdateController.h"
#include "Platform/Clock.h"
#include "Platform/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace whiskerly;

namespace {

void UnconfiguredUpdateController(benchmark::State& state) {
    int argc = 1;
    char name[] = "bench";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    InMemoryUserDefaults defaults;
    SystemClock clock;
    for (auto _ : state) {
        UpdateController controller(UpdateConfiguration(std::nullopt, std::nullopt, false),
                                    UpdateController::Environment{&defaults, &clock, {}, {}, 15'000, 60'000});
        if (controller.hasUpdater() || !controller.children().isEmpty()) state.SkipWithError("it made an updater");
        benchmark::DoNotOptimize(controller.canCheckForUpdates());
    }
}
BENCHMARK(UnconfiguredUpdateController)->Unit(benchmark::kMicrosecond);

void LoginItemStatus(benchmark::State& state) {
    QTemporaryDir root;
    const QString home = root.path() + QStringLiteral("/config");
    QDir().mkpath(home + QStringLiteral("/autostart"));
    LoginItemController login({home, {root.path() + QStringLiteral("/etc")}, QStringLiteral("/usr/bin/mewtide")});
    if (!login.setEnabled(true)) state.SkipWithError("no entry written");
    for (auto _ : state) benchmark::DoNotOptimize(login.status());
}
BENCHMARK(LoginItemStatus)->Unit(benchmark::kMicrosecond);

}  // namespace
