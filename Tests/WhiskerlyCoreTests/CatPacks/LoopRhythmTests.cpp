/*
 * Checks the timing rules for looping clips: how many passes a clip may play, which clip it rests
 * in, how long one pass takes and how a planned duration is rounded so that a loop is not cut off
 * midway.
 */
#include "CatPacks/LoopRhythm.h"

#include <gtest/gtest.h>
#include <limits>

using namespace whiskerly;

namespace {

// Only the number of frames matters for timing, so they all share one name.
CatManifest::Clip clip(int frames, double fps, bool loop) {
    return {std::vector<QString>(size_t(frames), QStringLiteral("f")), fps, loop, false};
}

TEST(LoopRhythm, PassesAndRestClips) {
    EXPECT_EQ(LoopRhythm::maxPasses("walk_left"), std::nullopt);
    EXPECT_EQ(LoopRhythm::maxPasses("sleep"), std::nullopt);
    EXPECT_EQ(LoopRhythm::maxPasses("groom"), 3);
    // A name the rules do not know gets the same three passes as groom.
    EXPECT_EQ(LoopRhythm::maxPasses("no-such-clip"), 3);
    EXPECT_EQ(LoopRhythm::restClip("groom"), QStringLiteral("sit"));
    EXPECT_EQ(LoopRhythm::restClip("stretch"), QStringLiteral("sit"));
    EXPECT_EQ(LoopRhythm::restClip("sit"), std::nullopt);
}

TEST(LoopRhythm, OnlyTimedLoopingActionClipsGetAPass) {
    // One pass lasts frames divided by fps, so groom takes 18 / 12 = 1.5 s. wake drops out for not
    // looping, drink for having no frames, and sleep and both walks despite being timed loops.
    const std::map<QString, CatManifest::Clip> clips{
        {"idle", clip(12, 12, true)},   {"groom", clip(18, 12, true)}, {"sleep", clip(16, 8, true)},
        {"walk", clip(24, 24, true)},   {"wake", clip(6, 12, false)},  {"drink", clip(0, 12, true)},
        {"sad", clip(10, 5, true)},     {"walk_left", clip(24, 24, true)},
    };
    const auto passes = LoopRhythm::passDurations(clips);
    EXPECT_EQ(passes, (std::map<CatState, double>{{CatState::idle, 1.0}, {CatState::groom, 1.5}, {CatState::sad, 2.0}}));

    auto notLooping = clips;
    notLooping["idle"].loop = false;
    EXPECT_FALSE(LoopRhythm::passDurations(notLooping).contains(CatState::idle));
}

TEST(LoopRhythm, FinishingPassRoundsShortDurationsUpToWholePasses) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* rule;
        double duration;
        double pass;
        double expected;
    };
    // With a pass of 2 s, 4.1 s is 2.05 passes and rounds up to 3, or 6 s, while 6.5 s is past
    // three passes and stays. The tolerance keeps 4.0 + 1e-12 from becoming 6.
    const Case cases[] = {
        {"under one pass becomes one", 0.5, 2, 2},
        {"a whole pass stays", 2.0, 2, 2},
        {"just over a whole pass within 1e-9 stays", 4.0 + 1e-12, 2, 4.0},
        {"a bit over two passes becomes three", 4.1, 2, 6},
        {"three passes or more stay", 6.5, 2, 6.5},
        {"an open-ended duration stays", inf, 2, inf},
        {"no pass leaves it unchanged", 0.5, 0, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_DOUBLE_EQ(LoopRhythm::finishingPass(c.duration, c.pass), c.expected);
    }
}

}  // namespace
