/*
 * Checks how the texture cache decodes clips on its background queue, answers callbacks on the
 * main thread and evicts clips to stay near a byte budget. Each cache test builds a look in
 * memory, hands its pack to a cache, calls load and then drain, which waits for the queue and
 * delivers the posted results. Nothing decoded arrives before drain, so a callback that has run
 * earlier was answered inside the load call. The source counts file reads, which shows whether a
 * frame was really decoded again or reused.
 */
#include "CatPacks/CatTextureCache.h"
#include "CatPacks/MemoryPackSource.h"
#include "CatPacks/LogCapture.h"
#include "CatPacks/LookFixtures.h"
#include "Platform/SerialQueue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// A look in memory that counts how often each file is read (from the texture queue).
class CountingSource final : public CatPackSource {
public:
    explicit CountingSource(std::map<QString, QByteArray> files) : inner_("look", std::move(files)) {}
    QString name() const override { return inner_.name(); }
    std::vector<QString> fileNames() const override { return inner_.fileNames(); }
    std::optional<QByteArray> data(const QString& name) const override {
        // The texture queue reads here while the test thread asks for counts, so each access to
        // the map takes the lock. It is mutable because reading is const in the source interface.
        std::lock_guard guard(mutex_);
        // The count goes up before the lookup, so asking for a missing file counts as a read too.
        ++reads_[name];
        return inner_.data(name);
    }
    int reads(const QString& name) const {
        std::lock_guard guard(mutex_);
        const auto it = reads_.find(name);
        return it == reads_.end() ? 0 : it->second;
    }
    int totalReads() const {
        std::lock_guard guard(mutex_);
        int total = 0;
        for (const auto& [name, count] : reads_) total += count;
        return total;
    }

private:
    MemoryPackSource inner_;
    mutable std::mutex mutex_;
    mutable std::map<QString, int> reads_;
};

void drain() {
    // Everything queued before this point has run and posted its result.
    CatTextureCache::queue().sync([] {});
    // Results come back as posted events, so they reach their callbacks only when this thread
    // processes them. The second pass is for events that handlers in the first one posted. A
    // decode started by such a handler is not waited for and needs another drain.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

struct Look {
    CatManifest manifest;
    std::shared_ptr<CountingSource> source;
    // The manifest is copied but the source is shared, so reads made through the cache show up in
    // this look's counters.
    CatPack pack() const { return CatPack{manifest, source, "memory:look", std::nullopt, false}; }
};

// idle (2 frames), walk (3), sit (1), groom (6), stretch (6), a clip repeating one frame,
// and one whose third frame file is missing.
Look makeLook(int canvas = 64) {
    Look look;
    look.manifest = simpleManifest("look", "Look", canvas);
    look.manifest.clips["sit"] = {{"sit_000"}, 12, false, false};
    look.manifest.clips["groom"] = {{"g0", "g1", "g2", "g3", "g4", "g5"}, 12, true, false};
    look.manifest.clips["stretch"] = {{"s0", "s1", "s2", "s3", "s4", "s5"}, 12, false, false};
    look.manifest.clips["repeat"] = {{"a", "a", "a", "a"}, 12, true, false};
    look.manifest.clips["broken"] = {{"idle_000", "walk_000", "gone", "walk_001"}, 12, true, false};
    std::map<QString, QByteArray> files;
    const QByteArray frame = pngBytes(canvas, canvas);
    // Files are keyed by name, so the four frames of the repeating clip make a single a.png. The
    // first two frames of the broken clip have files under the same names as idle and walk frames.
    for (const auto& [name, clip] : look.manifest.clips)
        for (const auto& f : clip.frames)
            if (f != "gone") files[f + ".png"] = frame;
    look.source = std::make_shared<CountingSource>(files);
    return look;
}

TEST(CatTextureCache, DecodesToThePixelSizeAndAnswersLoadedClipsAtOnce) {
    const Look look = makeLook(200);
    CatTextureCache cache(look.pack(), 50);
    std::optional<CatTextureCache::Result> first;
    cache.load("walk", [&](const CatTextureCache::Result& r) { first = r; });
    // This holds even if the queue has already finished, since no events have been processed yet.
    EXPECT_FALSE(first.has_value()) << "a decode completes later, on the main thread";
    drain();
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(first->has_value());
    ASSERT_EQ((*first)->size(), 3u);
    EXPECT_EQ((*first)->front()->size(), QSize(50, 50));

    cache.load("idle", nullptr);
    drain();
    // The list runs from least to most recently used. Both a load of a clip already held and a
    // textures call move the clip to the end, which the next checks follow step by step.
    EXPECT_EQ(cache.lru(), (std::vector<QString>{"walk", "idle"}));
    bool synchronous = false;
    cache.load("walk", [&](const CatTextureCache::Result& r) { synchronous = r.has_value(); });
    EXPECT_TRUE(synchronous);
    EXPECT_EQ(cache.lru(), (std::vector<QString>{"idle", "walk"}));
    EXPECT_TRUE(cache.textures("idle").has_value());
    EXPECT_EQ(cache.lru(), (std::vector<QString>{"walk", "idle"}));
    EXPECT_EQ(cache.textures("groom"), std::nullopt);
}

TEST(CatTextureCache, ConcurrentRequestsShareOneDecodeAndCompleteInOrder) {
    const Look look = makeLook();
    CatTextureCache cache(look.pack(), 32);
    std::vector<int> order;
    // The index is captured by value because the callbacks run after the loop has ended. All three
    // requests are made before any result can be delivered, so the later ones must join the decode
    // already under way, giving one read per file.
    for (int i = 1; i <= 3; ++i) cache.load("groom", [&order, i](const CatTextureCache::Result& r) {
        if (r) order.push_back(i);
    });
    drain();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(look.source->reads("g0.png"), 1);
    EXPECT_EQ(look.source->reads("g5.png"), 1);
}

TEST(CatTextureCache, AFailedClipNamesItsFrameAndIsNotDecodedAgain) {
    const Look look = makeLook();
    CatTextureCache cache(look.pack(), 32);
    LogCapture log;
    std::optional<CatTextureCache::Result> result;
    cache.load("broken", [&](const CatTextureCache::Result& r) { result = r; });
    drain();
    ASSERT_TRUE(result.has_value());
    ASSERT_FALSE(result->has_value());
    EXPECT_EQ(result->error(), CatTextureCache::LoadError::decodeFailed("gone"));
    EXPECT_TRUE(cache.hasFailed("broken"));
    EXPECT_TRUE(log.contains("Cat look clip broken failed to load: decodeFailed(frame: gone)"));

    // The second request gets unknownClip, not the original decodeFailed, and gets it before load
    // returns. The drain comes before the counts are compared, so that a decode queued by mistake
    // would show up as extra reads or log lines.
    const int readsBefore = look.source->totalReads();
    const int linesBefore = int(log.lines().size());
    std::optional<CatTextureCache::Result> again;
    cache.load("broken", [&](const CatTextureCache::Result& r) { again = r; });
    ASSERT_TRUE(again.has_value()) << "answered inside the call";
    EXPECT_EQ(again->error(), CatTextureCache::LoadError::unknownClip());
    drain();
    EXPECT_EQ(look.source->totalReads(), readsBefore);
    EXPECT_EQ(int(log.lines().size()), linesBefore);
}

TEST(CatTextureCache, AClipTheLookLacksIsUnknownAtOnce) {
    const Look look = makeLook();
    CatTextureCache cache(look.pack(), 32);
    std::optional<CatTextureCache::Result> result;
    cache.load("backflip", [&](const CatTextureCache::Result& r) { result = r; });
    // There is no drain before this check, so the answer must have come inside the load call.
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->error(), CatTextureCache::LoadError::unknownClip());
}

TEST(CatTextureCache, ARepeatedFrameIsOneTextureAndCountsOnce) {
    const Look look = makeLook();
    CatTextureCache cache(look.pack(), 32);
    cache.load("repeat", nullptr);
    drain();
    const auto textures = cache.textures("repeat");
    ASSERT_TRUE(textures.has_value());
    ASSERT_EQ(textures->size(), 4u);
    // Comparing pointers shows that the four entries share one texture; equal pixels would not
    // prove it. The size estimate is therefore one frame and not four.
    for (const auto& t : *textures) EXPECT_EQ(t.get(), textures->front().get());
    EXPECT_EQ(cache.estimatedBytes(), TextureBudget::bytesPerFrame(32));
    EXPECT_EQ(look.source->reads("a.png"), 1);
}

TEST(CatTextureCache, FramesAnotherLoadedClipHoldsAreNotDecodedAgain) {
    const Look look = makeLook();
    CatTextureCache cache(look.pack(), 32);
    cache.load("idle", nullptr);
    drain();
    std::optional<CatTextureCache::Result> broken;
    cache.load("broken", [&](const CatTextureCache::Result& r) { broken = r; });
    drain();
    // One read in total means that the broken clip took idle_000 from the loaded idle clip.
    // Reusing frames does not hide the missing one, and the load still fails.
    EXPECT_EQ(look.source->reads("idle_000.png"), 1);
    ASSERT_TRUE(broken.has_value());
    EXPECT_EQ(broken->error(), CatTextureCache::LoadError::decodeFailed("gone"));
}

TEST(CatTextureCache, EvictionKeepsPinnedAndPlayingClipsAndDropsTheOldestOthers) {
    const Look look = makeLook();
    // Room for 10 frames of 32 pixels: pinned idle (2), walk (3) and sit (1) take 6.
    CatTextureCache cache(look.pack(), 32, 10 * TextureBudget::bytesPerFrame(32));
    EXPECT_EQ(cache.pinnedClips(), (std::set<QString>{"idle", "walk", "sit"}));
    cache.preloadPinned();
    drain();
    EXPECT_TRUE(cache.isLoaded("idle") && cache.isLoaded("walk") && cache.isLoaded("sit"));

    // The pinned clips hold 6 frames and groom adds 6, which makes 12 against room for 10. Being
    // newest does not protect it, as it is the only clip neither pinned nor playing.
    cache.load("groom", nullptr);  // 12 frames: over budget, but groom is the newest
    drain();
    EXPECT_FALSE(cache.isLoaded("groom"));

    // Groom must be marked as playing before it is loaded again, or it would be dropped as before.
    // The cache then stays at 12 frames, so the budget gives way when each clip held is protected.
    cache.setPlayingClip(QStringLiteral("groom"));
    std::optional<CatTextureCache::Result> groom;
    cache.load("groom", [&](const CatTextureCache::Result& r) { groom = r; });
    drain();
    ASSERT_TRUE(groom && groom->has_value());
    EXPECT_TRUE(cache.isLoaded("groom")) << "the playing clip is never dropped";

    // With stretch the total would be 18 frames, and stretch is the only clip that may go.
    cache.load("stretch", nullptr);
    drain();
    EXPECT_TRUE(cache.isLoaded("groom"));
    EXPECT_FALSE(cache.isLoaded("stretch"));
    EXPECT_TRUE(cache.isLoaded("idle") && cache.isLoaded("walk") && cache.isLoaded("sit"));
}

TEST(CatTextureCache, CompletionsStillGetTexturesThatEvictionDropped) {
    const Look look = makeLook();
    // A budget of one byte cannot hold even one frame, so groom is dropped as soon as it is
    // loaded. The callback's result must keep its six textures alive without the cache.
    CatTextureCache cache(look.pack(), 32, 1);
    std::optional<CatTextureCache::Result> result;
    cache.load("groom", [&](const CatTextureCache::Result& r) { result = r; });
    drain();
    ASSERT_TRUE(result && result->has_value());
    EXPECT_EQ((*result)->size(), 6u);
    EXPECT_FALSE(cache.isLoaded("groom"));
}

TEST(CatTextureCache, ADecodeFinishingAfterTheCacheIsGoneDoesNothing) {
    const Look look = makeLook();
    bool called = false;
    {
        // The inner scope destroys the cache before any result can be delivered. The queued job
        // must therefore reach the source without going through the cache, and the result must be
        // discarded on arrival.
        CatTextureCache cache(look.pack(), 32);
        cache.load("groom", [&](const CatTextureCache::Result&) { called = true; });
    }
    drain();
    EXPECT_FALSE(called);
    EXPECT_EQ(look.source->reads("g0.png"), 1) << "the decode ran; only its result was dropped";
}

TEST(CatTextureCache, EveryCacheSharesTheNamedQueue) {
    EXPECT_EQ(CatTextureCache::queue().name(), QStringLiteral("Whiskerly.textures"));
    // The drain helper relies on this: it waits on the one shared queue without knowing which
    // cache queued the work.
    EXPECT_EQ(&CatTextureCache::queue(), &CatTextureCache::queue());
}

}  // namespace
