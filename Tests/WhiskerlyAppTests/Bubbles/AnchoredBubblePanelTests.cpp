/*
 * Checks a bubble's window both from the X server's side and from inside the program. Some tests
 * start an X desktop with a window manager, run a probe program on it, steer it with text commands
 * and ask the server for the window's place, shape and properties. The programs act in their own
 * time, so those answers are polled until they fit. The other tests hand the panel a fake window
 * layer that records its calls, and check what it is told and when it forgets the window. Desktop
 * tests are skipped when a needed program is not installed.
 */
#include "Bubbles/AnchoredBubblePanel.h"
#include "Bubbles/DrawnBubbleFactory.h"

#include "AppTestSupport.h"
#include "Platform/FakeOverlayWindowing.h"
#include "Platform/ProbeProcess.h"
#include "Platform/X11Desktop.h"
#include "Platform/X11WindowShape.h"

#include <QPointer>
#include <gtest/gtest.h>
#include <xcb/shape.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// Drives the bubble probe: a 120 × 120 stand-in cat at 200, 300 on the 640 × 480 screen and a 200 × 80 bubble panel
// following it with the default rule (head at the top middle of the cat).
class BubbleProbe {
public:
    // Waits up to 15 seconds for a line such as "ready 123 456" and takes its second and third
    // words as the two window ids. An empty answer turns both into 0, which is why the tests check
    // the bubble's id before they use it.
    explicit BubbleProbe(const X11Desktop& desktop, QStringList arguments = {})
        : process_(desktop, QStringLiteral(WHISKERLY_BUBBLE_PROBE), arguments, ProbeProcess::Ending::quitCommand) {
        const QString ready = process_.await(QStringLiteral("ready "), 15000);
        cat = ready.section(u' ', 1, 1).toULongLong();
        bubble = ready.section(u' ', 2, 2).toULongLong();
    }
    QString ask(const QString& command, const QString& answer) { return process_.ask(command, answer); }
    QString await(const QString& prefix, int timeoutMs = 5000) { return process_.await(prefix, timeoutMs); }

    // X has no window with the id 0, so it can stand for a window not reported.
    quint64 cat = 0;
    quint64 bubble = 0;

private:
    ProbeProcess process_;
};

// Where the server has the window, in root coordinates.
QRect serverGeometry(const X11Desktop& desktop, quint64 window) {
    xcb_connection_t* c = desktop.connection();
    auto* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, xcb_window_t(window)), nullptr);
    // The geometry reply gives a position relative to the parent, and a window manager may have
    // put the window inside a frame. The position is therefore found by translating the window's
    // own corner to the root, and just the size comes from the geometry.
    auto* origin = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, xcb_window_t(window), desktop.root(), 0, 0), nullptr);
    QRect rect;
    // If either reply is missing, as for a window that no longer exists, the result stays an empty
    // rectangle that matches no expected one.
    if (geometry && origin) rect = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    free(geometry);
    free(origin);
    return rect;
}

// The input shape is the part of the window that takes the pointer. Clicks outside it go to
// whatever lies behind.
QRegion inputShape(const X11Desktop& desktop, quint64 window) {
    return windowShape(desktop.connection(), xcb_window_t(window), XCB_SHAPE_SK_INPUT);
}

// The default rule for the probe's cat with its top left at (x, y): centred over the head,
// its bottom 4 points above the anchor, which lies 18 points above the top of the head.
QPoint expectedBubbleAt(int x, int y) { return {std::clamp(x + 60 - 100, 0, 640 - 200), y - 18 - 4 - 80}; }

}  // namespace

TEST(AnchoredBubblePanel, FollowsItsAnchorAsTheCatMovesAndStaysAboveIt) {
    const X11Desktop::Parts parts{.windowManager = true, .compositor = false};
    const QStringList missing = X11Desktop::missingPrograms(parts, {QStringLiteral("xprop")});
    if (!missing.isEmpty()) GTEST_SKIP() << "not installed: " << missing.join(u' ').toStdString();
    X11Desktop desktop;
    const QString failure = desktop.start(parts);
    if (!failure.isEmpty()) GTEST_SKIP() << failure.toStdString();
    BubbleProbe probe(desktop);
    ASSERT_NE(probe.bubble, 0u) << "the probe never showed its windows";

    // Placed before it showed: at the head once mapped. Under load the window manager may
    // answer for the frame it is still placing, so the server's answer is waited for.
    const QRect atHead(expectedBubbleAt(200, 300), QSize(200, 80));
    // For the cat at 200, 300 the expected corner is x = 200 + 60 - 100 = 160 and y = 300 - 18 - 4
    // - 80 = 198.
    EXPECT_TRUE(waitUntil([&] { return serverGeometry(desktop, probe.bubble) == atHead; }, 15000))
        << "server has the bubble at " << serverGeometry(desktop, probe.bubble).x() << ", "
        << serverGeometry(desktop, probe.bubble).y() << " sized " << serverGeometry(desktop, probe.bubble).width()
        << " x " << serverGeometry(desktop, probe.bubble).height();
    // The property names the window that the bubble belongs to. It is printed in hexadecimal, so
    // the cat's id is written in base 16 for the comparison.
    EXPECT_TRUE(desktop.windowProperty(probe.bubble, "WM_TRANSIENT_FOR").contains(QString::number(probe.cat, 16)))
        << desktop.windowProperty(probe.bubble, "WM_TRANSIENT_FOR").toStdString();

    struct Case {
        const char* rule;
        int x, y;
        double tailX;
    };
    // The tail is measured from the panel's left edge. With the cat at x = 0 the panel would start
    // at -40 and is held at 0, so the head at 60 gives a tail at 60. At x = 560 the panel is held
    // at 440 and the head at 620 would put the tail at 180, but it stops at 200 - 28 = 172.
    const Case cases[] = {
        {"a walk to the right: the panel moves with the head, the tail stays in the middle", 400, 300, 100},
        {"near the left edge: the panel stops at the edge and its tail follows the head", 0, 300, 60},
        {"near the right edge: the tail stops 28 points from the panel's edge", 560, 300, 172},
        {"a hop up: the panel rises with the cat", 400, 150, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const QString answer = probe.ask(QStringLiteral("move %1 %2").arg(c.x).arg(c.y), QStringLiteral("moved "));
        ASSERT_FALSE(answer.isEmpty());
        // The fourth word of the answer is the tail's position. It comes from the probe itself and
        // needs no waiting, whereas the window's move has to reach the server first.
        EXPECT_EQ(answer.section(u' ', 3, 3).toDouble(), c.tailX);
        EXPECT_TRUE(waitUntil([&] {
            return serverGeometry(desktop, probe.bubble).topLeft() == expectedBubbleAt(c.x, c.y);
        })) << "server has the bubble at "
            << serverGeometry(desktop, probe.bubble).x() << ", " << serverGeometry(desktop, probe.bubble).y();
    }
}

TEST(AnchoredBubblePanel, TakesClicksOnlyInItsInputRegionAndNoneWhenClickThrough) {
    const X11Desktop::Parts parts{.windowManager = true, .compositor = false};
    if (!X11Desktop::missingPrograms(parts).isEmpty()) GTEST_SKIP() << "openbox not installed";
    X11Desktop desktop;
    const QString failure = desktop.start(parts);
    if (!failure.isEmpty()) GTEST_SKIP() << failure.toStdString();
    BubbleProbe probe(desktop);
    ASSERT_NE(probe.bubble, 0u);

    // A window without an input shape of its own is reported with its full rectangle.
    EXPECT_EQ(inputShape(desktop, probe.bubble), QRegion(0, 0, 200, 80)) << "the whole window until a region is set";
    EXPECT_EQ(probe.ask(QStringLiteral("region"), QStringLiteral("region ")), QStringLiteral("region 1"));
    EXPECT_TRUE(waitUntil([&] { return inputShape(desktop, probe.bubble) == QRegion(0, 0, 200, 40); }))
        << "below the cloud clicks reach the window behind";
    EXPECT_FALSE(probe.ask(QStringLiteral("through"), QStringLiteral("through")).isEmpty());
    // An empty input region lets every click through while the window stays visible.
    EXPECT_TRUE(waitUntil([&] { return inputShape(desktop, probe.bubble).isEmpty(); }));
    // The old id still answers with the old size. A window created anew would have another id, and
    // this query would give an empty rectangle.
    EXPECT_EQ(serverGeometry(desktop, probe.bubble).size(), QSize(200, 80)) << "toggled in place, not re-created";
}

TEST(AnchoredBubblePanel, ShowsOnTheCatsWorkspacesAndStaysOutOfTaskbars) {
    const X11Desktop::Parts parts{.windowManager = true, .compositor = false};
    if (!X11Desktop::missingPrograms(parts, {QStringLiteral("xprop")}).isEmpty()) GTEST_SKIP() << "not installed";
    struct Case {
        const char* rule;
        QStringList arguments;
        bool sticky;
    };
    const Case cases[] = {
        {"a cat on every workspace: so is its bubble", {}, true},
        {"a cat on the current workspace only: so is its bubble", {QStringLiteral("--current")}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Each case has a desktop of its own, so no window or state is carried over from the one
        // before.
        X11Desktop desktop;
        const QString failure = desktop.start(parts);
        if (!failure.isEmpty()) GTEST_SKIP() << failure.toStdString();
        BubbleProbe probe(desktop, c.arguments);
        ASSERT_NE(probe.bubble, 0u);
        // The window manager writes the states back after the map; under load that can be late.
        QString state;
        // The result is left aside on purpose: the two states are expected one by one below, so a
        // failure names the one that is missing.
        waitUntil([&] {
            state = desktop.windowProperty(probe.bubble, "_NET_WM_STATE");
            return state.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")) &&
                   state.contains(QStringLiteral("_NET_WM_STATE_ABOVE"));
        });
        const QString desktopNumber = desktop.windowProperty(probe.bubble, "_NET_WM_DESKTOP");
        // 4294967295 is 0xFFFFFFFF, the value that the window manager standard uses for a window
        // on all desktops. Comparing with the flag covers both cases: the bubble must have it in
        // one and must not have it in the other.
        EXPECT_EQ(desktopNumber == QStringLiteral("4294967295"), c.sticky) << desktopNumber.toStdString();
        EXPECT_TRUE(state.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR"))) << state.toStdString();
        EXPECT_TRUE(state.contains(QStringLiteral("_NET_WM_STATE_ABOVE"))) << state.toStdString();
    }
}

namespace {

// Tells whether a shape was set at all. The region alone cannot say so, because an unshaped window
// is reported with its full rectangle.
bool boundingShaped(const X11Desktop& desktop, quint64 window) {
    return isBoundingShaped(desktop.connection(), xcb_window_t(window));
}

// The bounding shape is the part of the window that exists on screen; outside it the windows
// behind show through.
QRegion boundingShape(const X11Desktop& desktop, quint64 window) {
    return windowShape(desktop.connection(), xcb_window_t(window), XCB_SHAPE_SK_BOUNDING);
}

}  // namespace

// The panel hands the window layer its drawing in device pixels, once per change, and has it
// forget the window before the window goes.
TEST(AnchoredBubblePanel, HandsItsDrawingToTheWindowLayerAndForgetsItsWindow) {
    FakeOverlayWindowing windowing;
    QWidget anchor;
    anchor.setGeometry(300, 300, 100, 100);
    BubblePanelEnvironment environment;
    environment.windowing = &windowing;
    auto* content = new QWidget;
    content->resize(200, 80);
    WId window = 0;
    {
        // The inner block ends the panel while the fake layer is still alive, so the call made at
        // its destruction can be read afterwards.
        AnchoredBubblePanel panel(content, nullptr, &anchor, BubbleClicks::taken, {}, environment);
        // Taken while the window exists, as the panel is gone by the time the id is compared.
        window = panel.window()->winId();
        panel.setDrawnRegion(QRegion(10, 10, 100, 50));
        panel.setDrawnRegion(QRegion(10, 10, 100, 50));
        panel.setDrawnRegion(std::nullopt);
        // Three calls leave two records: the region, its repeat that is dropped, and the empty
        // value that differs from the region before it.
        const auto told = windowing.of(FakeOverlayWindowing::Call::setDrawnRegion);
        ASSERT_EQ(told.size(), 2u) << "the same drawing is told once";
        EXPECT_EQ(told[0].window, window);
        EXPECT_EQ(told[0].drawing, QRegion(10, 10, 100, 50));
        EXPECT_EQ(told[1].drawing, std::nullopt) << "the whole window";
        EXPECT_TRUE(windowing.of(FakeOverlayWindowing::Call::forgetWindow).empty());
    }
    const auto forgotten = windowing.of(FakeOverlayWindowing::Call::forgetWindow);
    ASSERT_EQ(forgotten.size(), 1u);
    EXPECT_EQ(forgotten[0].window, window);
}

// A discarded panel waits for a deferred delete, and the window layer it was made with may go
// first (the composition root is torn down): it forgets its window at once and asks nothing more.
TEST(AnchoredBubblePanel, ADiscardedPanelLetsGoOfTheWindowLayerAtOnce) {
    // Held by a pointer so that the test can destroy it while the panel still waits for its
    // deletion.
    auto windowing = std::make_unique<FakeOverlayWindowing>();
    QWidget anchor;
    anchor.setGeometry(300, 300, 100, 100);
    BubblePanelEnvironment environment;
    environment.windowing = windowing.get();
    auto* content = new QWidget;
    content->resize(200, 80);
    auto panel = std::make_unique<AnchoredBubblePanel>(content, nullptr, &anchor, BubbleClicks::taken,
                                                       AnchoredBubblePanel::Placement{}, environment);
    const WId window = panel->window()->winId();
    panel->setDrawnRegion(QRegion(10, 10, 100, 50));
    // Becomes null by itself when the panel is deleted, so the test can follow the object after
    // giving its ownership away.
    QPointer<AnchoredBubblePanel> waiting(panel.get());
    DrawnBubbleFactory::discard(std::move(panel));
    const auto forgotten = windowing->of(FakeOverlayWindowing::Call::forgetWindow);
    ASSERT_EQ(forgotten.size(), 1u) << "forgotten when discarded, not when deleted";
    EXPECT_EQ(forgotten[0].window, window);
    // Counts calls of every kind, so the late drawing below may not cause any call at all, not
    // just no second forgetting.
    const std::size_t callsWhenDiscarded = windowing->calls.size();
    ASSERT_TRUE(waiting);
    waiting->setDrawnRegion(QRegion(0, 0, 20, 20));
    EXPECT_EQ(windowing->calls.size(), callsWhenDiscarded) << "a late frame of its view tells nothing";
    // From here on the panel would hold a dangling pointer if it had not let go of the layer when
    // it was discarded.
    windowing.reset();
    // Carries out the waiting deletions right here. Plain event processing outside a running loop
    // would leave them pending.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(waiting) << "deleted on the next turn, without the window layer";
}

// Real bubbles, drawn and drawn in code, on a desktop whose compositor comes and goes: without
// one the window shows its drawing only, the clear corners cut away; with one it is whole; a
// compositor coming and going ten times in a second leaves it right at once, a still cloud too.
TEST(AnchoredBubblePanel, ABubbleIsCutToItsDrawingWithoutACompositorAndWholeWithOne) {
    const X11Desktop::Parts parts{.windowManager = true, .compositor = false};
    if (!X11Desktop::missingPrograms(parts).isEmpty()) GTEST_SKIP() << "openbox not installed";
    struct Case {
        const char* rule;
        QStringList arguments;
    };
    const Case cases[] = {
        {"a drawn reminder bubble", {QStringLiteral("--reminder")}},
        {"a cloud drawn in code", {QStringLiteral("--reminder"), QStringLiteral("--no-art")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        X11Desktop desktop;
        const QString failure = desktop.start(parts);
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        // Created before the probe starts but not yet active, so the bubble first appears on a
        // desktop without a compositor.
        StandInCompositor compositor(desktop);
        ASSERT_TRUE(compositor.isReady());
        ProbeProcess probe(desktop, QStringLiteral(WHISKERLY_BUBBLE_PROBE), c.arguments, ProbeProcess::Ending::quitCommand);
        ASSERT_FALSE(probe.await(QStringLiteral("ready"), 15000).isEmpty());
        const QString shown = probe.ask(QStringLiteral("show 260"), QStringLiteral("shown "));
        ASSERT_FALSE(probe.await(QStringLiteral("links")).isEmpty());
        const quint64 bubble = shown.section(u' ', 1, 1).toULongLong();
        ASSERT_NE(bubble, 0u);
        // The third word holds four numbers separated by commas, and the last two are the width
        // and height. They are needed to pick the test point and to recognise an uncut window.
        const QStringList frame = shown.section(u' ', 2, 2).split(u',');
        ASSERT_EQ(frame.size(), 4);
        const QSize size(frame[2].toInt(), frame[3].toInt());
        // Halfway across and a third of the way down, a point that lies within the drawn cloud in
        // both cases.
        const QPoint cloud(size.width() / 2, size.height() / 3);

        // A shape must be set, keep the cloud, leave out the point 2, 2 in the corner and differ
        // from the full rectangle. Together these tell a real cut from a missing shape or one that
        // covers everything.
        const auto cut = [&] {
            const QRegion shape = boundingShape(desktop, bubble);
            return boundingShaped(desktop, bubble) && shape.contains(cloud) && !shape.contains(QPoint(2, 2)) &&
                   shape != QRegion(QRect(QPoint(), size));
        };
        // Asks for no shape at all rather than for one of full size.
        const auto whole = [&] { return !boundingShaped(desktop, bubble); };
        EXPECT_TRUE(waitUntil(cut)) << "no compositor: the clear corners are cut away";
        compositor.take();
        EXPECT_TRUE(waitUntil(whole, 5000)) << "a compositor came: the whole window shows";
        compositor.leave();
        EXPECT_TRUE(waitUntil(cut, 5000)) << "it went: cut again";

        // Even rounds bring the compositor and odd ones take it away, so round 9 leaves the
        // desktop without one. Ten waits of 90 ms make 900 ms, and the event loop keeps running
        // during them.
        for (int i = 0; i < 10; ++i) {
            if (i % 2 == 0)
                compositor.take();
            else
                compositor.leave();
            spin(90);
        }
        // The limit is one second instead of five, so a shape that catches up late counts as a
        // failure.
        EXPECT_TRUE(waitUntil(cut, 1000)) << "ten comings and goings, the last one a going";
        // One more change after the rapid series shows that the bubble still reacts to a
        // compositor and has not stopped at its last shape.
        compositor.take();
        EXPECT_TRUE(waitUntil(whole, 1000)) << "and back";
    }
}

