// What custom cats cost: reading and checking a 110-frame cat file (the built-in siamese packed
// at run time and signed with a key made for the run), the main thread's share of an add
// (within 16 ms: its CPU time over the whole add, which bounds every main-thread step, and its
// longest gap between 1 ms ticks, which a busy machine's scheduling adds to), listing 20 custom
// cats as packs (within 1 ms), and decoding the 28 tile previews a cat page shows first.
#include "CatBenchSupport.h"

#include "CatLooks/CatLookServices.h"
#include "CatLooks/CatPackArchive.h"
#include "CatLooks/CustomCatFile.h"
#include "CatLooks/CustomCats.h"
#include "CatLooks/CustomCatsIndex.h"
#include "CatPacks/CatImageDecoder.h"
#include "CatPacks/CatManifestLoader.h"
#include "CatPacks/CatPackValidator.h"
#include "CatPacks/FolderPackSource.h"
#include "Platform/AtomicFile.h"
#include "Platform/Clock.h"
#include "Platform/Crypto.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <ctime>

using namespace whiskerly;

namespace {

// Times the custom cat work on real look data. packedSiamese turns the built-in folder into a pack
// under this id, and catFile wraps that pack in a signed file. The reading case checks one such
// file over and over, while the add case passes files with rising versions to the services and
// watches the event loop with a ticker. The listing case writes its own index and pack files and
// borrows only the siamese manifest; the preview case takes frames straight from the look folders.
// A failed step ends its case through SkipWithError.
const QString catID = QStringLiteral("custom-night-siamese-0a1b2c");

// CPU time of the calling thread, which stands still while that thread waits. The difference of
// two readings around an event loop therefore counts the work done, not the waiting. Seconds and
// nanoseconds are joined as milliseconds: 2 s and 500,000 ns give 2000.5.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The manifest describes the same look as the packed bytes, so callers can count frames or copy
// clips without opening the pack.
struct Siamese {
    CatManifest manifest;
    QByteArray pack;
};

// Takes the first root whose siamese folder has a cat.json and skips the others; the result is
// empty when no root has one.
std::optional<Siamese> packedSiamese() {
    for (const QString& root : bench::builtInRoots()) {
        const FolderPackSource folder(root + QStringLiteral("/siamese"));
        std::map<QString, QByteArray> files;
        for (const QString& name : folder.fileNames()) files[name] = *folder.data(name);
        if (!files.count(QStringLiteral("cat.json"))) continue;
        auto manifest = *CatManifestLoader::decode(files[QStringLiteral("cat.json")]);
        manifest.id = catID;
        manifest.displayName = QStringLiteral("Night Siamese");
        // The renamed manifest has to go back into the files before packing, or the pack would
        // still carry the built-in id while validation is asked for catID.
        files[QStringLiteral("cat.json")] = manifest.encoded();
        return Siamese{manifest, *CatPackArchive::pack(MemoryPackSource(catID, files))};
    }
    return std::nullopt;
}

QByteArray catFile(const Siamese& look, qint64 version, const QByteArray& secret) {
    // Hash and length come from the same bytes that are handed to make() below. For one look only
    // the version changes between calls.
    const CustomCatHeader header{1, catID, version, QStringLiteral("Night Siamese"), CatCatalog::Channel::live,
                                 Crypto::sha256Hex(look.pack), look.pack.size(), Date(820'000'000)};
    return *CustomCatFile::make(header, look.pack, secret);
}

// The key pair and the file are made once, outside the timing. Each iteration then runs the whole
// chain, with every stage working on the result of the one before: read with the public key,
// unpack, validate.
void ReadAndValidate(benchmark::State& state) {
    const auto look = packedSiamese();
    if (!look) return state.SkipWithError("no built-in siamese");
    const auto keys = *Crypto::generateEd25519KeyPair();
    const QByteArray file = catFile(*look, 1, keys.secretKey);
    const CatImageDecoder decoder;
    for (auto _ : state) {
        const auto read = CustomCatFile::read(file, keys.publicKey, CatCatalog::Channel::live);
        if (!read) return state.SkipWithError("the file was refused");
        const auto source = CatPackArchive::unpack(read->pack);
        if (!source) return state.SkipWithError("the pack does not open");
        const auto valid = CatPackValidator::validate(*source, catID, CatPackValidator::FrameCheck::fullDecode, decoder);
        if (!valid) return state.SkipWithError("the look was refused");
        benchmark::DoNotOptimize(valid->clips.size());
    }
    state.counters["file_bytes"] = double(file.size());
    std::size_t frames = 0;
    // A frame counts once for each place a clip lists it, so one frame shared by two clips adds 2.
    for (const auto& [name, clip] : look->manifest.clips) frames += clip.frames.size();
    state.counters["frame_uses"] = double(frames);
}
BENCHMARK(ReadAndValidate)->Unit(benchmark::kMillisecond)->Iterations(10);

// Each round adds the next version of one cat, so every add after the first replaces one.
void AddMainThreadGap(benchmark::State& state) {
    bench::application();
    const auto look = packedSiamese();
    if (!look) return state.SkipWithError("no built-in siamese");
    const auto keys = *Crypto::generateEd25519KeyPair();
    QTemporaryDir dir;
    // The services get the clock and the decoder by pointer, so both are declared before them and
    // are destroyed after them.
    SystemClock clock;
    const CatImageDecoder decoder;
    CatLookServices::Parts parts;
    parts.root = dir.filePath(QStringLiteral("Cats/live"));
    parts.customRoot = dir.filePath(QStringLiteral("CustomCats/live"));
    parts.config = CatLookConfig{QUrl(QStringLiteral("https://127.0.0.1:9/c.json")), QByteArray(32, '\0'),
                                 CatCatalog::Channel::live};
    parts.customCatPublicKey = keys.publicKey;
    parts.reader = &decoder;
    parts.clock = &clock;
    // Drops whatever it is asked to schedule, so no delayed work runs in the middle of a measured
    // add.
    parts.schedule = [](double, std::function<void()>) {};
    CatLookServices services(std::move(parts));

    QElapsedTimer sinceTick;
    qint64 longestNs = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    // A tick can only fire when the main thread is back in its event loop. A step that holds the
    // thread for 12 ms delays the next tick by as much, and longestNs keeps the largest such gap.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestNs = std::max(longestNs, sinceTick.nsecsElapsed());
        sinceTick.restart();
    });
    double worstMs = 0;
    double sumMs = 0;
    double worstCpuMs = 0;
    qint64 version = 0;
    for (auto _ : state) {
        // Building, signing and writing the file stay out of the benchmark's time. The version
        // goes up before use, so the first file is v1.
        state.PauseTiming();
        const QString path = dir.filePath(QStringLiteral("v%1.mycat").arg(++version));
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(catFile(*look, version, keys.secretKey));
        out.close();
        state.ResumeTiming();
        bool done = false;
        bool added = false;
        QEventLoop loop;
        // Cleared for each add, so a long gap in one round does not count again in the next. The
        // stopwatch restarts with the ticker, so the first gap begins here.
        longestNs = 0;
        ticker.start(1);
        sinceTick.start();
        const double cpuBefore = threadCpuMs();
        services.customCats().add(path, {}, [&](const std::expected<QString, CustomCatAddError>& r) {
            done = true;
            added = r.has_value();
            loop.quit();
        });
        // The callback may already have run inside add(). Its quit() would then have come before
        // exec() and had no effect, and the loop would wait with nothing left to end it.
        if (!done) loop.exec();
        ticker.stop();
        worstCpuMs = std::max(worstCpuMs, threadCpuMs() - cpuBefore);
        if (!added) return state.SkipWithError("the add failed");
        const double gapMs = double(longestNs) / 1e6;
        worstMs = std::max(worstMs, gapMs);
        // Sums each add's longest gap, so the mean is over those: gaps of 4 and 6 ms report a mean
        // of 5 and a longest of 6.
        sumMs += gapMs;
    }
    state.counters["main_cpu_ms"] = worstCpuMs;
    state.counters["longest_gap_ms"] = worstMs;
    state.counters["mean_gap_ms"] = sumMs / double(state.iterations());
}
BENCHMARK(AddMainThreadGap)->Unit(benchmark::kMillisecond)->Iterations(10);

// 20 recorded cats whose pack files exist; listing reads nothing else.
void PacksOfTwentyCats(benchmark::State& state) {
    bench::application();
    const auto look = packedSiamese();
    if (!look) return state.SkipWithError("no built-in siamese");
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("CustomCats/live"));
    QDir().mkpath(root);
    CustomCatsIndex index;
    for (int i = 0; i < 20; ++i) {
        // Padded to six digits, so 7 becomes custom-cat-000007 and each of the 20 records has its
        // own id.
        const QString id = QStringLiteral("custom-cat-%1").arg(i, 6, 10, QLatin1Char('0'));
        CustomCatRecord record;
        // The hash is 64 equal letters, not a digest of the pack file written below, so these
        // records serve for listing and not for opening a cat.
        record.header = {1, id, 1, QStringLiteral("Cat"), CatCatalog::Channel::live, QString(64, 'a'), 1,
                         Date(820'000'000)};
        record.pcatFile = id + QStringLiteral("-v1.pcat");
        record.previewFile = id + QStringLiteral("-v1-preview.png");
        record.manifest = look->manifest;
        record.manifest.id = id;
        record.addedAt = Date(820'000'000);
        index.record(record);
        QFile pack(root + u'/' + record.pcatFile);
        pack.open(QIODevice::WriteOnly);
        pack.write("x");
    }
    // Written before the CustomCats object is made on the same root, so the records are on disk
    // whenever it reads them.
    if (!AtomicFile::write(root + QStringLiteral("/custom.json"), index.encoded()))
        return state.SkipWithError("custom.json not written");
    SystemClock clock;
    const CatImageDecoder decoder;
    CustomCats::Parts parts;
    parts.root = root;
    parts.channel = CatCatalog::Channel::live;
    parts.publicKey = QByteArray(32, '\0');
    parts.reader = &decoder;
    parts.clock = &clock;
    CustomCats cats(std::move(parts));
    for (auto _ : state) {
        const auto packs = cats.packs();
        // Checked on every round, because a listing that left cats out would do less work and look
        // faster than it is.
        if (packs.size() != 20) return state.SkipWithError("not 20 packs");
        benchmark::DoNotOptimize(packs.data());
    }
}
BENCHMARK(PacksOfTwentyCats)->Unit(benchmark::kMicrosecond);

// The first frames of the built-in looks, 28 of them, each cut to a 128-pixel tile picture.
void TwentyEightPreviewDecodes(benchmark::State& state) {
    // The files are read into memory before the timing starts, so the loop measures decoding
    // without the disk. A folder with no idle_000.png adds nothing.
    std::vector<QByteArray> pictures;
    for (const QString& root : bench::builtInRoots())
        for (const QString& folder : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            QFile frame(root + u'/' + folder + QStringLiteral("/idle_000.png"));
            if (frame.open(QIODevice::ReadOnly)) pictures.push_back(frame.readAll());
        }
    if (pictures.empty()) return state.SkipWithError("no built-in looks");
    for (auto _ : state) {
        for (int i = 0; i < 28; ++i) {
            // Goes round the list when there are fewer than 28 pictures: with 3, the decodes take
            // 0, 1, 2, 0 and so on. The check for an empty list above also keeps this from
            // dividing by zero.
            auto image = CatImageDecoder::thumbnail(pictures[std::size_t(i) % pictures.size()], 128);
            if (!image) return state.SkipWithError("a picture did not decode");
            benchmark::DoNotOptimize(image->constBits());
        }
    }
    state.counters["distinct_pictures"] = double(pictures.size());
}
BENCHMARK(TwentyEightPreviewDecodes)->Unit(benchmark::kMillisecond);

}  // namespace
