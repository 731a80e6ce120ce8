// Scanning the built-in looks: reading, validating and ordering every look folder (frame
// sizes from headers only), and the whole catalog round trip to the main thread.
#include "CatBenchSupport.h"

#include <benchmark/benchmark.h>

using namespace whiskerly;

// Both cases take the same built-in roots and stop with an error when there are none. The first
// calls the folder reader directly and reports the last pack count. The second keeps one catalog
// for the whole run and waits until packsChanged has raised a counter, so its time runs from the
// scan request to the signal.
static void BM_ReadBuiltInLookFolders(benchmark::State& state) {
    const QStringList roots = bench::builtInRoots();
    if (roots.isEmpty()) {
        state.SkipWithError("no built-in looks; build the catart_assets target first");
        return;
    }
    size_t looks = 0;
    for (auto _ : state) {
        auto packs = CatPackCatalog::readFolders(roots);
        looks = packs.size();
        benchmark::DoNotOptimize(packs);
    }
    state.counters["looks"] = double(looks);
}
BENCHMARK(BM_ReadBuiltInLookFolders)->Unit(benchmark::kMillisecond);

static void BM_CatalogScanUntilPublished(benchmark::State& state) {
    const QStringList roots = bench::builtInRoots();
    if (roots.isEmpty()) {
        state.SkipWithError("no built-in looks; build the catart_assets target first");
        return;
    }
    CatPackCatalog catalog(CatPackCatalog::Settings{roots, {}, {}, {}});
    int published = 0;
    QObject::connect(&catalog, &CatPackCatalog::packsChanged, [&] { ++published; });
    for (auto _ : state) {
        // The count is taken before scan(), so a signal sent during the call itself also ends the
        // wait: with 3 published before, reaching 4 is enough.
        const int before = published;
        catalog.scan();
        if (!bench::spinUntil([&] { return published > before; })) {
            state.SkipWithError("scan did not publish");
            return;
        }
    }
    state.counters["looks"] = double(catalog.packs().size());
}
BENCHMARK(BM_CatalogScanUntilPublished)->Unit(benchmark::kMillisecond);
