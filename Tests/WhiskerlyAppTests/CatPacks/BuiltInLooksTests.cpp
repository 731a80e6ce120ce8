/*
 * Checks the looks and puff frames in the build's generated resources folder, from reading the
 * folders through validation and clip rates to publishing in the catalogue and decoding into the
 * texture cache. Each test reads from disk afresh, so none depends on another. The catalogue and
 * cache tests start work that finishes later, so they process events before they look at the
 * results.
 */
#include "CatPacks/CatImageDecoder.h"
#include "CatPacks/CatPackCatalog.h"
#include "CatPacks/CatTextureCache.h"
#include "CatPacks/CatClipDefaults.h"
#include "CatPacks/FolderPackSource.h"
#include "CatPacks/CatPackValidator.h"
#include "CatPacks/CatSelection.h"
#include "Platform/ResourceBundle.h"
#include "Platform/SerialQueue.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// The looks the art generator drew into the build folder.
const QString kGenerated = QStringLiteral(WHISKERLY_GENERATED_RESOURCES);

// Clips that every built-in look has to carry; a name added here fails each look that lacks the
// clip.
const char* const kPoseClips[] = {"idle", "walk", "sit",   "groom", "sleep",   "wake", "jump",
                                  "land", "stretch", "drink", "happy", "dragged", "sad"};

// Reads the folders again on each call, and the looks come back in the catalogue's order, which
// the tests rely on when they take the front one as the default.
std::vector<CatPack> builtInLooks() { return CatPackCatalog::readFolders({QDir(kGenerated).filePath("Cats")}); }

TEST(BuiltInLooks, TheDefaultAndAtLeastFourVariantsLoadInPreferredOrder) {
    const auto looks = builtInLooks();
    ASSERT_GE(looks.size(), 5u) << "looks under " << kGenerated.toStdString();
    EXPECT_EQ(looks.front().manifest.id, QStringLiteral("orange-tabby"));
    // Ranks may skip but not fall: 0, 2, 3 passes, while 0, 3, 2 fails at the last look. Starting
    // at 0 lets the first look hold the first rank.
    size_t previousRank = 0;
    for (const auto& look : looks) {
        SCOPED_TRACE(look.manifest.id.toStdString());
        const auto& order = CatSelection::preferredOrder;
        const auto it = std::find_if(order.begin(), order.end(), [&](const char* id) { return look.manifest.id == QLatin1String(id); });
        ASSERT_NE(it, order.end()) << "every built-in look is a listed one";
        const size_t rank = size_t(it - order.begin());
        EXPECT_GE(rank, previousRank);
        previousRank = rank;
    }
}

TEST(BuiltInLooks, EveryLookPassesTheWholeLookCheckWithFullDecoding) {
    const CatImageDecoder decoder;
    for (const auto& look : builtInLooks()) {
        SCOPED_TRACE(look.manifest.id.toStdString());
        const FolderPackSource source(look.identity);
        const auto checked =
            CatPackValidator::validate(source, look.manifest.id, CatPackValidator::FrameCheck::fullDecode, decoder);
        ASSERT_TRUE(checked.has_value()) << toString(checked.error()).toStdString();
        // Validation reads the manifest again through the pack source, so the two ways of loading
        // a look must agree.
        EXPECT_EQ(*checked, look.manifest);
    }
}

TEST(BuiltInLooks, EveryLookCarriesEveryPoseAtTheConventionalRates) {
    for (const auto& look : builtInLooks()) {
        const CatManifest& m = look.manifest;
        SCOPED_TRACE(m.id.toStdString());
        for (const char* name : kPoseClips) {
            SCOPED_TRACE(name);
            const auto* clip = m.clip(QLatin1String(name));
            ASSERT_NE(clip, nullptr);
            // A pose without conventional values only has to exist; its rate and looping are left
            // unchecked.
            if (const auto defaults = CatClipDefaults::defaults(QLatin1String(name))) {
                EXPECT_DOUBLE_EQ(clip->fps, defaults->fps);
                EXPECT_EQ(clip->loop, defaults->loop);
            }
        }
        // Both sizes are optional in a manifest, so their presence is asserted before they are
        // dereferenced below.
        ASSERT_TRUE(m.walkStridePixels.has_value());
        ASSERT_TRUE(m.walkBodyPixels.has_value());
        EXPECT_GT(*m.walkStridePixels, 0);
        EXPECT_LT(*m.walkStridePixels, m.canvasPixels.width);
        EXPECT_GT(*m.walkBodyPixels, 0);
        EXPECT_LT(*m.walkBodyPixels, m.canvasPixels.width);
        EXPECT_LE(m.canvasPixels.width, CatManifestValidator::maxCanvasPixels);
    }
}

TEST(BuiltInLooks, ThePuffCloudHasEightFrames) {
    const CatImageDecoder decoder;
    // The number is padded to three digits, giving puff_000.png to puff_007.png.
    for (int i = 0; i < 8; ++i) {
        const QString path = QDir(kGenerated).filePath(QStringLiteral("Effects/puff_%1.png").arg(i, 3, 10, QLatin1Char('0')));
        SCOPED_TRACE(path.toStdString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(decoder.decodes(file.readAll()));
    }
}

TEST(BuiltInLooks, TheCatalogPublishesThemFromTheResourceBundle) {
    CatPackCatalog::Settings settings;
    settings.roots = CatPackCatalog::bundledRoots(ResourceBundle({kGenerated}));
    ASSERT_FALSE(settings.roots.isEmpty());
    CatPackCatalog catalog(settings);
    // The scan's result is not there when the call returns: the loop below keeps processing events
    // until it is published, and gives up after 20 seconds so that a lost result fails instead of
    // hanging.
    catalog.scan();
    QElapsedTimer timer;
    timer.start();
    while (!catalog.hasScanned() && timer.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(catalog.hasScanned());
    ASSERT_TRUE(catalog.pack("orange-tabby").has_value());
    // Equal counts show that the catalogue neither dropped nor added a look compared with reading
    // the folders directly.
    EXPECT_EQ(catalog.packs().size(), builtInLooks().size());
}

TEST(BuiltInLooks, EveryClipOfTheDefaultLookDecodesWithinTheBudget) {
    const auto look = builtInLooks().front();
    CatTextureCache cache(look, 400);
    // The load callbacks add to this by reference, so it has to outlive them.
    int succeeded = 0;
    for (const auto& [name, clip] : look.manifest.clips)
        cache.load(name, [&](const CatTextureCache::Result& r) { succeeded += r.has_value() ? 1 : 0; });
    // The empty job returns once the loads queued before it are done; the event passes then let
    // results posted back to this thread reach their callbacks before anything is counted.
    CatTextureCache::queue().sync([] {});
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(succeeded, int(look.manifest.clips.size()));
    EXPECT_LE(cache.estimatedBytes(), cache.budgetBytes());
    // Staying within the budget may not come at the cost of pinned clips, which must still be
    // loaded after all the others were.
    for (const auto& clip : cache.pinnedClips()) EXPECT_TRUE(cache.isLoaded(clip)) << clip.toStdString();
}

}  // namespace
