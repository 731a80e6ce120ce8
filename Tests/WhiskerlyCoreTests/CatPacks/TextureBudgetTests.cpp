/*
 * Checks the memory arithmetic for decoded cat frames: the bytes in one square frame, which loaded
 * clips to drop to get back under a budget, and how much a whole look needs. Pinned clips link the
 * last two: eviction passes over them, and a look's size counts all their frames plus those of one
 * other clip.
 */
#include "CatPacks/TextureBudget.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(TextureBudget, AFrameIsFourBytesAPixel) {
    EXPECT_EQ(TextureBudget::bytesPerFrame(280), 313'600);
    // 133 frames of a 140-point box on a 2x screen fit in the default budget; 134 do not.
    EXPECT_LE(133 * TextureBudget::bytesPerFrame(280), TextureBudget::defaultBudgetBytes);
    // At 313,600 bytes a frame, this and the check above hold the default budget to at least
    // 41,708,800 and under 42,022,400 bytes. The frame counts in the eviction cases below rely on
    // that range.
    EXPECT_GT(134 * TextureBudget::bytesPerFrame(280), TextureBudget::defaultBudgetBytes);
}

TEST(TextureBudget, DropsLeastRecentlyUsedUnpinnedClipsUntilWithinBudget) {
    const std::int64_t budget = TextureBudget::defaultBudgetBytes;
    const std::set<QString> pinned{"idle", "walk"};
    struct Case {
        const char* rule;
        std::vector<LoadedClip> lru;
        std::optional<QString> playing;
        int pixelSize;
        std::vector<QString> expected;
    };
    // Clips are listed oldest first, each with its frame count. At 280 pixels 133 frames fit; at
    // 400 pixels a frame takes 640,000 bytes, so 65 fit. In the groom row 110 frames drop to 70
    // without groom, idle is skipped as pinned, and dropping stretch leaves 30.
    const Case cases[] = {
        {"nothing loaded", {}, std::nullopt, 400, {}},
        {"groom goes, still over, then stretch; idle stays",
         {{"groom", 40}, {"idle", 30}, {"stretch", 40}}, std::nullopt, 400, {"groom", "stretch"}},
        {"exactly at the budget drops nothing", {{"groom", 128}, {"sleep", 5}}, std::nullopt, 280, {}},
        {"one frame over drops the oldest unpinned clip", {{"groom", 129}, {"sleep", 5}}, std::nullopt, 280, {"groom"}},
        {"the playing clip is passed over", {{"groom", 100}, {"sleep", 40}, {"happy", 10}}, QString("groom"), 280,
         {"sleep"}},
        {"only pinned and playing clips left: over budget, nothing dropped",
         {{"idle", 100}, {"groom", 100}, {"walk", 100}}, QString("groom"), 280, {}},
        {"stops as soon as the total fits", {{"a", 60}, {"b", 60}, {"c", 60}}, std::nullopt, 280, {"a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(TextureBudget::evictions(c.lru, pinned, c.playing, c.pixelSize, budget), c.expected);
    }
}

TEST(TextureBudget, ALooksBytesAreItsPinnedClipsAndLargestOtherClipAtTheCanvas) {
    // The three values after the frames are the same for all clips, so differences in the expected
    // bytes come from frame names and canvas size alone.
    const auto clip = [](std::vector<QString> frames) { return CatManifest::Clip{std::move(frames), 12, true, false}; };
    const auto look = [](int canvas, std::map<QString, CatManifest::Clip> clips) {
        CatManifest m;
        m.canvasPixels = {canvas, canvas};
        m.clips = std::move(clips);
        m.fallbackClip = QStringLiteral("idle");
        return m;
    };
    const std::int64_t frame100 = 100 * 100 * 4;
    struct Case {
        const char* rule;
        CatManifest manifest;
        std::int64_t expected;
    };
    // Frames are counted by name across clips. In the third row groom has three frames but adds
    // just g1 to the pinned a and b, while sleep adds z1 and z2; sleep therefore counts as the
    // largest, giving 2 + 2 = 4 frames.
    const Case cases[] = {
        {"idle and walk, a repeat counted once", look(100, {{"idle", clip({"a", "b", "a"})}, {"walk", clip({"c"})}}),
         3 * frame100},
        {"pinned optional clips count, sharing frames with idle",
         look(100, {{"idle", clip({"a"})}, {"walk", clip({"b"})}, {"sit", clip({"a", "s"})}, {"drink", clip({"d"})}}),
         4 * frame100},
        {"of the other clips only the largest, without frames the pinned ones hold",
         look(100, {{"idle", clip({"a"})},
                    {"walk", clip({"b"})},
                    {"groom", clip({"a", "b", "g1"})},
                    {"sleep", clip({"z1", "z2"})}}),
         4 * frame100},
        {"the canvas, not the sprite, sizes a frame", look(2048, {{"idle", clip({"a", "b"})}, {"walk", clip({"c"})}}),
         3 * 2048 * 2048 * 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(TextureBudget::lookBytes(c.manifest), c.expected);
    }
    // Walk is in the result although this manifest has no such clip, while sit is there because
    // the manifest has it: drink, also pinned when present, is missing here. Groom stays
    // evictable.
    EXPECT_EQ(TextureBudget::pinnedClips(look(100, {{"idle", clip({"a"})}, {"sit", clip({"s"})}, {"groom", clip({"g"})}})),
              (std::set<QString>{"idle", "walk", "sit"}));
}

}  // namespace
