/*
 * Takes a bubble through its life on a fake clock: growing in, floating, holding still under the
 * pointer or after a move, and leaving. frameAt works out the picture for any time, so checks can
 * look ahead without advancing, while steps such as taking clicks or completing a leave happen
 * only as the clock is advanced. Painting runs on real timers, so tests that count paints or read
 * drawn places show the view and wait in real time as well. Times are in seconds and places in
 * points, two art pixels to a point at scale 1.
 */
#include "Bubbles/DrawnBubbleView.h"

#include "Bubbles/BubbleArtFixture.h"
#include "Bubbles/DrawnBubbleText.h"
#include "Bubbles/FakeBubbleDelay.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;
using Clip = DrawnBubbleFrame::Clip;

namespace {

// The fixture's theme decoded in memory: every picture a plain colour at its size.
DrawnBubbleTheme drawnTheme(const std::function<void(BubbleTheme&)>& change = {}) {
    BubbleTheme spec = BubbleArtFolder::manifest().themes.at("light");
    spec.tailIn = BubbleArtFolder::clip("tailIn", 3);
    // The change comes before the pictures are made, so frames it names get pictures too. A test
    // that wants one missing has to erase it afterwards.
    if (change) change(spec);
    DrawnBubbleTheme theme{spec, QSize(BubbleArtFolder::canvasWidth, BubbleArtFolder::canvasHeight), {}, {}, {}};
    for (const auto& [label, clip] : spec.labelledClips()) {
        for (const QString& frame : clip->frames) {
            // Tail pictures are squares of 128 pixels, which the view shows 64 points wide; the
            // other clips fill the canvas.
            QImage image(label.startsWith("tail") ? QSize(128, 128) : theme.canvas, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            theme.imagesByName[frame] = image;
        }
    }
    return theme;
}

// The text box is given in canvas pixels and halved to points: 160 × 80 pixels become 80 × 40
// points.
const BubbleFit kDrawnFit{1.0, 1.0, 60, {20 * 0.5, 20 * 0.5, 160 * 0.5, 80 * 0.5}};

struct DrawnHarness {
    explicit DrawnHarness(MotionLevel motion = MotionLevel::full,
                          DrawnBubbleView::Float floats = DrawnBubbleView::Float::floats,
                          DrawnBubbleTheme theme = drawnTheme(),
                          DrawnBubbleView::TailSide side = DrawnBubbleView::TailSide::asDrawn)
        : view(std::move(theme), kDrawnFit, motion, floats, BubbleTrail::aimed, side, nullptr, nullptr,
               [this] { return clock.now(); }, clock.delay()) {}
    // Takes a time on the fake clock, not one relative to the show. The two agree when playShow is
    // called before the clock is advanced.
    DrawnBubbleFrame at(double t) { return view.frameAt(t); }

    // Declared before the view because the view's constructor takes the clock's delay and its time
    // function reads the clock. Being first, it also outlives the view.
    FakeBubbleDelay clock;
    DrawnBubbleView view;
};

TEST(DrawnBubbleGeometry, TrailHangsBelowTheCloudOrTheArtKeepsItsTail) {
    const BubbleTheme spec = BubbleArtFolder::manifest().themes.at("light");
    const QSize canvas(200, 150);
    const auto trail = DrawnBubbleGeometry::make(spec, canvas, kDrawnFit, BubbleTrail::aimed);
    EXPECT_EQ(trail.cloud, QRectF(0, 0, 100, 75));
    // The tail overlaps the cloud by a fifth of its height: the view is 75 + 51.2 = 126.2 high, so
    // the tail starts at 126.2 - 64 = 62.2, above the cloud's bottom edge at 75.
    EXPECT_EQ(trail.size, QSizeF(100, 75 + 0.8 * 64));
    EXPECT_EQ(trail.tail, QRectF(0, trail.size.height() - 64, 64, 64)) << "at the bottom of the view";
    EXPECT_EQ(trail.text, QRectF(10, 10, 80, 40)) << "centred across the cloud";
    EXPECT_EQ(trail.tipInTail, QPointF(15, 60));
    const auto still = DrawnBubbleGeometry::make(spec, canvas, kDrawnFit, BubbleTrail::none);
    // The tail art reaches from 60 down to 124, past the cloud's 75, but only to 94 across, so the
    // cloud still sets the width of 100.
    EXPECT_EQ(still.size, QSizeF(100, 124)) << "the union of cloud and tail art";
    EXPECT_EQ(still.tail, QRectF(30, 60, 64, 64));
    // The first number scales the cloud: 200 / 2 × 1.2 = 120 wide and 150 / 2 × 1.2 = 90 high.
    const BubbleFit bigger{1.2, 1, 60, {12, 12, 96, 48}};
    EXPECT_EQ(DrawnBubbleGeometry::make(spec, canvas, bigger, BubbleTrail::aimed).cloud, QRectF(0, 0, 120, 90));
}

TEST(DrawnBubbleView, FullMotionShowTimings) {
    DrawnHarness h;
    // The height is rounded up so that no part is cut off: 75 + 51.2 + 6 = 132.2 becomes 133.
    EXPECT_EQ(h.view.height(), int(std::ceil(75 + 0.8 * 64 + DrawnBubbleView::headroom)));
    h.view.playShow();
    EXPECT_TRUE(h.view.isAnimating());
    EXPECT_DOUBLE_EQ(h.at(0).cloudScale, 0.3);
    EXPECT_DOUBLE_EQ(h.at(0).cloudOpacity, 0);
    // The cloud overshoots: three quarters of the way through its 0.35 s it is 6 % too large, then
    // it shrinks to its full size.
    EXPECT_NEAR(h.at(0.2625).cloudScale, 1.06, 1e-9);
    EXPECT_DOUBLE_EQ(h.at(0.35).cloudScale, 1.0);
    EXPECT_DOUBLE_EQ(h.at(0.21).cloudOpacity, 1.0);
    EXPECT_FALSE(h.at(0.249).tailVisible);
    EXPECT_TRUE(h.at(0.25).tailVisible) << "the tail comes in at 0.25 s";
    EXPECT_EQ(h.at(0.25).tailClip, Clip::tailIn);
    EXPECT_EQ(h.at(0.25).tailFrame, 0);
    EXPECT_EQ(h.at(0.25 + 1.0 / 24).tailFrame, 1);
    EXPECT_EQ(h.at(5).tailFrame, 2) << "the last picture stays";
    EXPECT_DOUBLE_EQ(h.at(0.34).contentOpacity, 0);
    // The text fades in from 0.35 s to 0.5 s, so 0.425 s is half way.
    EXPECT_NEAR(h.at(0.425).contentOpacity, 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(h.at(0.5).contentOpacity, 1);
    // Looking ahead with frameAt changes nothing in the view. Taking clicks is a delayed step, so
    // the clock itself has to reach 0.35 s.
    h.clock.advance(0.34);
    EXPECT_FALSE(h.view.isInteractive()) << "a click in the first 0.35 s goes through";
    EXPECT_TRUE(h.view.inputRegion().isEmpty());
    h.clock.advance(0.01);
    EXPECT_TRUE(h.view.isInteractive());
}

TEST(DrawnBubbleView, AClipBelowOneFramePerSecondPlaysAtOne) {
    DrawnHarness h(MotionLevel::full, DrawnBubbleView::Float::floats,
                   drawnTheme([](BubbleTheme& t) { t.tailIn.fps = 0.5; }));
    h.view.playShow();
    EXPECT_EQ(h.at(0.25 + 0.99).tailFrame, 0);
    // At the theme's own 0.5 frames a second this picture would come only at 2.25 s; with the
    // floor of one a second it comes at 1.25 s.
    EXPECT_EQ(h.at(0.25 + 1.0).tailFrame, 1);
    EXPECT_EQ(h.at(0.25 + 2.0).tailFrame, 2);
}

TEST(DrawnBubbleView, ATailInWithoutPicturesLeavesTheRestingTail) {
    DrawnHarness h(MotionLevel::full, DrawnBubbleView::Float::floats,
                   [] {
                       DrawnBubbleTheme theme = drawnTheme([](BubbleTheme& t) { t.tailIn.frames = {"missing"}; });
                       // drawnTheme made a picture for this name as for the others, so it has to
                       // be taken out again for the clip to have none.
                       theme.imagesByName.erase("missing");
                       return theme;
                   }());
    h.view.playShow();
    EXPECT_EQ(h.at(1).tailClip, Clip::tailIdle);
    EXPECT_EQ(h.at(1).tailFrame, 0);
}

TEST(DrawnBubbleView, ReducedMotionOnlyFades) {
    DrawnHarness h(MotionLevel::reduced);
    h.view.playShow();
    EXPECT_TRUE(h.view.isInteractive()) << "at once";
    // The whole view fades in over 0.2 s, so half of it shows at 0.1 s, while the cloud has its
    // full size and the tail is there from the start.
    EXPECT_DOUBLE_EQ(h.at(0.1).viewOpacity, 0.5);
    EXPECT_DOUBLE_EQ(h.at(0.1).cloudScale, 1);
    EXPECT_TRUE(h.at(0).tailVisible);
    h.clock.advance(0.2);
    EXPECT_FALSE(h.view.isAnimating()) << "no float, no frames";
    h.clock.advance(5);
    EXPECT_DOUBLE_EQ(h.at(h.clock.now()).lift, 0);
}

TEST(DrawnBubbleView, FloatsInsideItsHeadroomAndStopsPaintingWhenStill) {
    DrawnHarness floating;
    floating.view.playShow();
    floating.clock.advance(0.35);
    EXPECT_DOUBLE_EQ(floating.at(0.35).lift, 0);
    // One drift takes 3.6 s, starting when the cloud is grown at 0.35 s: up for 1.8 s and down
    // again for 1.8 s.
    EXPECT_NEAR(floating.at(0.35 + 1.8).lift, 6, 1e-9) << "top of the drift";
    EXPECT_NEAR(floating.at(0.35 + 3.6).lift, 0, 1e-9);
    // More than two whole drifts are sampled. A lift above the headroom would carry the cloud out
    // of the top of the view.
    for (double t = 0.35; t < 8; t += 0.05) ASSERT_LE(floating.at(t).lift, DrawnBubbleView::headroom + 1e-9);
    floating.clock.advance(10);
    EXPECT_TRUE(floating.view.isAnimating()) << "drifting paints";

    DrawnHarness still(MotionLevel::full, DrawnBubbleView::Float::still);
    still.view.playShow();
    // Past the end of the text's fade at 0.5 s, the last thing that moves in a bubble that does
    // not float.
    still.clock.advance(0.6);
    EXPECT_FALSE(still.view.isAnimating()) << "resting: no frames at all";
}

TEST(DrawnBubbleView, HoverAndMovesHoldTheFloat) {
    DrawnHarness h;
    // Moved away from the screen's corner, so that the pointer at (0, 0) is off the bubble and
    // only window moves can hold the float.
    h.view.move(500, 500);
    h.view.playShow();
    h.clock.advance(1.25);  // floating since 0.35, lifted by now
    const QPoint away(0, 0);
    h.view.checkHover(away, QPoint(10, 10));
    EXPECT_FALSE(h.view.isHolding()) << "the first poll only records the origin";
    h.clock.advance(0.1);
    h.view.checkHover(away, QPoint(20, 10));
    EXPECT_TRUE(h.view.isHolding()) << "the window moved";
    const double lifted = h.at(h.clock.now()).lift;
    EXPECT_GT(lifted, 0);
    // The lift eases down from where it was when the hold began, so the words do not jump.
    EXPECT_NEAR(h.at(h.clock.now() + 0.2).lift, 0, 1e-9) << "settles back in 0.2 s";
    h.clock.advance(0.4);
    h.view.checkHover(away, QPoint(20, 10));
    EXPECT_TRUE(h.view.isHolding()) << "held until 0.5 s after the last move";
    EXPECT_FALSE(h.view.isAnimating()) << "settled: nothing to paint";
    // The move was seen at 1.35 s, so the hold lasts until 1.85 s: the poll at 1.75 s still finds
    // it, this one no longer does.
    h.clock.advance(0.1);
    h.view.checkHover(away, QPoint(20, 10));
    EXPECT_FALSE(h.view.isHolding());
    EXPECT_TRUE(h.view.isAnimating());

    // The point is taken in the view's own coordinates, below the headroom and inside the cloud,
    // then mapped to the screen as checkHover expects.
    const QPoint onCloud = h.view.mapToGlobal(QPoint(50, 30));
    h.clock.advance(0.1);
    h.view.checkHover(onCloud, QPoint(20, 10));
    EXPECT_TRUE(h.view.isHolding()) << "the pointer rests on the cloud";
}

// The poll asks the window system for the pointer only when the system's pointer count moved,
// and once more after, for where it came to rest; without a count it asks every time.
TEST(DrawnBubbleView, TheHoverPollAsksWhereThePointerIsOnlyAfterItMoved) {
    DrawnHarness h;
    h.view.move(500, 500);
    h.view.playShow();
    h.clock.advance(1.25);
    int asked = 0;
    QPoint pointer(0, 0);
    std::optional<quint32> events = 7;
    // The first function gives the pointer's place, the second the count of its events. Both read
    // the test's variables by reference, so changing those is enough to move the pointer.
    h.view.setPointerSource(
        [&] {
            ++asked;
            return pointer;
        },
        [&] { return events; });
    struct Poll {
        const char* rule;
        std::optional<quint32> events;
        int asked;  // in all, after this poll
    };
    const Poll polls[] = {
        {"the first poll asks", 7, 1},
        {"and the next, for where the pointer came to rest", 7, 2},
        {"a count that stands still: the last place holds", 7, 2},
        {"still", 7, 2},
        {"a move", 9, 3},
        {"the rest after it", 9, 4},
        {"still again", 9, 4},
        {"no count: every poll asks", std::nullopt, 5},
        {"still none", std::nullopt, 6},
    };
    for (const Poll& p : polls) {
        SCOPED_TRACE(p.rule);
        events = p.events;
        h.clock.advance(0.1);
        h.view.pollHover();
        EXPECT_EQ(asked, p.asked);
    }
    // The polls all found the pointer at (0, 0), off the bubble, and the window stayed put.
    EXPECT_FALSE(h.view.isHolding());
    // The pointer moved onto the cloud: the count tells, and the hover holds the float.
    pointer = h.view.mapToGlobal(QPoint(50, 30));
    events = 12;
    h.clock.advance(0.1);
    h.view.pollHover();
    EXPECT_TRUE(h.view.isHolding());
}

TEST(DrawnBubbleView, LeavePlaysTheDismissClipsThenCompletes) {
    DrawnHarness h;
    h.view.playShow();
    h.clock.advance(1);
    int completed = 0;
    // The leave starts at 1 s and the times below are counted from here, since frameAt wants clock
    // times.
    const double start = h.clock.now();
    h.view.playLeave([&] { ++completed; });
    EXPECT_FALSE(h.view.isInteractive());
    EXPECT_TRUE(h.view.inputRegion().isEmpty());
    EXPECT_DOUBLE_EQ(h.at(start).lift, 0) << "the float is dropped";
    EXPECT_NEAR(h.at(start + 0.075).contentOpacity, 0.5, 1e-9);
    // The dismiss clips wait until the text has faded out, which takes 0.15 s; until then the
    // cloud keeps its idle picture.
    EXPECT_EQ(h.at(start + 0.14).cloudClip, Clip::idle);
    EXPECT_EQ(h.at(start + 0.151).cloudClip, Clip::dismiss);
    EXPECT_EQ(h.at(start + 0.151).tailClip, Clip::tailOut);
    EXPECT_EQ(h.at(start + 0.151 + 1.0 / 24).cloudFrame, 1);
    const double leave = h.view.timeline().leaveDuration;
    // 0.15 s of fading and two pictures at 24 a second make about 0.233 s.
    EXPECT_NEAR(leave, 2.0 / 24 + 0.15, 1e-9);
    h.clock.advance(leave - 0.01);
    EXPECT_EQ(completed, 0);
    h.clock.advance(0.01);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(h.view.isAnimating());
}

TEST(DrawnBubbleView, CancellingALeaveFinishesIt) {
    for (MotionLevel motion : {MotionLevel::full, MotionLevel::reduced}) {
        SCOPED_TRACE(motion == MotionLevel::full ? "full motion" : "reduced motion");
        DrawnHarness h(motion);
        h.view.playShow();
        h.clock.advance(1);
        int completed = 0;
        h.view.playLeave([&] { ++completed; });
        h.view.cancelPending();
        // The callback runs inside cancelPending, before the clock moves again. An owner that
        // waits for it to close its panel would otherwise be left with the panel open.
        EXPECT_EQ(completed, 1) << "the owner closes its panel";
        h.clock.advance(2);
        EXPECT_EQ(completed, 1) << "and only once";
    }
}

TEST(DrawnBubbleView, CancellingTheShowDropsItsSteps) {
    DrawnHarness h;
    h.view.playShow();
    h.view.cancelPending();
    // Well past 0.35 s, when an uncancelled show would have begun to take clicks and float.
    h.clock.advance(2);
    EXPECT_FALSE(h.view.isInteractive());
    EXPECT_DOUBLE_EQ(h.at(h.clock.now()).lift, 0) << "never floats";
}

TEST(DrawnBubbleView, ClicksBelowTheCloudGoThrough) {
    DrawnHarness h;
    h.view.playShow();
    h.clock.advance(0.35);
    const QRegion region = h.view.inputRegion();
    // The cloud lies from 6 to 81 in the view, so 80 is on it and 82 is below it. Without links
    // the whole cloud takes clicks.
    EXPECT_TRUE(region.contains(QPoint(50, 6 + 74)));
    EXPECT_FALSE(region.contains(QPoint(50, 6 + 76))) << "the trail area";
    EXPECT_TRUE(region.contains(QPoint(50, 1))) << "the headroom the cloud floats into";
}

TEST(DrawnBubbleView, TheTrailIsAimedAndKeptInside) {
    DrawnHarness h;
    // The left edge is the aim less the tip's 15, kept between 0 and 100 - 64 = 36. The starting
    // aim gives 72 - 15 = 57, which is cut to 36.
    EXPECT_DOUBLE_EQ(h.view.tailLeft(), 100 - 64) << "aimed at 72 % until placed, kept inside";
    h.view.aimTrail(40);
    EXPECT_DOUBLE_EQ(h.view.tailLeft(), 40 - 15) << "the tip over the head";
    h.view.aimTrail(-40);
    EXPECT_DOUBLE_EQ(h.view.tailLeft(), 0);
    h.view.aimTrail(500);
    EXPECT_DOUBLE_EQ(h.view.tailLeft(), 100 - 64);
    DrawnHarness mirrored(MotionLevel::full, DrawnBubbleView::Float::floats, drawnTheme(),
                          DrawnBubbleView::TailSide::mirrored);
    // Mirroring moves the tip to 64 - 15 = 49 in the tail, so the starting aim gives 28 - 49 =
    // -21, which is raised to 0.
    EXPECT_DOUBLE_EQ(mirrored.view.tailLeft(), 0) << "28 % in: kept inside on the left";
    mirrored.view.aimTrail(60);
    EXPECT_DOUBLE_EQ(mirrored.view.tailLeft(), 60 - 49);
}

}  // namespace

namespace {

struct BubblePaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        // False passes the event on, so the view still paints while it is counted.
        return false;
    }
};

TEST(DrawnBubbleView, AFloatPaintsOnlyWhenItMovesAWholePixel) {
    DrawnHarness h;
    BubblePaintCounter counter;
    h.view.installEventFilter(&counter);
    h.view.show();
    h.view.playShow();
    h.clock.advance(1.0);  // grown in, floating
    // Lets the paints of showing and growing in happen now, before the count is set back to zero.
    QCoreApplication::processEvents();
    QElapsedTimer real;
    real.start();
    counter.paints = 0;
    // One second of ticks at the view's own rate, the clock following along.
    while (real.elapsed() < 1000) {
        // Both clocks must move: the view's timer fires in real time, but the lift it draws is
        // worked out from the fake one.
        h.clock.advance(1.0 / 30);
        QTest::qWait(33);
    }
    // The drift rises 6 points in 1.8 s: a handful of pixel steps, not thirty frames.
    EXPECT_GT(counter.paints, 0) << "it still floats";
    EXPECT_LE(counter.paints, 8);
}

TEST(DrawnBubbleView, ADriftWaitsForItsNextPixelAndAnythingElseTicks) {
    DrawnHarness h;
    h.view.playShow();
    EXPECT_DOUBLE_EQ(h.view.secondsToNextChange(), DrawnBubbleView::frameInterval) << "growing in";
    h.clock.advance(0.4);
    EXPECT_DOUBLE_EQ(h.view.secondsToNextChange(), DrawnBubbleView::frameInterval)
        << "floating, but the text still fades in until 0.5 s";
    h.clock.advance(0.6);
    // Wherever the drift is, the wait ends on the first tick that shows another pixel.
    for (int step = 0; step < 40; ++step, h.clock.advance(0.09)) {
        const double t = h.clock.now();
        const double wait = h.view.secondsToNextChange();
        // Waits are counted in ticks and never shorter than one; the small allowance is for
        // rounding.
        ASSERT_GE(wait, DrawnBubbleView::frameInterval - 1e-9);
        ASSERT_LE(wait, 0.5 + DrawnBubbleView::frameInterval);
        const double shown = std::round(h.at(t).lift);
        // A wait may be cut off at about half a second near the top or bottom of the drift, where
        // the lift barely changes. Such a wait can end on the same pixel, so only shorter ones
        // must show a new one.
        if (wait < 0.5) {
            EXPECT_NE(std::round(h.at(t + wait).lift), shown) << "at " << t;
        }
        // Checks the ticks before the wait's end. The small allowance keeps the last tick itself,
        // off by rounding, from being taken for a skipped one.
        for (double skipped = DrawnBubbleView::frameInterval; skipped < wait - 1e-9;
             skipped += DrawnBubbleView::frameInterval)
            EXPECT_EQ(std::round(h.at(t + skipped).lift), shown) << "a skipped tick would have moved, at " << t;
    }
    // The first call only records the window's place; the second, with another place, counts as a
    // move.
    h.view.checkHover(QPoint(), QPoint(10, 10));
    h.clock.advance(0.1);
    h.view.checkHover(QPoint(), QPoint(20, 10));
    ASSERT_TRUE(h.view.isHolding()) << "the window moved";
    EXPECT_DOUBLE_EQ(h.view.secondsToNextChange(), DrawnBubbleView::frameInterval) << "settling ticks";
}

}  // namespace

namespace {

// A floating bubble whose text carries the links "Skip" and "Doing it", each counting its
// clicks.
struct LinkHarness {
    // The text is made before the view that takes it, as the members' order demands, and the
    // harness never deletes it. The callbacks and the clock function capture this, so a harness
    // must stay where it was built.
    LinkHarness()
        : words(new DrawnBubbleText(QStringLiteral("Stand up"), 1, false,
                                    {{QStringLiteral("Skip"), QStringLiteral("Skips"), [this] { ++skips; }, false},
                                     {QStringLiteral("Doing it"), QStringLiteral("Done"), [this] { ++dones; }, true}},
                                    std::nullopt, 80)),
          view(drawnTheme(), kDrawnFit, MotionLevel::full, DrawnBubbleView::Float::floats, BubbleTrail::aimed,
               DrawnBubbleView::TailSide::asDrawn, words, nullptr, [this] { return clock.now(); }, clock.delay()) {}

    // A word's box where the view places it at rest, in the view's coordinates.
    QRectF word(size_t i) const {
        // Adds up the link's place in its row, the row's in the text and the text's in the view.
        // This holds only while the row is a direct child of the text. The text's place changes as
        // frames are drawn, so the box is at rest only when the text is.
        QAbstractButton* link = words->linkButtons()[i];
        return QRectF(link->geometry().translated(link->parentWidget()->pos() + words->pos()));
    }
    // The events go to the view and not to the link's button, so it is the view that has to find
    // the link under the point.
    void press(QPoint at) { QTest::mousePress(&view, Qt::LeftButton, {}, at); }
    void release(QPoint at) { QTest::mouseRelease(&view, Qt::LeftButton, {}, at); }

    FakeBubbleDelay clock;
    int skips = 0, dones = 0;
    DrawnBubbleText* words;
    DrawnBubbleView view;
};

// Each link's area holds its word and 4 points above and below, 6 more above for the float,
// and reaches to short of half way to the next word: the bullet between belongs to neither.
// The window takes clicks on these areas only.
TEST(DrawnBubbleView, LinkAreasHoldTheirWordsWithAMarginAndLeaveTheBulletFree) {
    LinkHarness h;
    h.view.playShow();
    EXPECT_TRUE(h.view.inputRegion().isEmpty()) << "not before the text is in";
    h.clock.advance(0.35);
    const std::vector<QRectF> areas = h.view.linkAreas();
    ASSERT_EQ(areas.size(), 2u);
    const QRectF skip = h.word(0), done = h.word(1);
    // If one word ends at 30 and the next starts at 40, the middle is 35: the areas stop at 34 and
    // start at 36, and the 2 points between stay free.
    const double middle = (skip.right() + done.left()) / 2;
    struct Case {
        const char* rule;
        bool holds;
    };
    const Case cases[] = {
        {"the first word, 4 points above and below and the float's 6 above",
         areas[0].contains(skip.adjusted(0, -10, 0, 4))},
        {"the second word the same", areas[1].contains(done.adjusted(0, -10, 0, 4))},
        {"the first reaches to a point short of half way", std::abs(areas[0].right() - (middle - 1)) < 1e-9},
        {"the second starts a point past half way", std::abs(areas[1].left() - (middle + 1)) < 1e-9},
        {"the rows' ends reach 8 points out",
         areas[0].left() == skip.left() - 8 && areas[1].right() == done.right() + 8},
        {"the window takes clicks on the areas",
         h.view.inputRegion().contains(skip.center().toPoint()) && h.view.inputRegion().contains(done.center().toPoint())},
        {"and not on the bullet between them", !h.view.inputRegion().contains(QPoint(int(middle), int(skip.center().y())))},
        {"nor on the cloud around them", !h.view.inputRegion().contains(QPoint(50, 8))},
    };
    for (const Case& c : cases) EXPECT_TRUE(c.holds) << c.rule;
}

// A press answers when it is let go on the same link's area, wherever the float carried the
// words meanwhile; anywhere else, or once the bubble no longer takes clicks, it does nothing.
TEST(DrawnBubbleView, APressAnswersWhenLetGoOnTheSameLink) {
    struct Case {
        const char* rule;
        double pressAt;  // seconds after the show
        std::function<QPoint(const LinkHarness&)> press;
        std::function<QPoint(const LinkHarness&)> release;
        bool leaveBetween;
        int skips;
    };
    // Eight points above the word is within the 10 its area reaches up, so the point belongs to
    // the link both while the word is lifted and after it has settled.
    const auto skipTop = [](const LinkHarness& h) { return QPoint(int(h.word(0).center().x()), int(h.word(0).top()) - 8); };
    const auto skipCentre = [](const LinkHarness& h) { return h.word(0).center().toPoint(); };
    const auto doneCentre = [](const LinkHarness& h) { return h.word(1).center().toPoint(); };
    const auto farAway = [](const LinkHarness&) { return QPoint(2, 2); };
    const Case cases[] = {
        {"pressed and let go where the lifted word was, the float settling in between", 1.3, skipTop, skipTop, false, 1},
        {"pressed and let go on the word at rest", 0.6, skipCentre, skipCentre, false, 1},
        {"let go on another link", 1.3, skipCentre, doneCentre, false, 0},
        {"let go off every link", 1.3, skipCentre, farAway, false, 0},
        {"the leave begins before it is let go", 1.3, skipCentre, skipCentre, true, 0},
        {"pressed while the bubble grows in", 0.2, skipCentre, skipCentre, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        LinkHarness h;
        h.view.show();
        h.view.playShow();
        h.clock.advance(c.pressAt);
        // In the case pressed at 0.2 s the release comes at 0.55 s, when clicks are taken again.
        // No click may result, because the press itself came too early.
        h.press(c.press(h));
        // The pointer came to rest on the bubble: the float holds and settles back.
        h.view.checkHover(h.view.mapToGlobal(c.press(h)), h.view.window()->geometry().topLeft());
        h.clock.advance(0.1);
        // The window's place is the same in both calls, so it is the pointer on the cloud that
        // holds the float, not a move.
        h.view.checkHover(h.view.mapToGlobal(c.press(h)), h.view.window()->geometry().topLeft());
        h.clock.advance(0.25);
        // The words move with the view's next frame, which its own timer draws: they are let
        // go of where they sit once settled, however long a busy machine takes to draw it.
        const auto settled = [&] {
            // The view's area and the text's own area differ by where the text should sit. Their
            // bottoms are compared because the tops differ by the float's extra 6 points too.
            const QRectF area = h.view.linkAreas().at(0);
            const QRectF own = h.words->linkAreas().at(0);
            return h.words->pos().y() == qRound(area.bottom() - own.bottom());
        };
        EXPECT_TRUE(QTest::qWaitFor(settled, 10000)) << "the float settles back while the pointer rests";
        // The release below then falls on a bubble that no longer takes clicks, so the press made
        // before must be forgotten.
        if (c.leaveBetween) h.view.playLeave([] {});
        h.release(c.release(h));
        EXPECT_EQ(h.skips, c.skips);
        // Letting go on the second link must not click that one either.
        EXPECT_EQ(h.dones, 0);
    }
}

// The pixels the window shows where nothing blends: the pictures' drawn pixels at their places,
// lifted with the float and following the trail; the clear corners stay out.
TEST(DrawnBubbleView, TheDrawnRegionFollowsTheFloatAndTheTrail) {
    DrawnBubbleTheme theme = drawnTheme();
    QImage cloud = theme.imagesByName.at(QStringLiteral("idle_0"));
    {
        QPainter painter(&cloud);
        // Drawing a transparent colour the usual way would leave the white pixels as they are; the
        // Clear mode wipes them. The 20 pixels are 10 points in the view.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillRect(0, 0, 20, 20, Qt::transparent);
    }
    // The painting went into a copy, so the picture has to be put back into the theme.
    theme.imagesByName[QStringLiteral("idle_0")] = cloud;
    DrawnHarness h(MotionLevel::full, DrawnBubbleView::Float::floats, theme);
    int changes = 0;
    QObject::connect(&h.view, &DrawnBubbleView::drawnRegionChanged, [&] { ++changes; });
    h.view.show();
    h.view.playShow();
    h.clock.advance(0.6);
    // The region belongs to the frame last drawn, and advancing the fake clock draws nothing by
    // itself; the real wait lets the view's timer do it.
    QTest::qWait(50);
    const QRegion rest = h.view.drawnRegion();
    // The cloud's 100 x 75 points sit below the 6 point headroom; its top-left 10 points are clear.
    EXPECT_TRUE(rest.contains(QPoint(50, 6 + 30)));
    EXPECT_FALSE(rest.contains(QPoint(4, 6 + 4))) << "a clear corner";
    EXPECT_FALSE(rest.contains(QPoint(50, 2))) << "the headroom, unlifted";

    h.clock.advance(1.55);  // near the top of the float
    QTest::qWait(600);      // a drift's frame may wait up to half a second
    const double lift = std::round(h.at(h.clock.now()).lift);
    ASSERT_GT(lift, 3);
    // The clock stands at 2.15 s, the top of the drift. A lift of 6 brings the cloud's top edge to
    // 0, so the point tested is at 1.
    EXPECT_TRUE(h.view.drawnRegion().contains(QPoint(50, int(6 - lift) + 1))) << "lifted into the headroom";
    EXPECT_GT(changes, 0);

    const int before = changes;
    // An aim of 10 puts the tail's left edge at 10 - 15, raised to 0, where it was at 36 before.
    // The signal comes within the call, without waiting for a frame.
    h.view.aimTrail(10);
    EXPECT_GT(changes, before) << "the trail moved";
    // Near the bottom left only the tail can cover this point: 133 - 2 - 6 = 125, just above the
    // lifted tail's end at 126.2.
    EXPECT_TRUE(h.view.drawnRegion().contains(QPoint(1, int(h.view.height()) - 2 - int(lift))));
}

}  // namespace
