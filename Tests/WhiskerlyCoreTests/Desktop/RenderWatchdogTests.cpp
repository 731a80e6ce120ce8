/*
 * Checks how a view that should be drawing but has stopped is recognised. A plain test compares
 * the age of the last frame with a threshold. The full check runs a series of gates before it, and
 * the first one that applies decides the verdict. A last function tells which verdicts mean that
 * the view was really looked at, as opposed to being turned away at a gate.
 */
#include "Desktop/RenderWatchdog.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

const Date watchdogNow(800000000);

TEST(RenderWatchdog, IsStalledOnlyWhenDrawingAndPastTheThreshold) {
    struct Case {
        const char* rule;
        std::optional<Date> lastFrameAt;
        bool shouldRender;
        bool expected;
    };
    // A missing frame time counts as stalled only while drawing is wanted. The limit is exclusive:
    // an age of 3 s passes and 3.01 s does not.
    const Case cases[] = {
        {"not drawing is never stalled, even without a frame", std::nullopt, false, false},
        {"not drawing with an old frame", watchdogNow - 60, false, false},
        {"drawing without a frame time is stalled", std::nullopt, true, true},
        {"exactly the threshold is not stalled", watchdogNow - 3, true, false},
        {"just past the threshold is stalled", watchdogNow - 3.01, true, true},
        {"a fresh frame", watchdogNow - 0.1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(RenderWatchdog::isStalled(c.lastFrameAt, watchdogNow, c.shouldRender, 30, 3), c.expected);
        // The same facts at 4 instead of 30 frames per second must give the same answer, so a slow
        // clip is not mistaken for a stall.
        EXPECT_EQ(RenderWatchdog::isStalled(c.lastFrameAt, watchdogNow, c.shouldRender, 4, 3), c.expected)
            << "the frame rate does not enter the answer";
    }
}

TEST(RenderWatchdog, ChecksItsRulesInOrder) {
    using V = RenderWatchdog::Verdict;
    // A stalled view that every rule below lets through.
    RenderWatchdog::Facts stalled;
    // The frame is older than the 3 s limit and the rebuild older than the 10 s spacing, while the
    // other facts keep their defaults. Each case can then change just the facts it is about.
    stalled.lastFrameAt = watchdogNow - 5;
    stalled.lastRebuildAt = watchdogNow - 30;

    struct Case {
        const char* rule;
        RenderWatchdog::Facts facts;
        V expected;
    };
    // Works on a copy, so a change made for one case cannot leak into the next.
    auto with = [&](auto change) {
        RenderWatchdog::Facts facts = stalled;
        change(facts);
        return facts;
    };
    // Cases that set two facts fix the order of the gates: sleep, drag, exposure, rebuild spacing,
    // pause, then frame age. With a rebuild 2 s ago and rendering paused, for example, the spacing
    // must answer first. A missing rebuild time lets the check go on, while a missing frame time
    // counts as a stall.
    const Case cases[] = {
        {"a stalled view is found", stalled, V::stalled},
        {"asleep displays come first, before a drag",
         with([](auto& f) { f.displaysAsleep = true; f.isDragging = true; }), V::displaysAsleep},
        {"the panel's own display asleep", with([](auto& f) { f.panelDisplayAsleep = true; }), V::displaysAsleep},
        {"a drag before exposure", with([](auto& f) { f.isDragging = true; f.isExposed = false; }), V::dragging},
        {"not exposed before the rebuild spacing",
         with([](auto& f) { f.isExposed = false; f.lastRebuildAt = watchdogNow - 1; }), V::notExposed},
        {"9.9 s after a rebuild is left alone", with([](auto& f) { f.lastRebuildAt = watchdogNow - 9.9; }),
         V::rebuiltRecently},
        {"10 s after a rebuild is looked at", with([](auto& f) { f.lastRebuildAt = watchdogNow - 10; }), V::stalled},
        {"a recent rebuild before pausing",
         with([](auto& f) { f.lastRebuildAt = watchdogNow - 2; f.renderingPaused = true; }), V::rebuiltRecently},
        {"paused is not stalled", with([](auto& f) { f.renderingPaused = true; }), V::paused},
        {"a frame exactly 3 s old is drawing", with([](auto& f) { f.lastFrameAt = watchdogNow - 3; }), V::drawing},
        {"no frame ever is stalled", with([](auto& f) { f.lastFrameAt.reset(); }), V::stalled},
        {"no rebuild ever is looked at", with([](auto& f) { f.lastRebuildAt.reset(); }), V::stalled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(RenderWatchdog::check(c.facts, watchdogNow), c.expected);
    }
}

// The dividing line is the rebuild spacing: verdicts up to it do not count as checks, those
// reached after it do.
TEST(RenderWatchdog, OnlyChecksPastTheGatesCount) {
    using V = RenderWatchdog::Verdict;
    EXPECT_FALSE(RenderWatchdog::countsAsCheck(V::displaysAsleep));
    EXPECT_FALSE(RenderWatchdog::countsAsCheck(V::dragging));
    EXPECT_FALSE(RenderWatchdog::countsAsCheck(V::notExposed));
    EXPECT_FALSE(RenderWatchdog::countsAsCheck(V::rebuiltRecently));
    EXPECT_TRUE(RenderWatchdog::countsAsCheck(V::paused)) << "a paused view still counts as checked";
    EXPECT_TRUE(RenderWatchdog::countsAsCheck(V::drawing));
    EXPECT_TRUE(RenderWatchdog::countsAsCheck(V::stalled));
}

}  // namespace
