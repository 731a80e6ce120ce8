// The bubble art's launch work, which gates launch readiness: finding and validating the
// generated art (headers only), then decoding the current appearance's theme. Reports the
// decoded theme's pixel memory.
#include "Bubbles/BubbleArtLibrary.h"
#include "Platform/ResourceBundle.h"

#include <benchmark/benchmark.h>

using namespace whiskerly;

namespace {

QStringList bubbleBenchRoots() {
    const auto bundle = ResourceBundle::locate();
    return bundle ? bundle->roots() : QStringList();
}

}  // namespace

static void BM_BubbleArtLoadAndDecode(benchmark::State& state) {
    const QStringList roots = bubbleBenchRoots();
    qint64 bytes = 0;
    for (auto _ : state) {
        const auto loaded = BubbleArtLibrary::loadManifest(roots);
        if (!loaded) {
            state.SkipWithError("no valid bubble art; build the bubbleart_assets target first");
            return;
        }
        const auto& manifest = loaded->manifest;
        auto theme = DrawnBubbleTheme::decode(manifest.themes.at(QStringLiteral("light")), loaded->root,
                                              QStringLiteral("light"),
                                              QSize(int(manifest.canvasWidth), int(manifest.canvasHeight)));
        if (!theme) {
            state.SkipWithError("the light theme did not decode");
            return;
        }
        bytes = 0;
        for (const auto& [name, image] : theme->imagesByName) bytes += image.sizeInBytes();
        benchmark::DoNotOptimize(theme);
    }
    state.counters["themeMiB"] = double(bytes) / (1 << 20);
}
BENCHMARK(BM_BubbleArtLoadAndDecode)->Unit(benchmark::kMillisecond);
