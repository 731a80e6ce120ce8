/*
 * Drives SpriteNode actions by hand, with advanceActions standing in for the ticks of a view, and
 * checks what the node shows, which blocks have run and what is still pending. Time only moves by
 * the amounts passed in, so each expectation follows from adding them up. Later tests ask
 * secondsToChange how long a node tree will look the same, and the last one proves that sleeping
 * for those answers misses no visible change.
 */
#include "Platform/Sprite/SpriteAction.h"
#include "Platform/Sprite/SpriteNode.h"

#include <QImage>
#include <QObject>
#include <gtest/gtest.h>

#include <memory>

using namespace whiskerly;

namespace {

// The images are blank and alike on purpose: frames are told apart by which object the node holds,
// not by their pixels.
std::vector<SpriteTexture> framesOf(int count) {
    std::vector<SpriteTexture> frames;
    for (int i = 0; i < count; ++i) frames.push_back(std::make_shared<SpriteImage>(QImage(4, 4, QImage::Format_ARGB32)));
    return frames;
}

// Gives -1 when the node shows none of the frames, so a texture from another list cannot pass for
// frame 0.
int frameIndex(const SpriteNode& node, const std::vector<SpriteTexture>& frames) {
    for (std::size_t i = 0; i < frames.size(); ++i)
        if (node.texture == frames[i]) return int(i);
    return -1;
}

TEST(SpriteAction, AKeyedActionReplacesTheOneRunningUnderItsKey) {
    SpriteNode node;
    int first = 0, second = 0;
    node.run(SpriteAction::sequence({SpriteAction::wait(1), SpriteAction::perform([&] { ++first; })}), "k");
    node.run(SpriteAction::sequence({SpriteAction::wait(1), SpriteAction::perform([&] { ++second; })}), "k");
    node.run(SpriteAction::wait(5));  // no key: never replaced
    // Far enough for both one-second waits, so the first block would have run too had its action
    // not been replaced. The wait without a key has 3.5 s left and keeps hasActions true.
    node.advanceActions(1.5);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(node.hasAction("k"));
    EXPECT_TRUE(node.hasActions());
}

TEST(SpriteAction, PassesThenTheRestFrame) {
    const auto frames = framesOf(4);
    const auto rest = framesOf(1);
    SpriteNode node;
    node.run(SpriteAction::sequence({SpriteAction::repeat(SpriteAction::animate(frames, 0.25), 3),
                                     SpriteAction::animate(rest, 0.25)}));
    // A tick of no length still starts the action and puts up its first frame.
    node.advanceActions(0);
    EXPECT_EQ(frameIndex(node, frames), 0);
    // One pass takes 4 × 0.25 = 1 s, so 2.9 s is 0.9 s into the third pass, on frame 3. The next
    // 0.2 s crosses 3.0 into the rest frame, which stays on the node after the sequence ends at
    // 3.25 s.
    node.advanceActions(2.9);
    EXPECT_EQ(frameIndex(node, frames), 3) << "third pass, last frame";
    node.advanceActions(0.2);
    EXPECT_EQ(node.texture, rest[0]);
    node.advanceActions(10);
    EXPECT_EQ(node.texture, rest[0]);
    EXPECT_FALSE(node.hasActions());
}

TEST(SpriteAction, ALateTickSkipsFramesAndSpeedScalesTime) {
    const auto frames = framesOf(10);
    SpriteNode node;
    node.run(SpriteAction::repeatForever(SpriteAction::animate(frames, 0.1)));
    node.advanceActions(0.05);
    EXPECT_EQ(frameIndex(node, frames), 0);
    node.advanceActions(0.5);
    EXPECT_EQ(frameIndex(node, frames), 5) << "a late tick lands where the time says";
    // 0.05 + 0.5 + 0.7 = 1.25 s, which is 0.25 s into the second pass of one second: frame 2.
    node.advanceActions(0.7);
    EXPECT_EQ(frameIndex(node, frames), 2) << "and wraps around in a forever loop";

    node.speed = 0;
    node.advanceActions(3);
    EXPECT_EQ(frameIndex(node, frames), 2) << "speed 0 freezes";
    // The three frozen seconds leave no debt. At double speed 0.2 s counts as 0.4, taking the loop
    // from 1.25 to 1.65 s and so to frame 6.
    node.speed = 2;
    node.advanceActions(0.2);
    EXPECT_EQ(frameIndex(node, frames), 6);
}

TEST(SpriteAction, ASpeedOfZeroFreezesTheChildrenToo) {
    auto child = std::make_shared<SpriteNode>();
    SpriteNode parent;
    parent.addChild(child);
    int done = 0;
    child->run(SpriteAction::sequence({SpriteAction::wait(0.5), SpriteAction::perform([&] { ++done; })}));
    parent.speed = 0;
    parent.advanceActions(10);
    EXPECT_EQ(done, 0);
    // The parent's speed scales the child's time: 1.0 s at half speed is just the 0.5 s the child
    // waits, and the block runs in that same tick.
    parent.speed = 0.5;
    parent.advanceActions(1.0);
    EXPECT_EQ(done, 1);
}

TEST(SpriteAction, ScaleAndFadeFollowTheirTimingFromTheValueAtStart) {
    struct Case {
        const char* rule;
        SpriteTiming timing;
        double halfway;
    };
    // The scale goes from 1 to 2, so halfway in time gives 1 + 0.5² = 1.25 easing in and 2 - 0.5²
    // = 1.75 easing out.
    const Case cases[] = {
        {"linear", SpriteTiming::linear, 1.5},
        {"ease in", SpriteTiming::easeIn, 1.25},
        {"ease out", SpriteTiming::easeOut, 1.75},
        {"ease in and out", SpriteTiming::easeInEaseOut, 1.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        SpriteNode node;
        node.run(SpriteAction::scaleTo(std::nullopt, 2.0, 1.0, c.timing));
        node.advanceActions(0.5);
        EXPECT_DOUBLE_EQ(node.yScale, c.halfway);
        EXPECT_DOUBLE_EQ(node.xScale, 1.0) << "an axis without target stays";
        node.advanceActions(0.6);
        EXPECT_DOUBLE_EQ(node.yScale, 2.0);
    }
    SpriteNode faded;
    // The fade must start from the node's own 0.5, not from full opacity: half of the way to 0 is
    // 0.25.
    faded.alpha = 0.5;
    faded.run(SpriteAction::fadeAlphaTo(0, 0.2));
    faded.advanceActions(0.1);
    EXPECT_DOUBLE_EQ(faded.alpha, 0.25);
}

TEST(SpriteAction, BlocksRunOnlyWhileTheirOwnerLivesAndMayStopTheirOwnNode) {
    SpriteNode node;
    int calls = 0;
    auto owner = std::make_unique<QObject>();
    node.run(SpriteAction::sequence({SpriteAction::wait(0.1), SpriteAction::perform([&] { ++calls; }, owner.get())}));
    // The owner goes while the wait is still running, so by the time the block is due there is
    // nothing left to run it for.
    owner.reset();
    node.advanceActions(1);
    EXPECT_EQ(calls, 0);

    int after = 0;
    // The first block drops the very sequence that is running it. The second takes no time and
    // would be due in the same tick, so the running action has to notice that it was removed.
    node.run(SpriteAction::sequence({SpriteAction::perform([&] { node.removeAllActions(); }),
                                     SpriteAction::perform([&] { ++after; })}));
    node.advanceActions(0.1);
    EXPECT_EQ(after, 0) << "a dropped action goes no further";
    EXPECT_FALSE(node.hasActions());
}

TEST(SpriteAction, ATimelessForeverLoopRunsOncePerTick) {
    SpriteNode node;
    int calls = 0;
    // The loop's body uses up no time, so repeating until the tick is spent would never finish;
    // one turn per tick is the limit.
    node.run(SpriteAction::repeatForever(SpriteAction::perform([&] { ++calls; })));
    node.advanceActions(1);
    node.advanceActions(1);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(std::isinf(SpriteAction::repeatForever(SpriteAction::wait(1))->duration()));
    EXPECT_DOUBLE_EQ(SpriteAction::sequence({SpriteAction::wait(1), SpriteAction::animate(framesOf(3), 0.5)})->duration(),
                     2.5);
}

}  // namespace

namespace {

TEST(SpriteAction, SecondsToChangeNameTheNextFrameOrEnd) {
    const auto frames = framesOf(4);
    SpriteNode node;
    node.run(SpriteAction::sequence({SpriteAction::animate(frames, 0.25), SpriteAction::wait(2),
                                     SpriteAction::perform([] {})}));
    EXPECT_EQ(node.secondsToChange(0.05, 1, 1), 0) << "not begun: the first tick sets it up";
    struct Step {
        double advance;
        double expected;
    };
    // Into the frames, on their last one (then the wait begins), into the wait, past the horizon.
    for (const Step& s : {Step{0.1, 0.15}, Step{0.65, 0.25}, Step{0.5, 1.0}, Step{1.2, 0.55}}) {
        // The time gone adds up to 0.1, 0.75, 1.25 and 2.45 s. The frames end at 1.0 and the wait
        // at 3.0, so the third answer would be 1.75 s but is capped at 1.
        node.advanceActions(s.advance);
        EXPECT_NEAR(node.secondsToChange(0.05, 1, 1), s.expected, 1e-9) << "after " << s.advance;
    }
    SpriteNode fading;
    fading.run(SpriteAction::fadeAlphaTo(0, 1));
    fading.advanceActions(0.1);
    EXPECT_EQ(fading.secondsToChange(0.05, 1, 1), 0) << "a fade changes on every tick";
}

TEST(SpriteAction, SecondsToChangeFollowSpeedsAndChildren) {
    auto child = std::make_shared<SpriteNode>();
    SpriteNode parent;
    parent.addChild(child);
    child->run(SpriteAction::wait(0.8));
    parent.run(SpriteAction::wait(2));
    parent.advanceActions(0.2);
    EXPECT_NEAR(parent.secondsToChange(0.05, 1, 1), 0.6, 1e-9) << "the soonest of the tree";
    child->speed = 2;
    EXPECT_NEAR(parent.secondsToChange(0.05, 1, 1), 0.3, 1e-9) << "a faster child gets there sooner";
    // Only the parent's own wait is left, with 1.8 s to go, and the cap makes that 1.
    child->speed = 0;
    EXPECT_NEAR(parent.secondsToChange(0.05, 1, 1), 1.0, 1e-9) << "a frozen child never does";
}

// A snapped scale changes the drawing only when it lands on another pixel: the ticks the answers
// lead to show every change on the tick where ticking them all shows it.
TEST(SpriteAction, ASnappedScaleChangesWhenItReachesTheNextPixel) {
    // A breath lasts 3 s, or 36 ticks of a twelfth of a second, and moves the top by 0.03 × 140 =
    // 4.2 pixels.
    const double step = 1.0 / 12, pixels = 140;
    const auto breathing = [] {
        auto node = std::make_unique<SpriteNode>();
        node->scaleSnapLength = 1;
        node->run(SpriteAction::repeatForever(SpriteAction::sequence({
            SpriteAction::scaleTo(std::nullopt, 1.03, 1.5, SpriteTiming::easeInEaseOut),
            SpriteAction::scaleTo(std::nullopt, 1.0, 1.5, SpriteTiming::easeInEaseOut),
        })));
        node->advanceActions(0);
        return node;
    };
    const auto shown = [&](const SpriteNode& node) { return std::round(node.yScale * pixels); };
    // Two identical nodes: one is ticked every time as the reference, the other only when its own
    // answers say so.
    auto every = breathing(), skipping = breathing();
    EXPECT_EQ(every->secondsToChange(step, 1, 0), 0) << "unsnapped, every tick";
    std::vector<int> expected, seen;
    for (int tick = 1; tick <= 72; ++tick) {
        const double before = shown(*every);
        every->advanceActions(step);
        if (shown(*every) != before) expected.push_back(tick);
    }
    for (int tick = 0; tick < 72;) {
        // A wait of zero would mean no tick can be skipped. The small amount taken off before
        // rounding up keeps a wait that is a whole number of ticks from becoming one tick more.
        const double wait = skipping->secondsToChange(step, 1, pixels);
        ASSERT_GT(wait, 0) << "at tick " << tick;
        // As the view does: a change due within a tick is a tick away.
        const int ticks = std::max(1, int(std::ceil(wait / step - 1e-6)));
        const double before = shown(*skipping);
        skipping->advanceActions(ticks * step);
        tick += ticks;
        // A change is noted at the tick the jump lands on, so an answer that is too long shows up
        // as a later tick than in the reference.
        if (shown(*skipping) != before) seen.push_back(tick);
    }
    // Two breaths of 4.2 pixels: four steps up and four down in each.
    EXPECT_EQ(expected.size(), 16u);
    EXPECT_EQ(seen, expected);
}

}  // namespace
