/*
 * Checks how ScreenGeometry turns raw screen readings into points whose y grows upwards from the
 * bottom edge of the first usable screen. Each test puts readings into a FakeScreenGeometry,
 * through `current` or setReadings(), and compares the frames, ids, conversions and lookups that
 * come out. The tables name the rule behind each row, and SCOPED_TRACE prints it when a row fails.
 * Expected numbers follow from one flip, y = primary bottom − Qt y, with root pixels first scaled
 * about their screen's corner.
 */
#include "Platform/ScreenGeometry.h"

#include "AppTestSupport.h"
#include "Platform/FakeScreenGeometry.h"

#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// A 1920 × 1080 primary right of a 1280 × 1024 monitor, both top-aligned; a 40-pixel panel
// along the primary's bottom.
std::vector<ScreenReading> primaryOnTheRight() {
    // Each reading holds the name, the whole geometry, the work area and the scale. The primary
    // comes first in the list, although it isn't the leftmost.
    return {{QStringLiteral("DP-1"), QRect(1280, 0, 1920, 1080), QRect(1280, 0, 1920, 1040), 1},
            {QStringLiteral("HDMI-1"), QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 1024), 1}};
}

// A 1920 × 1080 primary at scale 1, and right of it a 3840 × 2160-pixel monitor at scale 2.
std::vector<ScreenReading> scaledSecondScreen() {
    // The geometry is in Qt's units, so 3840 × 2160 pixels at scale 2 read as 1920 × 1080. The
    // work area leaves 30 units free at the bottom.
    return {{QStringLiteral("DP-1"), QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080), 1},
            {QStringLiteral("DP-2"), QRect(1920, 0, 1920, 1080), QRect(1920, 0, 1920, 1050), 2}};
}

TEST(ScreenGeometry, APrimaryAwayFromTheOriginIsTheBottomLeftOfThePoints) {
    FakeScreenGeometry geometry;
    geometry.current = primaryOnTheRight();
    const auto screens = geometry.screens();
    ASSERT_EQ(screens.size(), 2u);

    EXPECT_EQ(screens[0].id, QStringLiteral("screen-DP-1"));
    EXPECT_EQ(screens[0].frame, Rect(1280, 0, 1920, 1080)) << "x is kept, the bottom edge is y = 0";
    EXPECT_EQ(screens[0].visibleFrame, Rect(1280, 40, 1920, 1040)) << "the panel's height is the visible minY";
    EXPECT_EQ(screens[1].id, QStringLiteral("screen-HDMI-1"));
    // The monitor ends at Qt y 1024, and 1080 − 1024 = 56: being shorter than the primary, it
    // floats above y = 0.
    EXPECT_EQ(screens[1].frame, Rect(0, 56, 1280, 1024));
    EXPECT_EQ(screens[1].visibleFrame, screens[1].frame);

    EXPECT_EQ(geometry.primaryScreen()->id, QStringLiteral("screen-DP-1"));
    // The flip alone: 1080 − 1000 = 80, with x unchanged.
    EXPECT_EQ(geometry.fromQt(QPointF(1300, 1000)), (Point{1300, 80}));
    EXPECT_EQ(geometry.toQt(Rect(0, 56, 1280, 1024)), QRectF(0, 0, 1280, 1024));
}

TEST(ScreenGeometry, RootPixelsScaleByTheScreenThatHoldsThem) {
    FakeScreenGeometry geometry;
    geometry.current = scaledSecondScreen();
    ASSERT_EQ(geometry.screens().size(), 2u);
    EXPECT_EQ(geometry.screens()[1].scale, 2);
    EXPECT_EQ(geometry.screens()[1].frame, Rect(1920, 0, 1920, 1080));
    EXPECT_EQ(geometry.screens()[1].visibleFrame, Rect(1920, 30, 1920, 1050));

    struct Case {
        const char* rule;
        QPointF pixel;
        Point points;
    };
    // The third row traced: pixel (2320, 200) lies 400 right of and 200 below the corner (1920,
    // 0). Halved, that is 200 and 100, so x = 1920 + 200 and y = 1080 − 100 = 980. In the last row
    // the primary is nearest, at scale 1, and 1080 − 1500 = −420.
    const Case cases[] = {
        {"on the primary, one pixel is one point", {500, 100}, {500, 980}},
        {"the scaled screen's top left is where Qt puts it", {1920, 0}, {1920, 1080}},
        {"scaled about that corner, not the desktop's", {1920 + 400, 200}, {1920 + 200, 980}},
        {"the scaled screen's last pixel row", {5759, 2159}, {1920 + 1919.5, 0.5}},
        {"off every screen: by the nearest one", {100, 1500}, {100, -420}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto p = geometry.pointFromRootPixels(c.pixel.x(), c.pixel.y());
        // An assertion here ends the whole test, not just this row, because the lines below
        // dereference the result.
        ASSERT_TRUE(p);
        EXPECT_DOUBLE_EQ(p->x, c.points.x);
        EXPECT_DOUBLE_EQ(p->y, c.points.y);
    }

    // A 60-pixel bottom strut across the scaled screen is a 30-point strip on its floor.
    const auto strut = geometry.rectFromRootPixels(1920, 2160 - 60, 3840, 60);
    ASSERT_TRUE(strut);
    // Pixel y 2100 is 1050 units down, so the strip's top is at 1080 − 1050 = 30 and its bottom at
    // 0.
    EXPECT_EQ(*strut, Rect(1920, 0, 1920, 30));
    EXPECT_EQ(strut->maxY(), geometry.screens()[1].visibleFrame.minY());
    // A window straddling both screens scales by the one holding most of it.
    EXPECT_EQ(geometry.rectFromRootPixels(1900, 0, 420, 100), Rect(1910, 1030, 210, 50));
}

TEST(ScreenGeometry, IdsFollowTheMonitorAcrossAReplug) {
    FakeScreenGeometry geometry;
    geometry.current = primaryOnTheRight();
    const QString hdmi = QStringLiteral("screen-HDMI-1");
    EXPECT_EQ(geometry.screen(hdmi)->frame, Rect(0, 56, 1280, 1024));

    // DP-1 unplugged: HDMI-1 is now the first screen and the primary, under the same id.
    geometry.setReadings({{QStringLiteral("HDMI-1"), QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 1024), 1}});
    ASSERT_EQ(geometry.screens().size(), 1u);
    EXPECT_EQ(geometry.screens()[0].id, hdmi);
    // The same monitor moves from y 56 to 0, because its own bottom edge is now the zero line.
    // Only the id is stable across a replug, not the frame.
    EXPECT_EQ(geometry.screen(hdmi)->frame, Rect(0, 0, 1280, 1024));
    EXPECT_FALSE(geometry.screen(QStringLiteral("screen-DP-1")));

    // Plugged back in, second in the list this time: each keeps its own id.
    auto back = primaryOnTheRight();
    std::swap(back[0], back[1]);
    geometry.setReadings(back);
    ASSERT_EQ(geometry.screens().size(), 2u);
    EXPECT_EQ(geometry.screens()[0].id, hdmi);
    EXPECT_EQ(geometry.screens()[1].id, QStringLiteral("screen-DP-1"));
    // The Qt geometry is compared because it doesn't depend on which screen is primary; with
    // HDMI-1 first, the point frame starts at 1024 − 1080 = −56.
    EXPECT_EQ(geometry.screen(QStringLiteral("screen-DP-1"))->qtGeometry, QRect(1280, 0, 1920, 1080));

    // A screen without a name still gets a usable, fixed id.
    geometry.setReadings({{QString(), QRect(0, 0, 800, 600), QRect(0, 0, 800, 600), 1}});
    EXPECT_EQ(geometry.screens()[0].id, QStringLiteral("screen-unknown"));
}

TEST(ScreenGeometry, ChangesCoalesceIntoOneSignalPerTurn) {
    FakeScreenGeometry geometry;
    geometry.current = primaryOnTheRight();
    ASSERT_EQ(geometry.screens().size(), 2u);
    QSignalSpy changed(&geometry, &ScreenGeometry::changed);

    // A monitor going away reports its geometry, its work area and the primary.
    geometry.current.pop_back();
    geometry.reportChange();
    geometry.reportChange();
    geometry.reportChange();
    EXPECT_EQ(geometry.screens().size(), 1u) << "read afresh at once, before the signal";
    EXPECT_EQ(changed.count(), 0) << "the signal waits for the loop";
    spin(50);
    EXPECT_EQ(changed.count(), 1);

    // The readings are the same as at the last signal; a report alone is enough to send another.
    geometry.reportChange();
    spin(50);
    EXPECT_EQ(changed.count(), 2) << "a later turn signals again";
}

TEST(ScreenGeometry, UnusableReadingsAreLeftOutOrMended) {
    FakeScreenGeometry geometry;
    // The unusable first entry must not become the primary. DP-1 then sets the zero line at its
    // bottom edge, 200 + 1080 = 1280, and the other screens are measured from there.
    geometry.current = {
        {QStringLiteral("zero-width"), QRect(0, 0, 0, 1080), QRect(), 1},
        {QStringLiteral("DP-1"), QRect(100, 200, 1920, 1080), QRect(), 0},
        {QStringLiteral("zero-height"), QRect(2020, 0, 1920, 0), QRect(), 1},
        {QStringLiteral("not-a-number"), QRect(2020, 0, 800, 600), QRect(5000, 0, 10, 10), NAN},
        {QStringLiteral("negative"), QRect(-800, 0, 800, 600), QRect(-800, 0, 800, 560), -2},
        {QStringLiteral("infinite"), QRect(2820, 0, 800, 600), QRect(2820, 0, 800, 600), INFINITY},
    };
    const auto screens = geometry.screens();
    ASSERT_EQ(screens.size(), 4u) << "zero-size screens are skipped";
    EXPECT_EQ(screens[0].id, QStringLiteral("screen-DP-1")) << "the first usable screen is the primary";
    EXPECT_EQ(screens[0].frame, Rect(100, 0, 1920, 1080));
    EXPECT_EQ(screens[0].visibleFrame, screens[0].frame) << "no work area: the whole screen";
    EXPECT_EQ(screens[1].visibleFrame, screens[1].frame) << "a work area beside the screen: the whole screen";
    // The work area ends at Qt y 560, and 1280 − 560 = 720.
    EXPECT_EQ(screens[2].visibleFrame, Rect(-800, 720, 800, 560));
    for (const ScreenInfo& s : screens) {
        SCOPED_TRACE(s.id.toStdString());
        EXPECT_EQ(s.scale, 1) << "a ratio that is not positive and finite counts as 1";
        EXPECT_TRUE(std::isfinite(s.frame.minY()) && std::isfinite(s.visibleFrame.maxY()));
    }
    // The pixel lies on the "not-a-number" screen, which covers x 2020 to 2820; 1280 − 300 = 980.
    const auto p = geometry.pointFromRootPixels(2420, 300);
    ASSERT_TRUE(p);
    EXPECT_EQ(*p, (Point{2420, 980})) << "a mended ratio maps like 1";

    // Coordinates that are not finite, or a negative width, give no value instead of a wrong
    // place.
    EXPECT_FALSE(geometry.pointFromRootPixels(NAN, 0));
    EXPECT_FALSE(geometry.pointFromRootPixels(0, INFINITY));
    EXPECT_FALSE(geometry.rectFromRootPixels(0, 0, NAN, 10));
    EXPECT_FALSE(geometry.rectFromRootPixels(0, 0, -5, 10));
    EXPECT_FALSE(geometry.screenFor(Rect(NAN, 0, 10, 10)));

    // With no screens there is no zero line to measure from, so the lookups and conversions come
    // back empty.
    geometry.setReadings({});
    EXPECT_TRUE(geometry.screens().empty());
    EXPECT_FALSE(geometry.primaryScreen());
    EXPECT_FALSE(geometry.pointFromRootPixels(10, 10));
    EXPECT_FALSE(geometry.rectFromRootPixels(10, 10, 5, 5));
    EXPECT_FALSE(geometry.screenFor(Rect(0, 0, 100, 100)));
}

TEST(ScreenGeometry, AFrameBelongsToTheScreenItOverlapsMost) {
    FakeScreenGeometry geometry;
    geometry.current = primaryOnTheRight();  // HDMI-1 covers x 0..1280, DP-1 x 1280..3200
    struct Case {
        const char* rule;
        Rect frame;
        const char* id;  // none when null
    };
    // The overlap decides: a frame from x 1200 to 1340 has 80 points on the left monitor and 60 on
    // the primary. From 1210 it has 70 on each, and the tie goes to DP-1, first in the list. The
    // fourth frame ends at x 1280 and y 40, just short of both screens, since the left monitor
    // starts at y 56.
    const Case cases[] = {
        {"wholly on the primary", {1500, 0, 140, 140}, "screen-DP-1"},
        {"mostly on the left monitor", {1200, 100, 140, 140}, "screen-HDMI-1"},
        {"split evenly: the first screen", {1210, 100, 140, 140}, "screen-DP-1"},
        {"below the left monitor, beside the primary's corner", {1140, 0, 140, 40}, nullptr},
        {"touching an edge only", {3200, 100, 140, 140}, nullptr},
        {"on no screen", {5000, 5000, 140, 140}, nullptr},
        {"no size", {1500, 100, 0, 0}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto screen = geometry.screenFor(c.frame);
        // A null id marks a row where no screen may be found.
        if (!c.id) {
            EXPECT_FALSE(screen);
            continue;
        }
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->id, QString::fromLatin1(c.id));
    }
}

TEST(ScreenGeometry, ContainmentLeavesOutTheMaximumEdges) {
    FakeScreenGeometry geometry;
    geometry.current = primaryOnTheRight();
    struct Case {
        const char* rule;
        Point point;
        const char* id;
    };
    // Minimum edges count as inside and maximum edges as outside, so DP-1 holds x from 1280 up to
    // but not including 3200. That gives the shared edge x = 1280 to exactly one screen. NaN fails
    // every such comparison and so lies on none.
    const Case cases[] = {
        {"the primary's bottom-left corner", {1280, 0}, "screen-DP-1"},
        {"its right edge is outside", {3200, 10}, nullptr},
        {"its top edge is outside", {2000, 1080}, nullptr},
        {"the shared edge belongs to the screen on its right", {1280, 500}, "screen-DP-1"},
        {"just left of it", {1279.5, 500}, "screen-HDMI-1"},
        {"the left monitor's bottom edge is inside", {0, 56}, "screen-HDMI-1"},
        {"just below it", {0, 55.5}, nullptr},
        {"not a number", {NAN, 10}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto screen = geometry.screenContaining(c.point);
        if (!c.id) {
            EXPECT_FALSE(screen);
            continue;
        }
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->id, QString::fromLatin1(c.id));
    }
}

}  // namespace
