/*
 * Checks the short-lived gold stars left where a cat was: their layout, their drawing and their
 * fade. play opens a click-through window over a rectangle and starts a repeating timer, whose
 * ticks take the window's opacity from the clock until it is removed at 0.55 s. The tests set the
 * clock and fire the timer by hand, so any moment of the fade can be reached with a single tick. A
 * newer play replaces the older window and gets a timer of its own.
 */
#include "Desktop/SparkleTrace.h"

#include "AppTestSupport.h"
#include "Desktop/OverlayWindow.h"
#include "Platform/FakeOverlayWindowing.h"
#include "Platform/ResourceBundle.h"
#include "Reminders/FakeReminderParts.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// Gives an empty path when no resource bundle is found; the test that asserts hasSymbol then names
// the file it needed.
QString sparkleSymbolPath() {
    const auto bundle = ResourceBundle::locate();
    return bundle ? bundle->path(QStringLiteral("Symbols/sparkle.svg")) : QString();
}

// The trace is declared last because its initializer takes the windowing, the clock and the timer
// factory. It is therefore also destroyed first.
struct SparkleHarness {
    FakeOverlayWindowing windowing;
    FixedClock clock{Date(800000000)};
    FakeTimers timers;
    OverlayWindow cat{OverlayRole::cat, &windowing};
    SparkleTrace trace{&windowing, clock, sparkleSymbolPath(), timers.factory()};

    SparkleHarness() {
        cat.setGeometry(100, 100, 140, 140);
        cat.show();
    }
    // Fires the fade timer `at` seconds after the last play.
    void fadeTo(std::size_t timer, double at, Date start) {
        // The clock moves before the timer fires, because the tick works out the opacity from the
        // current time. The time is counted from start, not from the previous call, so steps don't
        // add up.
        clock.set(start + at);
        if (FakeTimer* fade = timers.at(timer)) fade->fire();
    }
};

TEST(SparkleTrace, ThreeStarsLieWhereTheLayoutPutsThem) {
    // Centre x and size of the width, bottom y upwards of the height.
    const auto rects = SparkleTrace::starRects(QSizeF(200, 100));
    struct Case {
        const char* rule;
        QRectF expected;
    };
    // The layout measures upwards from the bottom, while QRectF starts at the top. The big star's
    // y is therefore 100 - 30 - 32 = 38, and its x is 72 - 16 = 56.
    const Case cases[] = {
        {"the big star: 32 wide, centred at 72, bottom 30 up", QRectF(56, 38, 32, 32)},
        {"the middle star: 24 wide, centred at 120, bottom 42 up", QRectF(108, 34, 24, 24)},
        {"the small star: 18 wide, centred at 100, bottom 18 up", QRectF(91, 64, 18, 18)},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].rule);
        EXPECT_NEAR(rects[i].x(), cases[i].expected.x(), 1e-9);
        EXPECT_NEAR(rects[i].y(), cases[i].expected.y(), 1e-9);
        EXPECT_NEAR(rects[i].width(), cases[i].expected.width(), 1e-9);
        EXPECT_NEAR(rects[i].height(), cases[i].expected.height(), 1e-9);
    }
}

TEST(SparkleTrace, TheStarIsGoldInsideAndClearAtItsCorners) {
    FixedClock clock;
    // Drawing the star needs no windowing, so null is enough here; play is not called in this
    // test.
    SparkleTrace trace(nullptr, clock, sparkleSymbolPath());
    ASSERT_TRUE(trace.hasSymbol()) << "Resources/Symbols/sparkle.svg";
    const QImage star = trace.starImage(48);
    ASSERT_EQ(star.size(), QSize(48, 48));
    const QColor centre = star.pixelColor(24, 24);
    EXPECT_EQ(centre.alpha(), 255);
    EXPECT_NEAR(centre.redF(), 1.0, 0.01);
    EXPECT_NEAR(centre.greenF(), 0.82, 0.01);
    EXPECT_NEAR(centre.blueF(), 0.35, 0.01);
    EXPECT_EQ(star.pixelColor(2, 2).alpha(), 0) << "four points, clear between them";
    EXPECT_GT(star.pixelColor(24, 1).alpha(), 0) << "the top point reaches the edge";
}

TEST(SparkleTrace, FadesOutInAFewTenthsThenLeaves) {
    SparkleHarness h;
    // Set before play, since the trace's window is expected to have the cat's mode as soon as it
    // is shown.
    h.cat.setWorkspaceMode(WorkspaceMode::currentWorkspace);
    const Date start = h.clock.now();
    h.trace.play(QRect(100, 100, 140, 140), h.cat);
    // A QPointer becomes null when its window is deleted, which lets the end of the test tell a
    // released window from a hidden one.
    QPointer<OverlayWindow> shown = h.trace.window();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->geometry(), QRect(100, 100, 140, 140));
    EXPECT_TRUE(shown->windowFlags().testFlag(Qt::WindowTransparentForInput)) << "never takes clicks";
    EXPECT_EQ(shown->workspaceMode(), WorkspaceMode::currentWorkspace) << "lives where the cat does";
    // Without compositing only the stars' own pixels show: inside their squares, not their corners.
    const QRegion drawn = shown->drawnRegion();
    EXPECT_EQ(drawn, h.trace.drawnRegion(QSize(140, 140)));
    QRegion squares;
    for (const QRectF& star : SparkleTrace::starRects(QSizeF(140, 140))) squares += star.toAlignedRect();
    EXPECT_TRUE(squares.contains(drawn.boundingRect()));
    // On 140 × 140 the big star is 22.4 wide, centred at 50.4 with its bottom 42 up, so its
    // aligned square starts at (39, 75) and is 23 wide. The centre (50, 86) has to be drawn and
    // (40, 76), just inside the corner, has to stay clear.
    const QRect big = SparkleTrace::starRects(QSizeF(140, 140))[0].toAlignedRect();
    EXPECT_TRUE(drawn.contains(big.center()));
    EXPECT_FALSE(drawn.contains(big.topLeft() + QPoint(1, 1)));
    ASSERT_NE(h.timers.at(0), nullptr);
    EXPECT_TRUE(h.timers.at(0)->repeats);
    EXPECT_NEAR(h.timers.at(0)->interval, 1.0 / 30, 1e-9);

    // Eased in: slow at first.
    h.fadeTo(0, 0.1, start);
    EXPECT_GT(shown->alpha(), 0.9);
    // Half of 0.55 s: an even fade would be at 0.5 here, so a value above 0.6 shows the slow
    // start.
    h.fadeTo(0, 0.275, start);
    EXPECT_GT(shown->alpha(), 0.6);
    EXPECT_LT(shown->alpha(), 0.75);
    h.fadeTo(0, 0.5, start);
    EXPECT_LT(shown->alpha(), 0.2);
    EXPECT_GT(shown->alpha(), 0.0);

    h.fadeTo(0, 0.55, start);
    EXPECT_EQ(h.trace.window(), nullptr) << "gone at 0.55 s";
    EXPECT_FALSE(h.timers.at(0)->isActive());
    EXPECT_TRUE(!shown || !shown->isVisible());
    // No event loop runs in this test, so a deletion put off with deleteLater has to be carried
    // out by hand before the pointer can become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull()) << "the window is released";
}

TEST(SparkleTrace, ANewerTraceReplacesTheOlderAtOnce) {
    SparkleHarness h;
    const Date start = h.clock.now();
    h.trace.play(QRect(0, 0, 100, 100), h.cat);
    QPointer<OverlayWindow> first = h.trace.window();
    h.fadeTo(0, 0.2, start);
    // This is start + 0.2, the moment the second trace is played and the zero point of its fade.
    const Date second = h.clock.now();
    h.trace.play(QRect(300, 0, 100, 100), h.cat);
    QPointer<OverlayWindow> newer = h.trace.window();
    ASSERT_TRUE(newer);
    EXPECT_NE(newer, first);
    // The old window may be deleted already or only hidden and waiting for deletion; both count as
    // gone.
    EXPECT_TRUE(!first || !first->isVisible()) << "ordered out at once";
    EXPECT_EQ(newer->alpha(), 1) << "the new trace starts bright";

    // The newer fade runs on its own clock: 0.5 s after the first play it is still well visible.
    h.fadeTo(1, 0.3, second);
    EXPECT_EQ(h.trace.window(), newer.data());
    EXPECT_GT(newer->alpha(), 0.4);
    h.fadeTo(1, 0.55, second);
    EXPECT_EQ(h.trace.window(), nullptr);
}

TEST(SparkleTrace, WithoutItsSymbolNothingShows) {
    FakeOverlayWindowing windowing;
    FixedClock clock;
    FakeTimers timers;
    OverlayWindow cat(OverlayRole::cat, &windowing);
    SparkleTrace trace(&windowing, clock, QStringLiteral("/nonexistent/sparkle.svg"), timers.factory());
    EXPECT_FALSE(trace.hasSymbol());
    trace.play(QRect(0, 0, 100, 100), cat);
    EXPECT_EQ(trace.window(), nullptr);
    // The missing symbol is noticed before a timer is made, so nothing is left ticking for a
    // window that was never opened.
    EXPECT_TRUE(timers.made.empty());
}

}  // namespace
