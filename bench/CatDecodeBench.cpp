// Decoding one look's frames: every distinct frame of the default look read from its folder
// and decoded straight to the sprite's pixel size, as the texture queue does it.
#include "CatPacks/CatImageDecoder.h"
#include "CatBenchSupport.h"

#include <benchmark/benchmark.h>
#include <set>

using namespace whiskerly;

static void BM_DecodeDefaultLookFrames(benchmark::State& state) {
    const auto looks = CatPackCatalog::readFolders(bench::builtInRoots());
    if (looks.empty()) {
        state.SkipWithError("no built-in looks; build the catart_assets target first");
        return;
    }
    const CatPack& look = looks.front();
    std::set<QString> frames;
    for (const auto& [name, clip] : look.manifest.clips) frames.insert(clip.frames.begin(), clip.frames.end());
    const int pixelSize = int(state.range(0));
    for (auto _ : state) {
        for (const auto& frame : frames) {
            auto image = CatImageDecoder::thumbnail(look.source->data(frame + QStringLiteral(".png")), pixelSize);
            if (!image) {
                state.SkipWithError("a frame did not decode");
                return;
            }
            benchmark::DoNotOptimize(image);
        }
    }
    state.counters["frames"] = double(frames.size());
    state.counters["frames/s"] = benchmark::Counter(double(frames.size()), benchmark::Counter::kIsIterationInvariantRate);
    state.SetLabel(look.manifest.id.toStdString());
}
// A 140-point cat on a 1x screen, and a 140-point and a 200-point cat on a 2x screen.
BENCHMARK(BM_DecodeDefaultLookFrames)->Arg(140)->Arg(280)->Arg(400)->Unit(benchmark::kMillisecond);
