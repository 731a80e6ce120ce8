/*
 * Drives a cat scene inside a sprite view with hand-made mouse events and hand-stepped frames.
 * Each test builds a fresh SceneHarness, whose press, move and release helpers go through send
 * into the scene's mouse handlers. The delegate turns each callback into a string, so one vector
 * shows both the order and the values of the reports. The last test leaves the mouse alone and
 * steps the view to check frame stamps and the one-shot frame signal.
 */
#include "CatPacks/CatScene.h"
#include "Platform/FakeScreenGeometry.h"
#include "Platform/Sprite/SpriteView.h"
#include "AppTestSupport.h"

#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

struct RecordingDelegate final : CatSceneInputDelegate {
    std::vector<QString> calls;
    void catSceneDragDidChange(double dx, double dy) override { calls.push_back(QStringLiteral("drag(%1, %2)").arg(dx).arg(dy)); }
    void catSceneDragDidEnd() override { calls.push_back(QStringLiteral("end")); }
    void catSceneDidClick() override { calls.push_back(QStringLiteral("click")); }
    void presentContextMenu(Point at) override { calls.push_back(QStringLiteral("menu(%1, %2)").arg(at.x).arg(at.y)); }
};

// A scene on fake screens whose primary is not at Qt's origin: it starts at (100, 50) and is
// 1000 high, so a Qt y of 650 is 500 points up.
struct SceneHarness {
    // The scene is given the raw addresses of the clock and the screens. Members are destroyed in
    // reverse order, so keeping both above the scene and the view lets them outlive their users.
    FakeScreenGeometry screens;
    FixedClock clock{Date(1000)};
    std::shared_ptr<CatScene> scene;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    SpriteView view;

    SceneHarness() {
        screens.current = {ScreenReading{"DP-1", QRect(100, 50, 1600, 1000), QRect(100, 50, 1600, 1000), 1}};
        scene = std::make_shared<CatScene>(Size{100, 100}, &clock, &screens);
        scene->setInputDelegate(delegate);
        view.presentScene(scene);
    }
    void send(QEvent::Type type, Qt::MouseButton button, QPointF global, Qt::MouseButtons held) {
        // The local position is fixed at (10, 10), so the expected distances and points can only
        // come from the global one.
        QMouseEvent event(type, QPointF(10, 10), global, button, held, Qt::NoModifier);
        if (type == QEvent::MouseButtonPress) scene->mousePressed(&event);
        else if (type == QEvent::MouseMove) scene->mouseMoved(&event);
        else scene->mouseReleased(&event);
    }
    void press(QPointF p, Qt::MouseButton b = Qt::LeftButton) { send(QEvent::MouseButtonPress, b, p, b); }
    void move(QPointF p, Qt::MouseButtons held = Qt::LeftButton) { send(QEvent::MouseMove, Qt::NoButton, p, held); }
    void release(QPointF p, Qt::MouseButton b = Qt::LeftButton) { send(QEvent::MouseButtonRelease, b, p, Qt::NoButton); }
};

TEST(CatScene, PointerReports) {
    struct Step {
        enum Kind { press, move, release, rightPress, middlePress, middleRelease, rightRelease, hover } kind;
        double dx = 0, dy = 0;  // Qt offsets from (500, 600)
    };
    struct Case {
        const char* rule;
        std::vector<Step> steps;
        std::vector<QString> calls;
    };
    using S = Step;
    // The screen's bottom edge is at Qt y 50 + 1000 = 1050, so a right press at y 600 is reported
    // as 1050 - 600 = 450, while x stays as it is. A move of 4 on one axis is still a click, and
    // so is (3, -3), though that is about 4.24 in a straight line; 4.5 on one axis is a drag. The
    // first drag report carries the whole distance from the press, later ones just the step since
    // the last report.
    const Case cases[] = {
        {"a press, a 4-point move and a release is a click", {{S::press}, {S::move, 4, 0}, {S::release, 4, 0}}, {"click"}},
        {"4.5 points right, then 1 more, then release",
         {{S::press}, {S::move, 4.5, 0}, {S::move, 5.5, 0}, {S::release, 5.5, 0}},
         {"drag(4.5, 0)", "drag(1, 0)", "end"}},
        {"3 points on each axis stays a press", {{S::press}, {S::move, 3, -3}, {S::release, 3, -3}}, {"click"}},
        {"dragging up in Qt is a positive deltaY", {{S::press}, {S::move, 0, -10}, {S::release, 0, -10}}, {"drag(0, 10)", "end"}},
        {"a drag without a press is ignored", {{S::move, 20, 0}}, {}},
        {"a hover move after the press is no drag", {{S::press}, {S::hover, 20, 0}, {S::release}}, {"click"}},
        {"a right press reports its point at once, the left drag goes on",
         {{S::press}, {S::move, 10, 0}, {S::rightPress, 10, 0}, {S::rightRelease, 10, 0}, {S::move, 12, 0}, {S::release, 12, 0}},
         {"drag(10, 0)", "menu(510, 450)", "drag(2, 0)", "end"}},
        {"middle buttons drive nothing", {{S::middlePress}, {S::move, 10, 0}, {S::middleRelease}}, {}},
        {"a release without a press is still a click", {{S::release}}, {"click"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        SceneHarness h;
        for (const auto& s : c.steps) {
            const QPointF p(500 + s.dx, 600 + s.dy);
            switch (s.kind) {
            case S::press: h.press(p); break;
            case S::move: h.move(p); break;
            case S::hover: h.move(p, Qt::NoButton); break;
            case S::release: h.release(p); break;
            // Qt's held buttons include the one just pressed and leave out the one just released,
            // so left stays held through both right-button events.
            case S::rightPress: h.send(QEvent::MouseButtonPress, Qt::RightButton, p, Qt::LeftButton | Qt::RightButton); break;
            case S::rightRelease: h.send(QEvent::MouseButtonRelease, Qt::RightButton, p, Qt::LeftButton); break;
            case S::middlePress: h.press(p, Qt::MiddleButton); break;
            case S::middleRelease: h.release(p, Qt::MiddleButton); break;
            }
        }
        std::vector<QString> expected(c.calls.begin(), c.calls.end());
        EXPECT_EQ(h.delegate->calls, expected);
    }
}

TEST(CatScene, ReportsStopWhenTheDelegateIsGone) {
    SceneHarness h;
    std::weak_ptr<RecordingDelegate> weak = h.delegate;
    h.delegate.reset();
    // Expiry here proves that the scene keeps no strong reference to its delegate. The 20-point
    // gesture below then runs with nobody to report to and must still leave the threshold flag
    // down after the release.
    EXPECT_TRUE(weak.expired());
    h.press({500, 600});
    h.move({520, 600});
    h.release({520, 600});
    EXPECT_FALSE(h.scene->didExceedDragThreshold());
}

TEST(CatScene, StampsEveryFrameAndFiresTheFrameSignalOnTheSecondUpdate) {
    SceneHarness h;
    EXPECT_EQ(h.scene->lastFrameAt, Date(1000));
    h.view.resize(100, 100);
    h.view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&h.view));
    double now = 0;
    h.view.setFrameClock([&] { return now; });

    h.clock.advance(5);
    h.view.advanceFrame();
    EXPECT_EQ(h.scene->lastFrameAt, Date(1005));
    EXPECT_EQ(h.scene->updatesSinceWatch, 0) << "no signal armed, no count";

    int fired = 0;
    h.scene->armFrameDrawn([&] { ++fired; });
    EXPECT_TRUE(h.scene->wantsEveryFramePainted());
    const int painted = h.view.framesPainted();
    // The first update after arming must not fire, even once pending paint events have run; the
    // second one does, inside advanceFrame itself.
    h.view.advanceFrame();
    QCoreApplication::processEvents();
    EXPECT_EQ(fired, 0);
    h.view.advanceFrame();
    EXPECT_EQ(fired, 1);
    QCoreApplication::processEvents();
    EXPECT_GE(h.view.framesPainted(), painted + 1) << "armed ticks paint though nothing changed";
    EXPECT_FALSE(h.scene->onFrameDrawn);
    h.view.advanceFrame();
    h.view.advanceFrame();
    EXPECT_EQ(fired, 1) << "once per arming";

    // Firing cleared the callback, so it has to be armed again before the pause can be tested.
    h.scene->armFrameDrawn([&] { ++fired; });
    h.view.setPaused(true);
    spin(100);
    EXPECT_EQ(fired, 1) << "a paused view never fires it";
}

}  // namespace
