/*
 * These tests run overlay windows against a fake window layer that records each request, and then
 * read the record back. Most follow one pattern: build the windows, show them, wait for exposure,
 * change something, and compare the recorded calls with what was expected. The cat and effect
 * roles are told apart by flags, click regions and workspace handling. The fake's call list is the
 * shared state, so some tests clear it, or note a count first, to judge a single step by itself.
 */
#include "Desktop/OverlayWindow.h"

#include "AppTestSupport.h"
#include "Platform/FakeOverlayWindowing.h"
#include "Platform/Sprite/SpriteView.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

using Call = FakeOverlayWindowing::Call;

// A cat window over a sprite view with one 40 × 20 red node, shown and exposed.
struct CatWindowHarness {
    // Members are destroyed in reverse order, so the fake must stay declared before the window: a
    // closing window still calls forgetWindow on it.
    FakeOverlayWindowing windowing;
    OverlayWindow window{OverlayRole::cat, &windowing};
    SpriteView* view = new SpriteView;
    std::shared_ptr<SpriteScene> scene = std::make_shared<SpriteScene>(Size{100, 100});
    std::shared_ptr<SpriteNode> node = std::make_shared<SpriteNode>(Size{40, 20});

    CatWindowHarness() {
        auto image = std::make_shared<SpriteImage>(QImage(40, 20, QImage::Format_ARGB32_Premultiplied));
        image->fill(Qt::red);
        node->texture = image;
        node->position = {50, 0};
        node->anchorPoint = {0.5, 0};
        scene->addChild(node);
        // The clock stands still, so a frame differs from the last one only where a test has moved
        // the node or changed the alpha.
        view->setFrameClock([] { return 0.0; });
        view->presentScene(scene);
        window.resize(200, 100);
        window.setContent(view);
        window.show();
        // EXPECT and not ASSERT, because a fatal assertion returns from its function and cannot be
        // used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        spin(30);
    }
};

TEST(OverlayWindow, IsAFramelessToolOnTopThatNeverTakesTheFocus) {
    FakeOverlayWindowing windowing;
    OverlayWindow cat(OverlayRole::cat, &windowing);
    OverlayWindow puff(OverlayRole::effect, &windowing);
    for (OverlayWindow* window : {&cat, &puff}) {
        const Qt::WindowFlags flags = window->windowFlags();
        // The window type is a value packed in the low bits, so it is masked out and compared
        // whole. testFlag(Qt::Tool) would also accept Qt::SplashScreen, which contains all the
        // bits of Qt::Tool.
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
        EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
        EXPECT_TRUE(window->testAttribute(Qt::WA_TranslucentBackground));
        EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
    }
    EXPECT_FALSE(cat.windowFlags().testFlag(Qt::WindowTransparentForInput)) << "the cat takes clicks";
    EXPECT_TRUE(puff.windowFlags().testFlag(Qt::WindowTransparentForInput)) << "effects never do";
    EXPECT_EQ(cat.objectName(), QStringLiteral("qa.cat"));
    EXPECT_EQ(cat.windowRole(), QStringLiteral("qa.cat"));
    EXPECT_TRUE(puff.objectName().isEmpty());
}

TEST(OverlayWindow, WritesItsStatesBeforeEveryShowAndAsksWhileShown) {
    FakeOverlayWindowing windowing;
    OverlayWindow window(OverlayRole::cat, &windowing);
    // Lets the fake ask whether the window is already visible when a call arrives; the answers are
    // checked below in preparedWhileVisible.
    windowing.isVisibleNow = [&](WId) { return window.isVisible(); };
    window.resize(50, 50);

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.hide();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    spin(30);
    const auto prepared = windowing.of(Call::prepareToMap);
    // Fatal on purpose, since the next lines index the second record.
    ASSERT_EQ(prepared.size(), 2u) << "once per show";
    EXPECT_EQ(prepared[1].mode, WorkspaceMode::allWorkspaces);
    EXPECT_EQ(prepared[1].window, window.winId());
    EXPECT_EQ(windowing.preparedWhileVisible, (std::vector<bool>{false, false})) << "written before the map";
    EXPECT_FALSE(windowing.of(Call::changeWorkspaceMode).empty()) << "said again once on screen";

    // Shown: the window manager is asked at once.
    windowing.calls.clear();
    // The list was just cleared, so this change must give exactly one message. Repeating the same
    // mode below must leave the count at one.
    window.setWorkspaceMode(WorkspaceMode::currentWorkspace);
    ASSERT_EQ(windowing.of(Call::changeWorkspaceMode).size(), 1u);
    EXPECT_EQ(windowing.of(Call::changeWorkspaceMode)[0].mode, WorkspaceMode::currentWorkspace);
    window.setWorkspaceMode(WorkspaceMode::currentWorkspace);
    EXPECT_EQ(windowing.of(Call::changeWorkspaceMode).size(), 1u) << "no change, no message";

    // Hidden: kept for the next show.
    window.hide();
    // Cleared after hiding, so that the change made while hidden and the show that follows are the
    // only sources of records.
    windowing.calls.clear();
    window.setWorkspaceMode(WorkspaceMode::allWorkspaces);
    EXPECT_TRUE(windowing.of(Call::changeWorkspaceMode).empty());
    window.show();
    ASSERT_EQ(windowing.of(Call::prepareToMap).size(), 1u);
    EXPECT_EQ(windowing.of(Call::prepareToMap)[0].mode, WorkspaceMode::allWorkspaces);
}

TEST(OverlayWindow, InputShapeIsTheDrawnPixelsAndNothingAtAlphaZero) {
    CatWindowHarness h;
    // 100 × 100 scene fitted into 200 × 100: the node's 40 × 20 at (80, 80).
    ASSERT_TRUE(h.windowing.lastRegion().has_value());
    // The scale is 1 and the spare width is split, so x shifts by (200 - 100) / 2 = 50. The node
    // is centred on x = 50 and spans 30 to 70, which becomes 80 to 120. Scene y points up, so its
    // span 0 to 20 becomes rows 80 to 100.
    EXPECT_EQ(*h.windowing.lastRegion(), QRegion(80, 80, 40, 20));
    EXPECT_EQ(h.windowing.lastRegion(), h.window.sentInputRegion());
    EXPECT_EQ(h.windowing.lastDrawn(), h.windowing.lastRegion()) << "the cat shows what takes clicks";

    h.node->position = {20, 30};
    h.view->advanceFrame();
    // Centred on x = 20 the node spans 0 to 40, shifted to 50 to 90. Its y span 30 to 50 is
    // flipped to rows 50 to 70.
    EXPECT_EQ(*h.windowing.lastRegion(), QRegion(50, 50, 40, 20)) << "follows the drawing";

    const auto sentBefore = h.windowing.of(Call::setInputRegion).size();
    h.view->advanceFrame();
    EXPECT_EQ(h.windowing.of(Call::setInputRegion).size(), sentBefore) << "unchanged regions are not sent";

    // No frame is advanced between this call and the checks, so setAlpha itself must send the new
    // region.
    h.window.setAlpha(0);
    EXPECT_EQ(h.view->opacity(), 0) << "alpha is the view's painter opacity";
    EXPECT_EQ(h.window.windowOpacity(), 1) << "never the window system's opacity";
    // An empty region is a message of its own and differs from no region sent, which would leave
    // the earlier shape in force.
    EXPECT_TRUE(h.windowing.lastRegion()->isEmpty()) << "an invisible cat takes no clicks";
    EXPECT_TRUE(h.windowing.lastDrawn()->isEmpty());
    h.window.setAlpha(1);
    EXPECT_EQ(*h.windowing.lastRegion(), QRegion(50, 50, 40, 20));
    EXPECT_TRUE(h.window.mask().isEmpty()) << "a widget mask would clip the translucency";

    // A new native window has no shape: sent again.
    const auto sent = h.windowing.of(Call::setInputRegion).size();
    QEvent winIdChange(QEvent::WinIdChange);
    // sendEvent delivers before it returns, so the count can be checked at once. The region equals
    // the last one sent, so the extra call shows that the event overrides the skipping of
    // unchanged regions.
    QCoreApplication::sendEvent(&h.window, &winIdChange);
    ASSERT_EQ(h.windowing.of(Call::setInputRegion).size(), sent + 1);
    EXPECT_EQ(*h.windowing.lastRegion(), QRegion(50, 50, 40, 20));
}

TEST(OverlayWindow, AWindowThatGoesHasTheLayerForgetItsDrawing) {
    FakeOverlayWindowing windowing;
    // Kept outside the block because the id is compared after the window is gone.
    WId shaped = 0;
    {
        OverlayWindow window(OverlayRole::effect, &windowing);
        window.resize(40, 40);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // internalWinId only reads the id, whereas winId would create a native window if there
        // were none.
        shaped = window.internalWinId();
        ASSERT_FALSE(windowing.of(Call::setInputRegion).empty());
        EXPECT_TRUE(windowing.of(Call::forgetWindow).empty());
    }
    const auto forgotten = windowing.of(Call::forgetWindow);
    ASSERT_EQ(forgotten.size(), 1u);
    EXPECT_EQ(forgotten[0].window, shaped);

    { OverlayWindow unshown(OverlayRole::effect, &windowing); }
    EXPECT_EQ(windowing.of(Call::forgetWindow).size(), 1u) << "a window that sent nothing has nothing to forget";
}

TEST(OverlayWindow, EffectsTakeTheCatsWorkspacesAndShapeNothing) {
    FakeOverlayWindowing windowing;
    OverlayWindow cat(OverlayRole::cat, &windowing);
    OverlayWindow puff(OverlayRole::effect, &windowing);
    cat.resize(50, 50);
    puff.resize(50, 50);
    // The effect is given no mode of its own. It is tied to the cat before the cat's mode changes,
    // and must report that mode later.
    puff.stackAbove(&cat);
    cat.setWorkspaceMode(WorkspaceMode::currentWorkspace);
    cat.show();
    puff.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&puff));
    spin(30);

    EXPECT_EQ(puff.workspaceMode(), WorkspaceMode::currentWorkspace);
    bool puffPrepared = false;
    // The list holds calls for both windows in one sequence, so records are picked out by window
    // id.
    for (const auto& record : windowing.calls) {
        if (record.window != puff.winId()) continue;
        if (record.call == Call::setInputRegion) {
            EXPECT_TRUE(record.region.isEmpty()) << "never takes clicks";
            // Clicks and drawing are separate regions: the input region is empty while the drawn
            // one covers the full 50 × 50.
            EXPECT_EQ(record.drawn, QRegion(0, 0, 50, 50)) << "shows all of itself until told otherwise";
        }
        if (record.call == Call::prepareToMap) {
            puffPrepared = true;
            EXPECT_EQ(record.mode, WorkspaceMode::currentWorkspace);
        }
    }
    // Without this flag the loop would also pass if the effect had never been prepared.
    EXPECT_TRUE(puffPrepared);

    windowing.onActiveDesktop = false;
    EXPECT_FALSE(cat.isOnActiveDesktop());
    // A null layer is allowed, and resizing and showing must work without one.
    OverlayWindow alone(OverlayRole::cat, nullptr);
    alone.resize(10, 10);
    alone.show();
    EXPECT_TRUE(alone.isOnActiveDesktop()) << "without a window layer every window counts as in view";
}

}  // namespace
