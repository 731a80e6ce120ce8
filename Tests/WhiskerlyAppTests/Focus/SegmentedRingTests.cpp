/*
 * Checks how a focus cycle is drawn as a ring and as a bar, and the colours and shares of its
 * segments. The geometry tests need no widget: they pass one shared cycle of four segments to
 * static functions and compare the numbers. The widget tests show a ring in a window whose reduce
 * motion setting is fixed beforehand. The longest one changes a ring already on screen and
 * compares its pixels with a newly made ring.
 */
#include "Focus/SegmentedRing.h"

#include "AppTestSupport.h"
#include "Focus/FocusCycleColors.h"
#include "Focus/SegmentedCycleBar.h"
#include "Theme/Reveal.h"
#include "Theme/ThemeEnvironment.h"

#include <QApplication>
#include <QPaintEvent>
#include <gtest/gtest.h>

using namespace whiskerly;
using Kind = FocusCycle::Kind;
using Segment = FocusCycle::Segment;

namespace {

// The third value is the fill, from 0 to 1. One full, one half full and two empty segments let a
// single cycle cover each case; the minutes add up to 70.
const std::vector<Segment> cycle{{Kind::focus, 25, 1, false},
                                 {Kind::shortBreak, 5, 0.5, true},
                                 {Kind::focus, 25, 0, false},
                                 {Kind::longBreak, 15, 0, false}};

TEST(SegmentedRing, ArcsTracksAndFills) {
    // Arcs come in the order of the segments, each track followed by its fill if it has one: 0 and
    // 1 are the first focus segment, 2 and 3 the highlighted break at index 1, 4 and 5 the two
    // empty segments.
    const auto arcs = SegmentedRing::arcs(cycle, 1, QSizeF(200, 200), 12, 1);
    // Four tracks and two fills (the empty segments draw only their track).
    ASSERT_EQ(arcs.size(), 6u);
    EXPECT_EQ(arcs[0].opacity, SegmentedRing::trackOpacity);
    // A full fill covers the whole track.
    EXPECT_EQ(arcs[1].opacity, 1);
    EXPECT_DOUBLE_EQ(arcs[1].from, arcs[0].from);
    EXPECT_DOUBLE_EQ(arcs[1].to, arcs[0].to);
    // The highlighted break's track is stronger; its fill reaches half way.
    EXPECT_EQ(arcs[2].opacity, SegmentedRing::highlightOpacity);
    EXPECT_NEAR(arcs[3].to - arcs[3].from, (arcs[2].to - arcs[2].from) / 2, 1e-12);
    EXPECT_EQ(arcs[4].opacity, SegmentedRing::trackOpacity);
    EXPECT_EQ(arcs[5].opacity, SegmentedRing::trackOpacity);
    EXPECT_EQ(arcs[5].kind, Kind::longBreak);
}

// With four segments the valid indexes are 0 to 3, so 4 and -1 count as no highlight. The
// opacities are written out as numbers here, so a change to the ring's constants shows up.
TEST(SegmentedRing, HighlightOnlyInRange) {
    struct Case {
        const char* rule;
        std::optional<int> highlight;
        int index;
        double opacity;
    } cases[] = {
        {"the highlighted one", 2, 2, 0.55}, {"another", 2, 1, 0.2},   {"none", std::nullopt, 0, 0.2},
        {"past the end", 4, 3, 0.2},          {"negative", -1, 0, 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(SegmentedRing::trackOpacityFor(c.index, c.highlight, 4), c.opacity);
    }
}

// The last argument is the reveal factor. At 0 each arc ends where it starts; a cycle without
// segments gives no arcs even at 1.
TEST(SegmentedRing, RevealScalesEveryLengthFromZero) {
    const auto hidden = SegmentedRing::arcs(cycle, 1, QSizeF(200, 200), 12, 0);
    for (const auto& arc : hidden) EXPECT_EQ(arc.from, arc.to);
    EXPECT_TRUE(SegmentedRing::arcs({}, 0, QSizeF(200, 200), 12, 1).empty());
}

TEST(SegmentedRing, ReduceMotionShowsItCompleteAtOnce) {
    QWidget window;
    ThemeEnvironment::set(&window, ThemeEnvironment::reduceMotion, true);
    // The window is the parent and deletes the ring, so the bare pointer is enough.
    auto* ring = new SegmentedRing(12, &window);
    window.show();
    // Read straight after show(), with no events processed in between: a factor of 1 already means
    // that no animation was needed, while the second ring is still on its way.
    EXPECT_EQ(ring->reveal()->factor(), 1);
    QWidget moving;
    ThemeEnvironment::set(&moving, ThemeEnvironment::reduceMotion, false);
    auto* growing = new SegmentedRing(12, &moving);
    moving.show();
    EXPECT_LT(growing->reveal()->factor(), 1);
}

// Records the region each paint of the ring covers.
class RingPaints final : public QObject {
public:
    explicit RingPaints(QWidget* ring) { ring->installEventFilter(this); }
    // Adds up the regions of all paints since the recorder was made.
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        // Lets the event go on to the ring; returning true would keep it from painting.
        return false;
    }
};

TEST(SegmentedRing, AMovedFillEndRedrawsAroundItTheSamePixelsAsAWholeRing) {
    // Takes the shared cycle and replaces the fills of its first two segments; the other two stay
    // empty.
    auto withFill = [](double first, double second) {
        std::vector<Segment> segments = cycle;
        segments[0].fill = first;
        segments[1].fill = second;
        return segments;
    };
    struct Case {
        const char* rule;
        std::vector<Segment> from, to;
        // Whether a small box is enough. Moving one fill from 0.4 to 0.41 is such a case; going
        // from 0.05 to 0.95, or a second segment starting to fill, redraws the whole ring.
        bool partial;
    };
    const Case cases[] = {
        {"a pixel along the running segment", withFill(0.4, 0), withFill(0.41, 0), true},
        {"backwards, as after a clock set back", withFill(0.41, 0), withFill(0.4, 0), true},
        {"a long way round", withFill(0.05, 0), withFill(0.95, 0), false},
        {"the next segment starts filling", withFill(1, 0), withFill(1, 0.02), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        QWidget window;
        window.setStyleSheet(QStringLiteral("background: white"));
        // Shows the ring complete at once. A reveal still running would cause paints of its own
        // and spoil both the count and the pixels.
        ThemeEnvironment::set(&window, ThemeEnvironment::reduceMotion, true);
        auto* ring = new SegmentedRing(12, &window);
        ring->setGeometry(0, 0, 200, 200);
        ring->setSegments(c.from, 0);
        window.resize(200, 200);
        window.show();
        QApplication::processEvents();
        (void)window.grab();
        // Made only after the first paint is over, so it records just what the new segments cause.
        RingPaints paints(ring);
        ring->setSegments(c.to, 0);
        QApplication::processEvents();
        // Copied before the grab below, which renders the window and can add further paints to the
        // record.
        const QRegion redrawn = paints.painted;
        const QRect around = redrawn.boundingRect();
        EXPECT_EQ(ring->partialRedraws(), c.partial ? 1 : 0);
        EXPECT_FALSE(around.isEmpty());
        if (c.partial) {
            // At most 1600 of the ring's 40000 pixels.
            EXPECT_LE(around.width() * around.height(), 40 * 40) << "a small box around the end";
        } else {
            EXPECT_EQ(around, ring->rect());
        }
        const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_ARGB32);

        // The reference picture: a window with the same style, size and settings, whose ring gets
        // the final segments from the start. A difference in this set-up would show as a
        // difference in pixels.
        QWidget fresh;
        fresh.setStyleSheet(QStringLiteral("background: white"));
        ThemeEnvironment::set(&fresh, ThemeEnvironment::reduceMotion, true);
        auto* whole = new SegmentedRing(12, &fresh);
        whole->setGeometry(0, 0, 200, 200);
        whole->setSegments(c.to, 0);
        fresh.resize(200, 200);
        fresh.show();
        QApplication::processEvents();
        const QImage expected = fresh.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // The loop reads both pictures at the same coordinates, so it must not run if their sizes
        // differ.
        ASSERT_EQ(shown.size(), expected.size());
        // Inside the redrawn box the very pixels of a fresh ring. Outside it the arc drawn before
        // stays: Qt approximates an arc by curves that depend on its length, so its edge pixels
        // may differ from a fresh one's by a little antialiasing, never by a missing or stale end.
        int inside = 0, worstOutside = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb a = shown.pixel(x, y), b = expected.pixel(x, y);
                // The largest difference in any one channel, from 0 to 255.
                const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                        std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
                // The region is in the ring's coordinates and the pixel in the window's; they
                // agree because the ring sits at 0, 0.
                if (redrawn.contains(QPoint(x, y)))
                    inside += d != 0;
                else
                    worstOutside = std::max(worstOutside, d);
            }
        EXPECT_EQ(inside, 0);
        EXPECT_LE(worstOutside, 24);
    }
}

// Of the width of 206, three gaps of 2 take 6, which leaves 200 for the four segments. In the last
// check the width of 4 is less than the gaps alone need, so nothing is left to share out.
TEST(SegmentedCycleBar, LayoutKeepsTheMinimumAndTheSpacing) {
    const auto items = SegmentedCycleBar::layout(cycle, 206, 8, 1);
    ASSERT_EQ(items.size(), 4u);
    double total = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        // The small allowance is for rounding in the widths.
        EXPECT_GE(items[i].width + 1e-9, 8);
        if (i > 0) {
            EXPECT_NEAR(items[i].x, items[i - 1].x + items[i - 1].width + SegmentedCycleBar::spacing, 1e-9);
        }
        total += items[i].width;
    }
    EXPECT_NEAR(total, 200, 1e-9);
    EXPECT_DOUBLE_EQ(items[0].fillWidth, items[0].width);
    EXPECT_DOUBLE_EQ(items[1].fillWidth, items[1].width / 2);
    EXPECT_EQ(items[2].fillWidth, 0);
    EXPECT_TRUE(SegmentedCycleBar::layout({}, 200, 8, 1).empty());
    // No room: every width is 0, never negative.
    for (const auto& item : SegmentedCycleBar::layout(cycle, 4, 8, 1)) EXPECT_EQ(item.width, 0);
}

TEST(FocusCycleColors, KindsAndShares) {
    EXPECT_EQ(FocusCycleColors::color(Kind::focus), Theme::accent);
    // The extra parentheses keep the macro from splitting the braced value at its commas.
    EXPECT_EQ(FocusCycleColors::color(Kind::shortBreak), (ThemeColor{0x37A872, 1, 0x2E9E68, 1}));
    EXPECT_EQ(FocusCycleColors::color(Kind::longBreak).resolve(ThemeAppearanceMode::dark), QColor(26, 106, 69));
    EXPECT_EQ(FocusCycleColors::color(Kind::longBreak).resolve(ThemeAppearanceMode::light), QColor(23, 107, 69));
    const auto shares = FocusCycleColors::shares(cycle, 0.1);
    // The fills play no part: the shares equal those worked out from the minutes alone.
    EXPECT_EQ(shares, FocusCycle::shares({25, 5, 25, 15}, 0.1));
}

}  // namespace
