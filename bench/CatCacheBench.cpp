// The texture cache under its 40 MiB budget: every clip of every built-in look is requested
// in turn, as a restless cat would, and the held memory is sampled after each decode. The
// run fails when the estimate or the real pixel bytes ever exceed the budget.
#include "CatPacks/CatTextureCache.h"
#include "CatBenchSupport.h"
#include "Platform/SerialQueue.h"

#include <benchmark/benchmark.h>
#include <set>

using namespace whiskerly;

namespace {

std::int64_t realBytes(CatTextureCache& cache) {
    std::set<const QImage*> distinct;
    std::int64_t bytes = 0;
    // Visiting oldest first marks each clip used in its own order, so the order is kept.
    for (const auto& clip : std::vector<QString>(cache.lru())) {
        const auto textures = cache.textures(clip);
        if (!textures) continue;
        for (const auto& texture : *textures)
            if (distinct.insert(texture.get()).second) bytes += texture->sizeInBytes();
    }
    return bytes;
}

}  // namespace

static void BM_CacheEveryClipWithinBudget(benchmark::State& state) {
    const auto looks = CatPackCatalog::readFolders(bench::builtInRoots());
    if (looks.empty()) {
        state.SkipWithError("no built-in looks; build the catart_assets target first");
        return;
    }
    const int pixelSize = int(state.range(0));
    std::int64_t peakEstimate = 0, peakReal = 0;
    int decodes = 0;
    for (auto _ : state) {
        for (const auto& look : looks) {
            CatTextureCache cache(look, pixelSize);
            cache.preloadPinned();
            for (int pass = 0; pass < 2; ++pass) {
                for (const auto& [name, clip] : look.manifest.clips) {
                    cache.setPlayingClip(name);
                    bool done = false;
                    cache.load(name, [&](const CatTextureCache::Result&) { done = true; });
                    if (!bench::spinUntil([&] { return done; })) {
                        state.SkipWithError("a clip did not load");
                        return;
                    }
                    ++decodes;
                    peakEstimate = std::max(peakEstimate, cache.estimatedBytes());
                    peakReal = std::max(peakReal, realBytes(cache));
                }
            }
        }
    }
    state.counters["budget_MiB"] = double(TextureBudget::defaultBudgetBytes) / (1 << 20);
    state.counters["peak_estimate_MiB"] = double(peakEstimate) / (1 << 20);
    state.counters["peak_real_MiB"] = double(peakReal) / (1 << 20);
    state.counters["requests"] = benchmark::Counter(double(decodes), benchmark::Counter::kAvgIterations);
    if (peakEstimate > TextureBudget::defaultBudgetBytes || peakReal > TextureBudget::defaultBudgetBytes)
        state.SkipWithError("the cache went over its budget");
}
BENCHMARK(BM_CacheEveryClipWithinBudget)->Arg(280)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(1);
