/*
 * Drives a CatPreviewView by changing a Properties value and passing it to apply(), then reads the
 * state of its renderer, scene and stall watch. PreviewHarness replaces the frame clock and the
 * wall clock, so time for frames and stall checks moves only when a test calls tick() or advances
 * the clock. The end of a preview and the jump switch run in real time instead, and those tests
 * wait for them. Decodes go through one shared queue, which a test drains before it relies on
 * decoded frames.
 */
#include "CatPacks/CatPreviewView.h"
#include "CatPacks/CatRenderer.h"
#include "CatPacks/CatScene.h"
#include "CatPacks/LookFixtures.h"
#include "CatPacks/MemoryPackSource.h"
#include "CatPacks/PuffFrames.h"
#include "Platform/Clock.h"
#include "Platform/SerialQueue.h"
#include "AppTestSupport.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// The empty job returns only after the decodes queued before it, and the event passes then deliver
// the results posted to this thread. Several tests call it last, so that their decodes do not run
// on into the next test.
void drainPreviewDecodes() {
    CatTextureCache::queue().sync([] {});
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

CatPack previewLook(const QString& identity = QStringLiteral("memory:preview")) {
    CatManifest m = simpleManifest(QStringLiteral("preview"), QStringLiteral("Preview"), 32);
    // Twelve frames at 12 fps last 1 s; sit and groom, with two frames at 10 fps, last 0.2 s. The
    // rate of 0 for sleep means that no length can be worked out from it.
    m.clips["idle"] = {{"i0", "i1", "i2", "i3", "i4", "i5", "i6", "i7", "i8", "i9", "i10", "i11"}, 12, true, false};
    m.clips["sit"] = {{"s0", "s1"}, 10, false, false};
    m.clips["groom"] = {{"g0", "g1"}, 10, false, false};
    m.clips["sleep"] = {{"z0"}, 0, true, false};
    std::map<QString, QByteArray> files;
    const QByteArray frame = pngBytes(32, 32);
    for (const auto& [name, clip] : m.clips)
        for (const auto& f : clip.frames) files[f + ".png"] = frame;
    return CatPack{m, std::make_shared<MemoryPackSource>(QStringLiteral("preview"), files), identity, std::nullopt, false};
}

// A preview in a shown window, on a fake frame clock and a fixed wall clock.
struct PreviewHarness {
    // Declared before the window, so that both clocks are still there when the window, which owns
    // the view, is destroyed.
    FixedClock clock{Date(5000)};
    double now = 0;
    QWidget window;
    CatPreviewView* view = new CatPreviewView(&window, &clock);
    CatPreviewView::Properties props;

    PreviewHarness() {
        window.resize(200, 200);
        // The lambda keeps this pointer, so a harness must stay where it was built.
        view->setFrameClock([this] { return now; });
        props.size = 100;
        props.catDisplayName = QStringLiteral("Mochi");
    }
    void show() {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
    }
    // Moves the frame clock and the wall clock by the same step before drawing, which keeps frame
    // times and stall checks in agreement. A step of 0 draws a frame with no time passed.
    void tick(int count = 1, double step = 1.0 / 12) {
        for (int i = 0; i < count; ++i) {
            now += step;
            clock.advance(step);
            view->advanceFrame();
        }
    }
};

TEST(CatPreviewView, PreviewDurations) {
    const CatPack look = previewLook();
    struct Case {
        const char* rule;
        std::optional<CatPack> pack;
        CatState state;
        double seconds;
    };
    // A looping clip is not given a fixed number of passes: lengths of 1 s and 1.5 s both give 3
    // s, where three passes of the walk would take 4.5 s. The one-shot's 0.2 s is raised to 0.5 s.
    const Case cases[] = {
        {"a looping clip of 1 second lasts 3", look, CatState::idle, 3},
        {"a one-shot clip of 0.2 seconds lasts 0.5", look, CatState::sit, 0.5},
        {"no look: 3", std::nullopt, CatState::sit, 3},
        {"no clip for the pose: 3", look, CatState::drink, 3},
        {"a clip without a rate: 3", look, CatState::sleep, 3},
        {"walk at the stride rate: 3 frames in 1.5 s, looping", look, CatState::walk, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_DOUBLE_EQ(CatPreviewView::previewDuration(c.pack, c.state), c.seconds);
    }
}

TEST(CatPreviewView, MakesOnceKeepsItsLookAndLetsClicksThrough) {
    PreviewHarness h;
    h.props.pack = previewLook();
    h.view->apply(h.props);
    EXPECT_TRUE(h.view->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(h.view->sizeHint(), QSize(100, 100));
    EXPECT_EQ(h.view->accessibleName(), "Preview of Mochi");
    EXPECT_EQ(h.view->preferredFramesPerSecond(), 12);
    ASSERT_TRUE(h.view->renderer());
    CatRenderer* renderer = h.view->renderer();
    CatTextureCache* cache = renderer->cache();
    ASSERT_TRUE(cache);

    h.props.pack.reset();
    h.view->apply(h.props);
    EXPECT_EQ(h.view->renderer(), renderer) << "made once";
    EXPECT_EQ(renderer->cache(), cache) << "no look keeps the shown one";
    // A separate CatPack with the same identity: the cache pointer stays, so the identity decides
    // and not the object. The puff is turned on to show that no switch begins.
    h.props.pack = previewLook();
    h.props.puffOnSwitch = true;
    h.view->apply(h.props);
    EXPECT_EQ(renderer->cache(), cache) << "the same look again does nothing";
    // With the puff off, the new look is in place as soon as apply returns.
    h.props.pack = previewLook(QStringLiteral("memory:other"));
    h.props.puffOnSwitch = false;
    h.view->apply(h.props);
    EXPECT_EQ(renderer->cache()->pack().identity, "memory:other");
    drainPreviewDecodes();
}

TEST(CatPreviewView, AReplacedPreviewCallsOnlyTheNewDone) {
    PreviewHarness h;
    h.props.pack = previewLook();
    h.view->apply(h.props);
    int first = 0, second = 0;
    h.props.preview = CatState::sit;
    h.props.onPreviewDone = [&] { ++first; };
    h.view->apply(h.props);
    EXPECT_EQ(h.view->renderer()->currentState(), CatState::sit);
    h.props.preview = CatState::groom;
    h.props.onPreviewDone = [&] { ++second; };
    h.view->apply(h.props);
    // This wait is in real time: the 0.2 s groom is shown for 0.5 s, well inside the 3 s limit.
    ASSERT_TRUE(waitUntil([&] { return second == 1; }, 3000));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(h.view->renderer()->currentState(), CatState::idle);
    EXPECT_FALSE(h.view->previewState());

    h.props.preview = CatState::sit;
    h.props.onPreviewDone = [&] { ++first; };
    h.view->apply(h.props);
    h.props.preview.reset();
    h.view->apply(h.props);
    // Longer than the 0.5 s after which the sit preview would have reported.
    spin(800);
    EXPECT_EQ(first, 0) << "a cancelled preview does not report";
    EXPECT_EQ(h.view->renderer()->currentState(), CatState::idle);
    drainPreviewDecodes();
}

TEST(CatPreviewView, AHiddenWindowPausesAfterItsFirstFrameAndShowingResumes) {
    PreviewHarness h;
    h.show();
    h.props.pack = previewLook();
    h.view->apply(h.props);
    drainPreviewDecodes();
    EXPECT_FALSE(h.view->isPaused()) << "a look in a visible window draws";
    EXPECT_FALSE(h.view->hasDrawnCat());

    // The window goes away before the look was drawn: it is drawn once, then the view rests.
    h.window.hide();
    QCoreApplication::processEvents();
    EXPECT_FALSE(h.view->isOnScreen());
    EXPECT_FALSE(h.view->isPaused());
    // One frame is not enough for the view to rest; the pause follows the second.
    h.tick(1);
    EXPECT_FALSE(h.view->isPaused());
    h.tick(1);
    EXPECT_TRUE(h.view->hasDrawnCat());
    EXPECT_TRUE(h.view->isPaused());
    EXPECT_FALSE(h.view->isTicking());
    EXPECT_FALSE(h.view->isStallWatchRunning());

    // A minute is far past the 1.5 s limit, so only the pause can hold the kick back.
    h.clock.advance(60);
    h.view->checkForStall();
    EXPECT_EQ(h.view->stallKicks(), 0) << "no stall checks while paused";
    h.show();
    EXPECT_FALSE(h.view->isPaused());
    EXPECT_TRUE(h.view->isStallWatchRunning());
    // Without this stamp the minute spent hidden would count as silence, and the next check would
    // kick at once.
    EXPECT_EQ(h.view->catScene()->lastFrameAt, h.clock.now()) << "the resume stamps the frame time";
}

TEST(CatPreviewView, AStalledViewIsNudgedAndThenRepresented) {
    PreviewHarness h;
    h.show();
    h.props.pack = previewLook();
    h.view->apply(h.props);
    drainPreviewDecodes();
    h.tick(3);
    h.clock.advance(1.4);
    h.view->checkForStall();
    EXPECT_EQ(h.view->stallKicks(), 0) << "1.4 s of silence at 12 fps is no stall";
    // Makes 1.6 s since the last frame, past the limit of 1.5 s.
    h.clock.advance(0.2);
    h.view->checkForStall();
    EXPECT_EQ(h.view->stallKicks(), 1);
    EXPECT_FALSE(h.view->isPaused());
    // No frame has followed the first kick, so another full limit of silence leads to the stronger
    // step of presenting the scene again.
    h.clock.advance(1.6);
    h.view->checkForStall();
    EXPECT_EQ(h.view->stallKicks(), 2);
    EXPECT_EQ(h.view->scene(), h.view->catScene()) << "presented again";
}

// The watchdog falls due only a limit after the last frame: frames keep moving it on, so a
// preview that draws as it should is never woken for a check.
TEST(CatPreviewView, TheStallCheckStaysALimitAheadOfTheFrames) {
    PreviewHarness h;
    h.show();
    h.props.pack = previewLook();
    h.view->apply(h.props);
    drainPreviewDecodes();
    ASSERT_TRUE(h.view->isStallWatchRunning());
    const double limit = h.view->stallLimit();
    EXPECT_DOUBLE_EQ(limit, 1.5) << "at 12 fps";
    // The 96 ticks cover 8 s. The due time need not move on at each frame, but it must stay
    // between 0.75 s and 1.6 s ahead.
    for (int i = 0; i < 12 * 8; ++i) {
        h.tick(1);
        const double ahead = h.view->stallCheckDue() - h.clock.now();
        ASSERT_GE(ahead, limit / 2) << "tick " << i;
        ASSERT_LE(ahead, limit + 0.1) << "tick " << i;
    }
    EXPECT_EQ(h.view->stallKicks(), 0);

    // A check that finds a recent frame waits for the rest of the limit, and kicks nothing.
    h.clock.advance(0.5);
    h.view->checkForStall();
    EXPECT_EQ(h.view->stallKicks(), 0);
    EXPECT_NEAR(h.view->stallCheckDue() - h.view->catScene()->lastFrameAt, limit, 0.1);
    // Past the limit: a kick, and the next check a limit later.
    h.clock.advance(1.1);
    // The 0.5 s and 1.1 s add up to 1.6 s of silence.
    h.view->checkForStall();
    EXPECT_EQ(h.view->stallKicks(), 1);
    EXPECT_NEAR(h.view->stallCheckDue() - h.clock.now(), limit, 0.1);

    // Hidden: no watch; shown again: due a limit from the resume.
    h.window.hide();
    QCoreApplication::processEvents();
    EXPECT_FALSE(h.view->isStallWatchRunning());
    h.clock.advance(30);
    h.show();
    ASSERT_TRUE(h.view->isStallWatchRunning());
    EXPECT_NEAR(h.view->stallCheckDue() - h.clock.now(), limit, 0.1);
    drainPreviewDecodes();
}

TEST(CatPreviewView, StillDrawsOnceAndAnimatingOffReturnsToIdle) {
    PreviewHarness h;
    h.show();
    h.props.pack = previewLook();
    h.props.still = true;
    h.view->apply(h.props);
    drainPreviewDecodes();
    EXPECT_TRUE(h.view->isPaused());
    // A still preview counts as off screen although its window is shown, and it has paused without
    // a tick from the test.
    EXPECT_FALSE(h.view->isOnScreen());

    h.props.still = false;
    h.props.animating = true;
    h.view->apply(h.props);
    EXPECT_TRUE(h.view->isPoseCycleRunning());
    h.props.animating = false;
    h.view->apply(h.props);
    EXPECT_FALSE(h.view->isPoseCycleRunning());
    EXPECT_EQ(h.view->poseIndex(), 0);
    EXPECT_EQ(h.view->renderer()->currentState(), CatState::idle);
}

TEST(CatPreviewView, PuffOnAppearRevealsTheFirstLookAtThePeak) {
    const auto puff = std::make_shared<PuffFrames>(
        PuffFrames::load({QDir(QStringLiteral(WHISKERLY_GENERATED_RESOURCES)).filePath(QStringLiteral("Effects"))}));
    // With no pictures the cat shows at once, as the second half proves, and the checks on
    // concealment could not hold.
    ASSERT_FALSE(puff->isEmpty());
    PreviewHarness h;
    // Set before apply, which starts the puff and its sound at once.
    h.view->setPuffFrames(puff);
    int sounds = 0;
    h.view->onPuffSound = [&] { ++sounds; };
    h.show();
    h.props.pack = previewLook();
    h.props.puffOnAppear = true;
    h.props.puffSound = true;
    h.view->apply(h.props);
    EXPECT_EQ(sounds, 1);
    EXPECT_TRUE(h.view->renderer()->isConcealed());
    // A frame with no time passed comes first; two steps of 0.1 s then leave the cat concealed at
    // 0.2 s, and two more have revealed it by 0.4 s.
    h.tick(1, 0.0);
    h.tick(2, 0.1);
    EXPECT_TRUE(h.view->renderer()->isConcealed()) << "hidden while the first three pictures play";
    h.tick(2, 0.1);
    EXPECT_FALSE(h.view->renderer()->isConcealed());
    EXPECT_EQ(h.view->renderer()->node().alpha, 1);

    PreviewHarness bare;
    bare.show();
    bare.props.pack = previewLook();
    bare.props.puffOnAppear = true;
    bare.view->apply(bare.props);
    EXPECT_FALSE(bare.view->renderer()->isConcealed()) << "without cloud pictures the cat shows at once";
    drainPreviewDecodes();
}

}  // namespace

namespace {

TEST(CatPreviewView, TheFrameRateFollowsTheClipAndTheMotionLayer) {
    PreviewHarness h;
    h.props.pack = previewLook();
    h.view->apply(h.props);
    drainPreviewDecodes();
    struct Case {
        const char* rule;
        CatState pose;
        int fps;
    };
    const Case cases[] = {
        {"idle at 12 fps, breathing", CatState::idle, 12},
        {"walk at its stride rate, 3 frames in 1.5 s, no motion", CatState::walk, 2},
        {"a clip without a rate still breathes at 12", CatState::sleep, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        h.props.pose = c.pose;
        h.view->apply(h.props);
        // Gives a clip that is still decoding the chance to start before the rate is read.
        drainPreviewDecodes();
        EXPECT_EQ(h.view->preferredFramesPerSecond(), c.fps);
    }
}

TEST(CatPreviewView, AJumpSwitchLeavesSwapsLandsAndReturnsToThePose) {
    PreviewHarness h;
    h.show();
    h.props.pack = previewLook();
    h.props.pose = CatState::sit;
    h.props.puffOnSwitch = true;
    h.props.appearStyle = AppearStyle::jump;
    h.view->apply(h.props);
    drainPreviewDecodes();
    // Started before apply, so the measured times cannot come out shorter than the stages
    // themselves.
    QElapsedTimer clock;
    clock.start();
    h.props.pack = previewLook(QStringLiteral("memory:other"));
    h.view->apply(h.props);
    CatRenderer* renderer = h.view->renderer();
    EXPECT_EQ(renderer->currentState(), CatState::jump);
    EXPECT_EQ(renderer->cache()->pack().identity, "memory:preview") << "the old look leaves first";
    ASSERT_TRUE(waitUntil([&] { return renderer->cache()->pack().identity == "memory:other"; }, 2000));
    // The bound leaves 50 ms below the 0.4 s for timer inaccuracy.
    EXPECT_GE(clock.elapsed(), 350) << "swapped after the 0.4 s leap out";
    ASSERT_TRUE(waitUntil([&] { return renderer->currentState() == CatState::land; }, 2000));
    ASSERT_TRUE(waitUntil([&] { return renderer->currentState() == CatState::sit; }, 2000));
    EXPECT_GE(clock.elapsed(), 950);
    drainPreviewDecodes();
}

}  // namespace
