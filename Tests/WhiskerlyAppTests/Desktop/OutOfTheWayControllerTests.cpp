/*
 * Drives a real OutOfTheWayController through typing and pointer scenes and checks which steps
 * aside it asks of the cat. The fixture hands it callbacks that read plain fields, so a test
 * changes a field and the controller sees it at its next look. Requested moves land in `steps`
 * while the cat's frame stays put, and probe answers come at once or are held until released. A
 * test sets its fields, starts the controller, feeds it events and then advances a fake timeline.
 * The last part checks the same behaviour in a separate process on a real X server, where seconds
 * really pass.
 */
#include "Desktop/OutOfTheWayController.h"

#include "CatPacks/LogCapture.h"
#include "Desktop/FakeInputLayers.h"
#include "Desktop/FakeTimeline.h"
#include "Platform/AccessibilityProbe.h"
#include "AppTestSupport.h"
#include "Platform/FakeScreenGeometry.h"
#include "Platform/ProbeProcess.h"
#include "Platform/X11Desktop.h"

#include <gtest/gtest.h>

#include <deque>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

constexpr double screenHeight = 1000;

// Qt's top-left rectangle for a bottom-left one on the 1000-point-high primary screen.
QRectF oowQt(double minX, double minY, double maxX, double maxY) {
    // The top edge in Qt comes from the upper y: oowQt(700, 20, 702, 40) gives x 700, y 1000 - 40
    // = 960, width 2, height 20. The flip is right only while the fixture's screen is as high as
    // screenHeight.
    return QRectF(minX, screenHeight - maxY, maxX - minX, maxY - minY);
}

// Answers at once unless told to hold the answers, as a slow accessibility bus would.
class OowProbe final : public AccessibilityProbe {
public:
    bool trusted = false;
    FocusedText focused;
    std::function<std::vector<QRectF>(const std::vector<QPointF>&)> controlsFor = [](const std::vector<QPointF>&) {
        return std::vector<QRectF>{};
    };
    bool hold = false;
    std::deque<std::function<void()>> held;
    int focusReads = 0;
    int controlQueries = 0;

    void start() override {}
    void stop() override {}
    bool isTrusted() const override { return trusted; }
    void readFocused(std::function<void(FocusedText)> done) override {
        ++focusReads;
        // The value is copied at the time of the question, so changing `focused` later does not
        // alter an answer that is still held.
        answer([done, value = focused] { done(value); });
    }
    void controlsAt(std::vector<QPointF> points, qint64, std::function<void(std::vector<QRectF>)> done) override {
        ++controlQueries;
        answer([done, value = controlsFor(points)] { done(value); });
    }
    // Runs the held answers in order until none is left. Each is taken off the queue before it
    // runs, because an answer may ask the probe again: with `hold` still set, that new answer
    // joins the back of the queue and runs in this same call.
    void release() {
        while (!held.empty()) {
            auto next = std::move(held.front());
            held.pop_front();
            next();
        }
    }

private:
    // Without `hold` the reply runs inside the caller's own call, which is why the typing tests
    // can compare `steps` right after the event without advancing time.
    void answer(std::function<void()> reply) {
        if (hold)
            held.push_back(std::move(reply));
        else
            reply();
    }
};

// Hands out scripted random numbers. With an empty script a draw fails the test, so a test that
// sets no values also proves that nothing was rolled.
class OowRolls final : public RandomSource {
public:
    std::deque<double> values;
    int draws = 0;
    double nextDouble() override {
        ++draws;
        if (values.empty()) {
            ADD_FAILURE() << "unplanned roll";
            return 0;
        }
        const double v = values.front();
        values.pop_front();
        return v;
    }
};

struct OowStep {
    OutOfTheWayMove move;
    bool hop = false;
    double at = 0;  // seconds from the start
    // `at` stays out of the comparison: expected steps name the move and the hop, and tests that
    // care about the time check `at` on its own.
    bool operator==(const OowStep& o) const { return move == o.move && hop == o.hop; }
};

// The cat spans x 450..550, so its centre is at 500. Walk targets name the centre too: walk(300)
// means a cat standing at 250..350.
class OutOfTheWayControllerTest : public ::testing::Test {
protected:
    OutOfTheWayControllerTest() {
        screens.current = {{QStringLiteral("A"), QRect(0, 0, 2000, 1000), QRect(0, 0, 2000, 1000), 1}};
        rebuild();
    }

    void rebuild() {
        // The old controller goes before the new one is built, so the two never share the fakes.
        // The fakes themselves are kept: elapsed time and the probe's counts run on across a
        // rebuild.
        controller.reset();
        OutOfTheWayController::Cat cat;
        cat.mood = [this]() -> std::optional<OutOfTheWayController::CatMood> {
            if (catGone) return std::nullopt;
            return mood;
        };
        // Walking and hopping have separate switches. In the pointer tests a false canHop holds
        // back the move altogether, while a false canWalk, which stands for a walk still under
        // way, only forces the move to be a hop.
        cat.canStepAside = [this](bool hopping) { return !catGone && (hopping ? canHop : canWalk); };
        // Only records. The frame does not follow, so on a later visit the cat is still at
        // 450..550 and the same pointer gives the same target again.
        cat.stepAside = [this](const OutOfTheWayMove& move, bool hop) {
            steps.push_back({move, hop, timeline.elapsed()});
        };
        OutOfTheWayController::Panel panel;
        panel.frame = [this]() -> std::optional<Rect> {
            if (panelGone) return std::nullopt;
            return frame;
        };
        panel.surfaces = [this]() -> std::optional<CatPanel::OutOfTheWaySurfaces> {
            return CatPanel::OutOfTheWaySurfaces{floor, {}};
        };
        panel.isOnDock = [](ScreenPoint) { return false; };
        controller = std::make_unique<OutOfTheWayController>(
            std::move(cat), std::move(panel),
            OutOfTheWayController::Services{&activity, &probe, &screens, &timeline.clock, &rolls, timeline.factory()});
        controller->isAppActive = [] { return false; };
        controller->frontmostPid = [] { return std::optional<qint64>(4242); };
        controller->pointerLocation = [this] { return pointerAt; };
        // A copy of the current prefs at each call, so a setting changed in the middle of a test
        // counts from the next look without a rebuild.
        controller->settings = [this] { return prefs; };
    }

    // The pointer comes to rest at a point on the cat.
    void enter(ScreenPoint at = {500, 50}) {
        // Set before the hover event, because the controller may ask for the location while it
        // handles the event.
        pointerAt = at;
        controller->pointerHoverChanged(true);
    }
    void leave() {
        pointerAt = ScreenPoint{1500, 500};
        controller->pointerHoverChanged(false);
    }

    FakeTimeline timeline;
    FakeScreenGeometry screens;
    FakeInputActivity activity;
    OowProbe probe;
    OowRolls rolls;
    OutOfTheWaySettings prefs;
    OutOfTheWayController::CatMood mood{CatState::idle, false};
    bool catGone = false;
    bool canHop = true;
    bool canWalk = true;
    std::vector<OowStep> steps;
    Rect frame{450, 0, 100, 100};
    bool panelGone = false;
    Surface floor{QStringLiteral("screen-A.bottom"), QStringLiteral("screen-A"), SurfaceKind::screenBottom, 0, 2000, 0};
    std::optional<ScreenPoint> pointerAt = ScreenPoint{1500, 500};
    // Declared last because it holds the addresses of the fakes above: members are destroyed in
    // reverse order, so it goes first, while they still exist.
    std::unique_ptr<OutOfTheWayController> controller;
};

// --- typing -----------------------------------------------------------------------------------

TEST_F(OutOfTheWayControllerTest, TypingChecksOnceAtOnceThenEveryDelayUntilThreeQuietChecks) {
    probe.trusted = true;
    controller->start();
    EXPECT_EQ(timeline.activeCount(), 0) << "nothing typed, no pointer on the cat: no timer";

    controller->typingActivity();
    EXPECT_EQ(probe.focusReads, 1);
    controller->typingActivity();
    EXPECT_EQ(probe.focusReads, 1) << "a running typing check is not started again";

    timeline.advanceTo(1.5);
    EXPECT_EQ(probe.focusReads, 1) << "a quiet check reads nothing";
    // Raised without a typingActivity call: the check that is already running has to find it at
    // its next turn, at 2.0.
    activity.value.keyPresses = 7;
    timeline.advanceTo(2.0);
    EXPECT_EQ(probe.focusReads, 2) << "a new key press makes the check read the typing spot";

    // The key press found at 2.0 set the quiet count back to none. Had the quiet check at 1.0
    // still counted, those at 3.0 and 4.0 would have made three and the timer would be gone by
    // now.
    timeline.advanceTo(4.9);
    EXPECT_EQ(timeline.activeCount(), 1) << "two quiet checks since the key press";
    timeline.advanceTo(5.0);
    EXPECT_EQ(timeline.activeCount(), 0) << "the third quiet check in a row ends the checks";
    timeline.advanceTo(30);
    EXPECT_EQ(probe.focusReads, 2);

    controller->typingActivity();
    EXPECT_EQ(probe.focusReads, 3) << "the next typing starts a new run";
    EXPECT_EQ(timeline.activeCount(), 1);
}

TEST_F(OutOfTheWayControllerTest, TypingNextToACatThatIsNotDrawnWakesNothing) {
    probe.trusted = true;
    controller->start();
    controller->typingActivity();
    EXPECT_EQ(timeline.activeCount(), 1);
    // The argument says whether the cat is drawn, and it governs typing checks as well as the
    // pointer.
    controller->updatePointerWatching(false);
    EXPECT_EQ(timeline.activeCount(), 0) << "the cat stopped being drawn: the typing checks end";
    activity.value.keyPresses = 3;
    controller->typingActivity();
    EXPECT_EQ(timeline.activeCount(), 0);
    EXPECT_EQ(probe.focusReads, 1);

    controller->updatePointerWatching(true);
    controller->typingActivity();
    EXPECT_EQ(probe.focusReads, 2) << "drawn again, the next typing checks at once";
    EXPECT_EQ(timeline.activeCount(), 1);
}

TEST_F(OutOfTheWayControllerTest, TypingChecksFollowTheDelayAndStopWhenTypingAvoidanceIsOff) {
    probe.trusted = true;
    prefs.setTypingDelay(2.5);
    controller->start();
    controller->typingActivity();
    activity.value.keyPresses = 1;
    timeline.advanceTo(2.4);
    EXPECT_EQ(probe.focusReads, 1);
    timeline.advanceTo(2.5);
    EXPECT_EQ(probe.focusReads, 2);

    // No call tells the controller about this. The check due at 5.0 finds typing switched off and
    // ends the run, despite the new key press.
    prefs.setTypingEnabled(false);
    activity.value.keyPresses = 2;
    timeline.advanceTo(5.0);
    EXPECT_EQ(probe.focusReads, 2);
    EXPECT_EQ(timeline.activeCount(), 0);
    controller->typingActivity();
    EXPECT_EQ(probe.focusReads, 2) << "typing avoidance off: no check at all";
}

TEST_F(OutOfTheWayControllerTest, TypingSpotsNearTheCatMoveItOnceAndFarOnesNever) {
    // The cat is 450..550 x 0..100 on a floor 0..2000.
    struct Case {
        const char* rule;
        bool trusted;
        FocusedText focused;
        std::optional<QPoint> clickAt;  // Qt coordinates
        OutOfTheWayController::CatMood mood;
        bool canWalk;
        std::vector<OowStep> expected;
    };
    const OutOfTheWayController::CatMood awake{CatState::idle, false};
    // The caret at 700 is 150 points from the cat's right edge at 550, more than its width of 100.
    // For the field 300..800, walk(149) puts the cat at 99..199, 101 points clear of the field,
    // while a hop covers at most 200 points and stops at 300. The caret at 600 is 50 points away,
    // and walk(449) leaves the cat's right edge at 499, again 101 points clear.
    const Case cases[] = {
        {"a caret more than one cat width away never moves the cat", true, {oowQt(700, 20, 702, 40), {}}, {},
         awake, true, {}},
        {"a field touching an awake cat makes it hop, at most two cat widths", true, {{}, oowQt(300, 0, 800, 60)},
         {}, awake, true, {{OutOfTheWayMove::walk(300), true}}},
        {"a hop needs no free walk", true, {{}, oowQt(300, 0, 800, 60)}, {}, awake, false,
         {{OutOfTheWayMove::walk(300), true}}},
        {"the same field next to a napping cat makes it walk the whole way", true, {{}, oowQt(300, 0, 800, 60)}, {},
         {CatState::idle, true}, true, {{OutOfTheWayMove::walk(149), false}}},
        {"a sleeping cat counts as napping", true, {{}, oowQt(300, 0, 800, 60)}, {}, {CatState::sleep, false}, true,
         {{OutOfTheWayMove::walk(149), false}}},
        {"a caret within one cat width makes an awake cat walk", true, {oowQt(600, 20, 602, 40), {}}, {}, awake,
         true, {{OutOfTheWayMove::walk(449), false}}},
        {"a walk is not started while the cat cannot walk aside", true, {oowQt(600, 20, 602, 40), {}}, {}, awake,
         false, {}},
        {"without accessibility a recent click beside the cat marks the spot", false, {oowQt(540, 20, 542, 40), {}},
         QPoint(560, 950), awake, true, {{OutOfTheWayMove::walk(408), false}}},
        {"without accessibility and without a click nothing happens", false, {oowQt(540, 20, 542, 40), {}}, {},
         awake, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        steps.clear();
        probe.trusted = c.trusted;
        probe.focused = c.focused;
        mood = c.mood;
        canWalk = c.canWalk;
        rebuild();
        controller->start();
        // The click at Qt (560, 950) is the point (560, 50). The expected 408 is measured from it:
        // the cat's right edge ends at 458, 102 points to its left. The caret in the same row, at
        // 540, would have given 389, so the result shows that the caret of an untrusted probe is
        // not used.
        if (c.clickAt) activity.click(*c.clickAt);
        controller->typingActivity();
        EXPECT_EQ(steps, c.expected);
        // Long enough for three quiet checks, so no typing timer of this row runs on into the
        // next.
        timeline.advanceBy(10);
    }
}

TEST_F(OutOfTheWayControllerTest, AnAreaEntirelyOnAnotherDisplayMovesNothing) {
    // B begins where A ends, at x 2000, and has the same top and height, so oowQt holds for points
    // on it too.
    screens.setReadings({{QStringLiteral("A"), QRect(0, 0, 2000, 1000), QRect(0, 0, 2000, 1000), 1},
                         {QStringLiteral("B"), QRect(2000, 0, 1000, 1000), QRect(2000, 0, 1000, 1000), 1}});
    frame = Rect(1900, 0, 100, 100);
    probe.trusted = true;
    struct Case {
        const char* rule;
        double caretX;
        size_t moves;
    };
    // With a cat 100 wide the spot grows by 75 points: 2080 - 75 = 2005 stays on B, 2040 - 75 =
    // 1965 reaches A. Both carets are within one width of the cat's right edge at 2000, so
    // distance alone would not tell the rows apart.
    const Case cases[] = {
        {"grown by 0.75 widths the spot still lies wholly on the other display", 2080, 0},
        {"a spot whose grown area reaches the cat's display moves the cat", 2040, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        LogCapture log;
        steps.clear();
        probe.focused = {oowQt(c.caretX, 20, c.caretX + 2, 40), {}};
        rebuild();
        controller->start();
        controller->typingActivity();
        EXPECT_EQ(steps.size(), c.moves);
        EXPECT_EQ(log.contains(QStringLiteral("Out of the way: typing area is on another display")), c.moves == 0);
        timeline.advanceBy(10);
    }
}

// --- the pointer ------------------------------------------------------------------------------

TEST_F(OutOfTheWayControllerTest, APointerRestingOneSecondMovesTheCatOncePerVisit) {
    LogCapture log;
    rolls.values = {0.3, 0.7};
    controller->start();
    EXPECT_TRUE(controller->isWatchingPointer());
    EXPECT_EQ(timeline.activeCount(), 0) << "no rest check while the pointer is elsewhere";

    enter();
    EXPECT_TRUE(controller->isPointerInside());
    EXPECT_EQ(timeline.activeCount(), 1);
    timeline.advanceTo(0.99);
    EXPECT_TRUE(steps.empty());
    // The rest is noticed at most 0.15 s after it is complete, so by 1.2 the move must have been
    // made.
    timeline.advanceTo(1.2);
    // The expected centre of 596 puts the cat's left edge at 546, 26 points to the right of the
    // pointer square's edge at 520.
    ASSERT_EQ(steps.size(), 1u);
    // The 40 x 40 square round (500, 50) is cleared on the right; an idle cat rolling 0.3 hops.
    EXPECT_EQ(steps[0], (OowStep{OutOfTheWayMove::walk(596), true}));
    EXPECT_GE(steps[0].at, 1.0);
    EXPECT_LE(steps[0].at, 1.0 + 0.15 + 1e-9) << "the rest is noticed at the first check after the delay";
    EXPECT_EQ(timeline.activeCount(), 0) << "a spent visit needs no more checks";
    timeline.advanceTo(3.0);
    EXPECT_EQ(steps.size(), 1u) << "once per visit";

    // The new visit begins at 3.0, so its rest is complete at 4.0 and noticed by 4.15.
    leave();
    EXPECT_FALSE(controller->isPointerInside());
    enter();
    timeline.advanceTo(3.9);
    EXPECT_EQ(steps.size(), 1u);
    timeline.advanceTo(4.2);
    ASSERT_EQ(steps.size(), 2u) << "leaving and coming back starts a fresh visit";
    EXPECT_EQ(steps[1], (OowStep{OutOfTheWayMove::walk(596), false})) << "rolling 0.7 walks";

    const QStringList lines = log.lines();
    EXPECT_TRUE(lines.contains(QStringLiteral("Out of the way: pointer watching on")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Out of the way: pointer on the cat")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Out of the way: pointer rested; accessibility off, 0 control(s) under the cat")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Out of the way: reaching → walk(toX: 596.0) (hop)")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Out of the way: reaching → walk(toX: 596.0)")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Out of the way: visit over (pointer 1500,500; cat 450,0 100×100)")));
}

TEST_F(OutOfTheWayControllerTest, TheRestFollowsThePointerDelay) {
    rolls.values = {0.9};
    prefs.setPointerDelay(2.0);
    controller->start();
    enter();
    timeline.advanceTo(1.95);
    EXPECT_TRUE(steps.empty());
    timeline.advanceTo(2.2);
    EXPECT_EQ(steps.size(), 1u);
}

TEST_F(OutOfTheWayControllerTest, AClickOnTheCatSpendsTheVisit) {
    LogCapture log;
    // Meant for the visit after the clicked one. A move in the clicked visit would use it up, and
    // the later move would then fail as an unplanned roll.
    rolls.values = {0.9};
    controller->start();
    enter();
    timeline.advanceTo(0.5);
    controller->catClicked(frame);
    EXPECT_EQ(timeline.activeCount(), 0) << "a clicked visit needs no rest check";
    timeline.advanceTo(3.0);
    EXPECT_TRUE(steps.empty()) << "a clicked cat stays in that visit";
    ASSERT_TRUE(controller->clicks().lastCatClick());
    EXPECT_EQ(controller->clicks().lastCatClick()->rect, (ScreenRect{450, 0, 550, 100}));
    EXPECT_TRUE(log.contains(QStringLiteral("Out of the way: cat clicked (app active: false)")));

    leave();
    enter();
    timeline.advanceTo(4.2);
    EXPECT_EQ(steps.size(), 1u) << "the next visit counts again";

    // A click while the pointer is not yet seen on the cat still spends the visit it starts.
    steps.clear();
    leave();
    controller->catClicked(frame);
    enter();
    EXPECT_EQ(timeline.activeCount(), 0);
    timeline.advanceTo(8.0);
    EXPECT_TRUE(steps.empty());
}

TEST_F(OutOfTheWayControllerTest, AWalkingStepAsideStillRunningMakesTheNextMoveAShortHop) {
    // A wide control under the cat pushes the clear spot 276 points away; the refinement finds
    // the same control under the target and stops there.
    probe.trusted = true;
    probe.controlsFor = [](const std::vector<QPointF>&) { return std::vector<QRectF>{oowQt(300, 0, 800, 60)}; };
    // Refuses walks only. The move may still go ahead as a hop, and with walking ruled out there
    // is no choice left to roll for.
    canWalk = false;
    controller->start();
    enter();
    timeline.advanceTo(1.2);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0], (OowStep{OutOfTheWayMove::walk(300), true})) << "from 500 at most two widths towards 224";
    EXPECT_EQ(rolls.draws, 0) << "a forced hop rolls nothing";
    EXPECT_EQ(probe.controlQueries, 2) << "under the cat, then under the target, which held nothing new";
}

TEST_F(OutOfTheWayControllerTest, ReachingPlansAtMostThreeTimes) {
    // Every frame the cat could take covers a new small control at its centre.
    probe.trusted = true;
    probe.controlsFor = [](const std::vector<QPointF>& points) {
        // Index 4 is the middle of the points asked about; `at` throws if fewer than five arrive,
        // so a smaller sampling pattern would show up here.
        const QPointF centre = points.at(4);
        return std::vector<QRectF>{QRectF(centre.x() - 5, centre.y() - 5, 10, 10)};
    };
    rolls.values = {0.9};
    controller->start();
    enter();
    timeline.advanceTo(1.2);
    // 404 puts the cat's right edge at 454, 26 points left of the pointer square, which starts at
    // 480. The control found at 596 spans 591..601, and 677 puts the cat's left edge at 627, 26
    // points past it.
    ASSERT_EQ(steps.size(), 1u);
    // The first two plans are each looked under before they are accepted; the third is taken as it
    // stands.
    EXPECT_EQ(probe.controlQueries, 3) << "under the cat, then under two planned targets";
    // 596, then 404 once the control at 596 is known, then 677 once the one at 404 is too.
    EXPECT_EQ(steps[0], (OowStep{OutOfTheWayMove::walk(677), false}));
}

TEST_F(OutOfTheWayControllerTest, ACatThatCannotStepAsideIsLoggedOncePerVisit) {
    LogCapture log;
    // canWalk stays true, which shows that reaching waits until a hop is allowed.
    canHop = false;
    controller->start();
    enter();
    timeline.advanceTo(3.0);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(log.lines().count(QStringLiteral("Out of the way: pointer resting, but the cat can't step aside now")), 1);
    EXPECT_EQ(timeline.activeCount(), 1) << "the cat may become free while the pointer stays";
    // Given only now, so a roll during the first three seconds would have failed the test.
    rolls.values = {0.9};
    canHop = true;
    timeline.advanceTo(4.0);
    EXPECT_TRUE(steps.empty()) << "the rest is timed from when the cat could first step aside";
    timeline.advanceTo(4.3);
    EXPECT_EQ(steps.size(), 1u);
}

TEST_F(OutOfTheWayControllerTest, PointerWatchingRunsOnlyWhileAvoidanceIsOnAndTheCatIsDrawn) {
    LogCapture log;
    prefs.setPointerEnabled(false);
    controller->start();
    EXPECT_FALSE(controller->isWatchingPointer());
    enter();
    EXPECT_FALSE(controller->isPointerInside()) << "hover is ignored while not watching";
    EXPECT_EQ(timeline.activeCount(), 0);

    prefs.setPointerEnabled(true);
    // Changing the setting is not enough; this call makes the controller act on it. The hover
    // event was ignored earlier, so the visit can only come from asking where the pointer is.
    controller->updatePointerWatching();
    EXPECT_TRUE(controller->isWatchingPointer());
    EXPECT_TRUE(controller->isPointerInside()) << "the pointer already resting on the cat starts a visit at once";
    EXPECT_EQ(timeline.activeCount(), 1);

    // The controller remembers that the cat is not drawn: the later call without an argument
    // leaves it so, and only an explicit true resumes watching.
    controller->updatePointerWatching(false);
    EXPECT_FALSE(controller->isWatchingPointer());
    EXPECT_EQ(timeline.activeCount(), 0);
    timeline.advanceTo(3.0);
    EXPECT_TRUE(steps.empty());

    // Moved directly and not through leave(), so no hover event reports it and the controller has
    // to find out by asking.
    pointerAt = ScreenPoint{1500, 500};
    controller->updatePointerWatching();
    EXPECT_FALSE(controller->isWatchingPointer()) << "the cat is still not drawn";
    controller->updatePointerWatching(true);
    EXPECT_TRUE(controller->isWatchingPointer());
    EXPECT_FALSE(controller->isPointerInside()) << "the pointer left while nobody watched";
    EXPECT_EQ(timeline.activeCount(), 0);
    EXPECT_TRUE(log.contains(QStringLiteral("Out of the way: pointer watching off")));
    EXPECT_TRUE(log.contains(QStringLiteral("Out of the way: visit over (pointer 1500,500; cat 450,0 100×100)")));
}

TEST_F(OutOfTheWayControllerTest, LateAnswersAndGoneCollaboratorsMoveNothing) {
    probe.trusted = true;
    probe.hold = true;
    controller->start();
    enter();
    timeline.advanceTo(1.2);
    ASSERT_EQ(probe.held.size(), 1u) << "the controls under the cat are being read";
    leave();
    probe.release();
    EXPECT_TRUE(steps.empty()) << "an answer for a visit that is over is dropped";

    // The typing cases show that this field makes an awake cat hop to 300, so an answer that got
    // through would leave a step.
    probe.focused = {{}, oowQt(300, 0, 800, 60)};
    controller->typingActivity();
    ASSERT_EQ(probe.held.size(), 1u);
    // Stopped but not destroyed: the held answer still calls into a live controller, which has to
    // drop it. The queue is empty again before rebuild() replaces that controller.
    controller->stop();
    probe.release();
    EXPECT_TRUE(steps.empty()) << "an answer after stop is dropped";
    EXPECT_EQ(timeline.activeCount(), 0);

    probe.hold = false;
    rebuild();
    controller->start();
    enter();
    // Gone before the one-second rest is complete, so the running check finds no frame to plan
    // with.
    panelGone = true;
    timeline.advanceTo(3.0);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(timeline.activeCount(), 0) << "a gone panel stops the rest check";
}

// --- on a real X server ----------------------------------------------------------------------

// Runs the out-of-the-way probe: a 100 x 100 stand-in cat at the bottom centre of a 640 x 480
// screen, its hover, clicks and pointer going to a real controller. Lines come with the
// probe's milliseconds since its start as the last word.
class OowProbeRun {
public:
    explicit OowProbeRun(const X11Desktop& desktop)
        : desktop_(desktop),
          process_(desktop, QStringLiteral(WHISKERLY_OUTOFWAY_PROBE), {}, ProbeProcess::Ending::terminate) {
        ready = !await(QStringLiteral("ready ")).isEmpty();
    }

    // The next line starting with `prefix`, earlier ones dropped; empty on time-out.
    QString await(const QString& prefix, int timeoutMs = 5000) { return process_.await(prefix, timeoutMs); }
    QStringList takeLines() { return process_.takeLines(50); }
    // Takes the last space-separated word, so a line ending in "1234" gives 1234; a word that is
    // no number gives 0.
    static qint64 at(const QString& line) { return line.section(u' ', -1).toLongLong(); }
    void xdotool(const QStringList& arguments) { desktop_.run(QStringLiteral("xdotool"), arguments); }
    void pointTo(int x, int y) { xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y)}); }

    bool ready = false;

private:
    // Kept by reference, so the desktop must outlive this object; the test declares it first for
    // that reason.
    const X11Desktop& desktop_;
    ProbeProcess process_;
};

TEST(OutOfTheWayOnX11, APointerRestingOnTheWindowMovesTheCatUnlessItWasClickedFirst) {
    const X11Desktop::Parts parts{true, true};
    const QStringList missing = X11Desktop::missingPrograms(parts, {QStringLiteral("xdotool")});
    if (!missing.isEmpty()) GTEST_SKIP() << "not installed: " << missing.join(u' ').toStdString();
    X11Desktop desktop;
    const QString failure = desktop.start(parts);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    OowProbeRun probe(desktop);
    ASSERT_TRUE(probe.ready);
    probe.pointTo(20, 20);

    // The cat spans x 269..369 of Qt's screen, y 380..480.
    probe.pointTo(300, 430);
    // await() drops the lines before the one it finds, so the waits must ask for events in the
    // order they happen.
    const QString entered = probe.await(QStringLiteral("hover on"));
    ASSERT_FALSE(entered.isEmpty()) << "moving onto the window reaches the controller as hover";
    // The square's right edge is 320, and 320 + 26 + 50 = 396. The cat then spans about 346..446,
    // which is why the pointer at 300 is off it afterwards.
    const QString stepped = probe.await(QStringLiteral("step "), 4000);
    ASSERT_FALSE(stepped.isEmpty());
    // The 40 x 40 square round x 300 lies left of the cat's centre: the cat clears it on the right.
    EXPECT_TRUE(stepped.startsWith(QStringLiteral("step walk(toX: 396.0)"))) << stepped.toStdString();
    // Both times are stamped by the probe itself, so delays in reading its output do not count.
    EXPECT_GE(OowProbeRun::at(stepped) - OowProbeRun::at(entered), 1000) << "not before the pointer rested 1 s";
    EXPECT_FALSE(probe.await(QStringLiteral("hover off")).isEmpty()) << "the cat left the pointer behind";

    // Onto the moved cat, clicked: that visit never moves it.
    probe.pointTo(396, 430);
    ASSERT_FALSE(probe.await(QStringLiteral("hover on")).isEmpty());
    // The click has to arrive within the first second on the cat, before the rest is complete.
    probe.xdotool({QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_FALSE(probe.await(QStringLiteral("clicked")).isEmpty());
    // Longer than the 1 s rest, with time to spare for the check and for its line to arrive.
    spin(1800);
    for (const QString& line : probe.takeLines()) EXPECT_FALSE(line.startsWith(QStringLiteral("step "))) << line.toStdString();

    // Away and back: a fresh visit.
    probe.pointTo(20, 20);
    ASSERT_FALSE(probe.await(QStringLiteral("hover off")).isEmpty());
    probe.pointTo(396, 430);
    const QString again = probe.await(QStringLiteral("hover on"));
    ASSERT_FALSE(again.isEmpty());
    const QString steppedAgain = probe.await(QStringLiteral("step "), 4000);
    ASSERT_FALSE(steppedAgain.isEmpty());
    EXPECT_GE(OowProbeRun::at(steppedAgain) - OowProbeRun::at(again), 1000);
}

}  // namespace
