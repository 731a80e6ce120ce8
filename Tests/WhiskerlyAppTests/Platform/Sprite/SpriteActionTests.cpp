#include "Platform/Sprite/SpriteAction.h"
#include "Platform/Sprite/SpriteNode.h"

#include <QImage>
#include <QObject>
#include <gtest/gtest.h>

#include <memory>

using namespace whiskerly;

namespace {

std::vector<SpriteTexture> framesOf(int count) {
    std::vector<SpriteTexture> frames;
    for (int i = 0; i < count; ++i) frames.push_back(std::make_shared<QImage>(4, 4, QImage::Format_ARGB32));
    return frames;
}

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
    node.advanceActions(0);
    EXPECT_EQ(frameIndex(node, frames), 0);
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
    node.advanceActions(0.7);
    EXPECT_EQ(frameIndex(node, frames), 2) << "and wraps around in a forever loop";

    node.speed = 0;
    node.advanceActions(3);
    EXPECT_EQ(frameIndex(node, frames), 2) << "speed 0 freezes";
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
    owner.reset();
    node.advanceActions(1);
    EXPECT_EQ(calls, 0);

    int after = 0;
    node.run(SpriteAction::sequence({SpriteAction::perform([&] { node.removeAllActions(); }),
                                     SpriteAction::perform([&] { ++after; })}));
    node.advanceActions(0.1);
    EXPECT_EQ(after, 0) << "a dropped action goes no further";
    EXPECT_FALSE(node.hasActions());
}

TEST(SpriteAction, ATimelessForeverLoopRunsOncePerTick) {
    SpriteNode node;
    int calls = 0;
    node.run(SpriteAction::repeatForever(SpriteAction::perform([&] { ++calls; })));
    node.advanceActions(1);
    node.advanceActions(1);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(std::isinf(SpriteAction::repeatForever(SpriteAction::wait(1))->duration()));
    EXPECT_DOUBLE_EQ(SpriteAction::sequence({SpriteAction::wait(1), SpriteAction::animate(framesOf(3), 0.5)})->duration(),
                     2.5);
}

}  // namespace
