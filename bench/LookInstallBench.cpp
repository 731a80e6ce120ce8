// What a downloaded look costs once its bytes are in: the check with its preview (off the main
// thread) and the install with its bookkeeping (on it), for the 110-frame built-in siamese
// packed at run time; the whole path must stay within 200 ms. And what launch pays for the look
// services with a cached 50-look catalog and a check already made today: within 5 ms.
#include "CatBenchSupport.h"

#include "CatLooks/CatCatalogService.h"
#include "CatLooks/CatCatalogSigner.h"
#include "CatLooks/CatLookInstallCheck.h"
#include "CatLooks/CatLookServices.h"
#include "CatLooks/CatPackArchive.h"
#include "CatLooks/InstalledLooks.h"
#include "CatPacks/CatImageDecoder.h"
#include "CatPacks/CatManifestLoader.h"
#include "CatPacks/FolderPackSource.h"
#include "Platform/AtomicFile.h"
#include "Platform/Clock.h"
#include "Platform/Crypto.h"
#include "Platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace whiskerly;

namespace {

// The siamese look renamed, as lookmaker would pack it, with its catalog entry.
struct PackedLook {
    QByteArray pack;
    CatCatalog::Look look;
};

// Tries the built-in roots in order, passes over one whose siamese folder has no cat.json, and
// gives nullopt when none is left. The new id has to reach the manifest before packing and the
// digest has to be taken after it, because the catalog entry must describe exactly the bytes that
// are returned.
std::optional<PackedLook> packedSiamese(const QString& id) {
    for (const QString& root : bench::builtInRoots()) {
        const FolderPackSource folder(root + QStringLiteral("/siamese"));
        std::map<QString, QByteArray> files;
        for (const QString& name : folder.fileNames()) files[name] = *folder.data(name);
        if (!files.count(QStringLiteral("cat.json"))) continue;
        auto manifest = *CatManifestLoader::decode(files[QStringLiteral("cat.json")]);
        manifest.id = id;
        files[QStringLiteral("cat.json")] = manifest.encoded();
        const QByteArray pack = *CatPackArchive::pack(MemoryPackSource(id, files));
        const QString digest = Crypto::sha256Hex(pack);
        // The pack's file name carries the first 12 hex digits of its own digest, and the entry
        // repeats its size and full digest. The picture's digest is 64 times the letter a, with 12
        // of them in its name: the same pattern, but computed from no bytes.
        return PackedLook{pack, {id, QStringLiteral("Night Siamese"), 1,
                                 {id + QStringLiteral("-") + QString(12, 'a') + QStringLiteral(".png"), QString(64, 'a')},
                                 {id + QStringLiteral("-") + digest.left(12) + QStringLiteral(".pcat"), pack.size(), digest}}};
    }
    return std::nullopt;
}

void TransferEndToInstalled(benchmark::State& state) {
    bench::application();
    const auto look = packedSiamese(QStringLiteral("night-siamese"));
    if (!look) return state.SkipWithError("no built-in siamese");
    QTemporaryDir dir;
    // The store lives inside the temporary folder, which is declared first and so outlives it and
    // is deleted when the benchmark returns.
    InstalledLooks store(dir.filePath(QStringLiteral("Cats/live")));
    const CatImageDecoder decoder;
    SystemClock clock;
    double mainMs = 0;
    for (auto _ : state) {
        // Writing the staging file stands for the transfer, so it stays out of the measured time.
        // It is closed before the clock resumes, since QFile buffers its writes and the check
        // opens the file by path.
        state.PauseTiming();
        const QString staging = AtomicFile::partialPath(store.root());
        QFile file(staging);
        file.open(QIODevice::WriteOnly);
        file.write(look->pack);
        file.close();
        state.ResumeTiming();
        // Here the check runs on the benchmark's own thread, so the reported time is the sum of
        // the check and the install.
        auto checked = CatLookInstallCheck::verifyWithPreview(staging, look->look, decoder);
        if (!checked) return state.SkipWithError("the check refused the look");
        // Started only after the check, so main_ms holds the install and the packs() call alone.
        QElapsedTimer onMain;
        onMain.start();
        // Nothing removes the look between passes, so from the second pass on the install meets a
        // store that has already been given this look.
        if (!store.install(staging, look->look, checked->manifest, checked->preview, clock.now()))
            return state.SkipWithError("install failed");
        (void)store.packs();
        // Nanoseconds keep the fraction that whole milliseconds would lose: 2,500,000 ns adds 2.5.
        mainMs += double(onMain.nsecsElapsed()) / 1e6;
    }
    state.counters["main_ms"] = benchmark::Counter(mainMs / double(state.iterations()));
    state.counters["frames"] = double(110);
}
BENCHMARK(TransferEndToInstalled)->Unit(benchmark::kMillisecond)->Iterations(10);

void StartWithCachedCatalog(benchmark::State& state) {
    bench::application();
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("Cats/live"));
    QDir().mkpath(root);
    // One fresh key pair serves both sides: the secret key signs the cached catalog and the public
    // key goes into the configuration, so the two must come from the same call.
    const auto keys = *Crypto::generateEd25519KeyPair();
    CatCatalog catalog{1, Date::fromUnixSeconds(1'796'000'000), CatCatalog::Channel::live, {}};
    for (int i = 0; i < 50; ++i) {
        // Padded to two digits, so 7 gives look-07 and the 50 ids all differ.
        const QString id = QStringLiteral("look-%1").arg(i, 2, 10, QLatin1Char('0'));
        catalog.looks.push_back({id, QStringLiteral("Look %1").arg(i), i, {id + "-0123456789ab.png", QString(64, 'a')},
                                 {id + "-0123456789ab.pcat", 1'000'000, QString(64, 'b')}});
    }
    (void)AtomicFile::write(root + QStringLiteral("/catalog-live.json"), *CatCatalogSigner::sign(catalog, keys.secretKey));
    InMemoryUserDefaults defaults;
    SystemClock clock;
    // Records a check made just now, so that start() has no reason to ask the network; the
    // isRefreshing() test in the loop confirms it.
    defaults.setDate(QStringLiteral("catCatalogLastCheck-live"), clock.now());
    const CatImageDecoder decoder;
    // The services are built, started and destroyed in each pass, so all three count. The
    // defaults, decoder and clock are handed over as plain pointers and therefore live outside the
    // loop.
    for (auto _ : state) {
        CatLookServices::Parts parts;
        parts.root = root;
        parts.config = CatLookConfig{QUrl(QStringLiteral("https://127.0.0.1:9/c.json")), keys.publicKey,
                                     CatCatalog::Channel::live};
        parts.defaults = &defaults;
        parts.reader = &decoder;
        parts.clock = &clock;
        // Drops whatever it is given, so no delayed work runs during the measurement.
        parts.schedule = [](double, std::function<void()>) {};
        CatLookServices services(std::move(parts));
        services.start([](const QString&) {});
        if (!services.catalog()->catalog() || services.catalog()->catalog()->looks.size() != 50)
            return state.SkipWithError("the cache was not loaded");
        if (services.catalog()->isRefreshing()) return state.SkipWithError("a request was made");
    }
}
BENCHMARK(StartWithCachedCatalog)->Unit(benchmark::kMillisecond);

// The default build: the store of downloaded looks only, no network object, no catalog.
void StartWithoutConfiguration(benchmark::State& state) {
    bench::application();
    QTemporaryDir dir;
    for (auto _ : state) {
        // Only the root is set. Leaving the configuration out is what selects the start without a
        // network, and the test after start() checks that no catalog, downloader or child object
        // came of it.
        CatLookServices::Parts parts;
        parts.root = dir.filePath(QStringLiteral("Cats/none"));
        CatLookServices services(std::move(parts));
        services.start([](const QString&) {});
        if (services.catalog() || services.downloader() || !services.children().isEmpty())
            return state.SkipWithError("it made network machinery");
    }
}
BENCHMARK(StartWithoutConfiguration)->Unit(benchmark::kMicrosecond);

}  // namespace
