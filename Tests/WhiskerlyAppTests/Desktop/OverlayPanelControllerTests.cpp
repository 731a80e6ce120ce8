/*
 * Runs a real OverlayPanelController, with its renderer, scene and effects, against fake screens,
 * a fake window layer and a fake timeline, and checks what the cat's window shows and when.
 * PanelHarness builds that setup: the clock, the timers and the times in its log come from one
 * timeline that a test advances by hand, so a callback made with note() records when it ran. Tests
 * draw frames themselves too, which is how they get a view that is late, stalled or healthy. A
 * typical timing test shows a drawn cat, starts one effect, advances past its end and compares the
 * log.
 */
#include "Desktop/OverlayPanelController.h"

#include "AppTestSupport.h"
#include "CatPacks/BundledManifestLoader.h"
#include "CatPacks/CatRenderer.h"
#include "CatPacks/LogCapture.h"
#include "CatPacks/LookFixtures.h"
#include "CatPacks/MemoryPackSource.h"
#include "../QtPrinters.h"
#include "Desktop/FakeTimeline.h"
#include "Desktop/OverlayCatPanel.h"
#include "Desktop/OverlayWindow.h"
#include "Desktop/PanelMovers.h"
#include "Desktop/PuffEffect.h"
#include "Desktop/RenderPolicyEnergy.h"
#include "Desktop/SparkleTrace.h"
#include "Platform/DisplaySleep.h"
#include "Platform/FakeOverlayWindowing.h"
#include "Platform/FakeScreenGeometry.h"
#include "Platform/ResourceBundle.h"
#include "Platform/Sprite/SpriteView.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// Offers no floor at all, so a dropped cat comes down to the screen's own bottom edge at y 0, not
// to the top of the 40-pixel panel.
class NoSurfaces final : public SurfaceProvider {
public:
    std::vector<Surface> currentSurfaces(const QString&) const override { return {}; }
};

// The whole bottom of the screen, less 8-point margins.
class WholeFloor final : public SurfaceProvider {
public:
    std::vector<Surface> currentSurfaces(const QString& screenID) const override {
        // Answers for whichever screen is asked about, naming the surface after it; 1920 - 8 =
        // 1912 is the right end.
        return {Surface{screenID + ".bottom", screenID, SurfaceKind::screenBottom, 8, 1912, 0, 1}};
    }
};

std::optional<ResourceBundle> panelBundle() {
    auto bundle = ResourceBundle::locate();
    // A missing bundle is not an error here: the harness passes the empty value on to the manifest
    // loader and leaves the sparkle path empty.
    return bundle ? std::optional<ResourceBundle>(*bundle) : std::nullopt;
}

std::shared_ptr<const PuffFrames> panelPuffFrames(QTemporaryDir& dir) {
    // Writes as many plain grey pictures as PuffFrames counts, with numbers padded to three
    // digits: puff_000.png, puff_001.png and so on.
    for (int i = 0; i < PuffFrames::frameCount; ++i) {
        QImage image(100, 60, QImage::Format_ARGB32);
        image.fill(QColor(200, 200, 200, 180));
        image.save(QDir(dir.path()).filePath(QStringLiteral("puff_%1.png").arg(i, 3, 10, QLatin1Char('0'))));
    }
    return std::make_shared<const PuffFrames>(PuffFrames::load({dir.path()}));
}

// One 1920 × 1080 screen with a 40-pixel panel at the bottom; the cat 140 points square.
struct PanelHarness {
    // Declared first and so destroyed last: the puff pictures stay on disk for as long as the
    // panel exists.
    QTemporaryDir dir;
    FakeScreenGeometry screens;
    FakeOverlayWindowing windowing;
    FakeTimeline line;
    std::unique_ptr<OverlayPanelController> panel;
    std::vector<QString> log;

    // The fixed seed makes runs repeat. The panel holds this object's address although it is
    // declared before it, so member order alone would destroy this one first; the destructor
    // resets the panel by hand before any member goes.
    SeededRandomSource random{7};

    explicit PanelHarness(Point origin = {800, 40},
                          std::shared_ptr<const SurfaceProvider> surfaces = std::make_shared<NoSurfaces>(),
                          DisplaySleep* displaySleep = nullptr) {
        screens.current = {{QStringLiteral("DP-1"), QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040), 1}};
        OverlayPanelController::Environment environment;
        environment.screens = &screens;
        environment.windowing = &windowing;
        // Clock and timers share one timeline, so ages measured with the clock agree with the
        // moments at which timers fire.
        environment.clock = &line.clock;
        environment.makeTimer = line.factory();
        environment.random = &random;
        environment.displaySleep = displaySleep;
        environment.puffFrames = panelPuffFrames(dir);
        const auto bundle = panelBundle();
        environment.sparkleSymbolPath = bundle ? bundle->path(QStringLiteral("Symbols/sparkle.svg")) : QString();
        panel = std::make_unique<OverlayPanelController>(BundledManifestLoader::loadDevPlaceholder(bundle),
                                                         std::move(surfaces), 140, environment);
        panel->setOrigin(origin);
        // Set after the origin, so that placing the cat here cannot add a line to the log. note()
        // only builds the callback; the second pair of parentheses runs it.
        panel->revalidatePlacement = [this](const ScreenInfo&) { note("placed")(); };
    }
    ~PanelHarness() {
        // Effect windows that finished are deleted later; they must go while the fake window
        // layer they talk to still lives.
        panel.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::function<void()> note(const QString& what) {
        // The time is read when the callback runs, not when it is made, and is rounded to two
        // decimals: a step at 0.667 s reads "at 0.67".
        return [this, what] { log.push_back(QStringLiteral("%1 at %2").arg(what).arg(line.elapsed(), 0, 'f', 2)); };
    }
    // A small look of its own: the renderer turns the cat only once it has one.
    void giveLook() {
        const CatManifest manifest = simpleManifest(QStringLiteral("panel"), QStringLiteral("Panel"));
        std::map<QString, QByteArray> files;
        // One picture for each frame the clips name, so the pack lacks none of them; a name used
        // by several clips is stored once.
        for (const auto& [name, clip] : manifest.clips)
            for (const auto& frame : clip.frames) files[frame + ".png"] = pngBytes(64, 64);
        panel->renderer().setCat(
            CatPack{manifest, std::make_shared<MemoryPackSource>(QStringLiteral("panel"), files),
                    QStringLiteral("memory:panel"), std::nullopt, false},
            1);
    }
    // Two frame updates, as the view draws them.
    void drawFrames() {
        panel->renderView()->advanceFrame();
        panel->renderView()->advanceFrame();
    }
    // Shows the panel with a frame already drawn, so that the entrance does not wait.
    void showDrawn() {
        // Marks the entrance as already made, so that show() plays none and the effect a test
        // starts next is the only one running.
        panel->hasMadeEntrance = true;
        panel->show();
        drawFrames();
        // Runs what is due now without moving the clock, so that the news of the drawn frame gets
        // through before the check below.
        line.advanceBy(0);
        // A fatal assertion ends this helper only; the test that called it goes on.
        ASSERT_TRUE(panel->hasDrawnOnce());
    }
};

// While no frame is drawn there are deadlines at 1.5, 3 and 8 s after show(). The first two
// replace the view; the last gives up waiting and treats the cat as drawn. The entrance then
// starts at 8.0, so the puff's peak, 0.3 s in, shows the cat at 8.3.
TEST(OverlayPanelController, AViewThatNeverDrawsIsRebuiltTwiceThenShownAtEightSeconds) {
    LogCapture capture;
    PanelHarness h;
    int firstDrawn = 0;
    h.panel->onFirstDrawn = [&] { ++firstDrawn; };
    h.panel->appearStyle = AppearStyle::puff;
    h.panel->show();
    EXPECT_TRUE(h.panel->panel().isVisible());
    EXPECT_EQ(h.panel->panel().alpha(), 0) << "clear until a frame is drawn";
    EXPECT_TRUE(h.panel->entranceWaitsForDraw());
    SpriteView* first = h.panel->renderView();

    h.line.advanceTo(1.5);
    EXPECT_EQ(h.panel->firstDrawRestarts(), 1);
    EXPECT_NE(h.panel->renderView(), first) << "a new view";
    h.line.advanceTo(3.0);
    EXPECT_EQ(h.panel->firstDrawRestarts(), 2);
    h.line.advanceTo(7.9);
    EXPECT_EQ(h.panel->firstDrawRestarts(), 2) << "no third rebuild";
    EXPECT_EQ(capture.lines().filter(QStringLiteral("Rendering rebuilt (first frame not drawn)")).size(), 2);
    EXPECT_EQ(firstDrawn, 0);
    EXPECT_EQ(h.panel->panel().alpha(), 0);

    h.line.advanceTo(8.0);
    EXPECT_TRUE(capture.contains(QStringLiteral("No frame drawn after 8.000000 s; showing the cat anyway")));
    EXPECT_EQ(firstDrawn, 1);
    EXPECT_TRUE(h.panel->hasDrawnOnce());
    // The count starts over once the panel counts as drawn, even though the draw was only assumed.
    EXPECT_EQ(h.panel->firstDrawRestarts(), 0);
    EXPECT_TRUE(h.panel->entranceHolding()) << "the entrance starts, the cloud covers the cat";
    EXPECT_EQ(h.panel->panel().alpha(), 0);
    h.line.advanceTo(8.31);
    EXPECT_EQ(h.panel->panel().alpha(), 1) << "the cat shows at the puff's peak";
    h.line.advanceTo(20);
    EXPECT_EQ(firstDrawn, 1) << "the later deadlines find the frame drawn";
}

TEST(OverlayPanelController, ACatSentAwayBeforeItsFirstFrameLeavesAndNoEntranceFollows) {
    struct Case {
        const char* rule;
        AppearStyle style;
        bool userReduceMotion;
    };
    const Case cases[] = {{"puff", AppearStyle::puff, false},
                          {"pop", AppearStyle::pop, false},
                          {"jump", AppearStyle::jump, false},
                          {"fade", AppearStyle::puff, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        PanelHarness h;
        h.panel->appearStyle = c.style;
        h.panel->userReduceMotion = c.userReduceMotion;
        h.panel->show();
        ASSERT_TRUE(h.panel->entranceWaitsForDraw());
        int left = 0;
        // The two exits report differently. fade() has one callback, called when the fade out is
        // over; disappear() takes one for the moment the cat is hidden and one for the end of the
        // effect.
        if (c.userReduceMotion)
            h.panel->fade(false, [&] { ++left; });
        else
            h.panel->disappear([&] { ++left; }, {});
        // The first frame comes late, on a busy machine, after the cat was sent away.
        h.line.advanceBy(0.05);
        // A first frame is what a waiting entrance starts on, so the exit must have called that
        // entrance off by now.
        h.drawFrames();
        h.line.advanceBy(0);
        EXPECT_FALSE(h.panel->entranceHolding()) << "no entrance after the exit";
        h.line.advanceBy(3);
        // Exactly one: the late frame must neither swallow the exit's callback nor cause it to run
        // again.
        EXPECT_EQ(left, 1) << "the exit finished";
    }
}

TEST(OverlayPanelController, AFirstFrameTellsOnceThenStartsTheEntranceOrFades) {
    struct Case {
        const char* rule;
        bool userReduceMotion;
    };
    const Case cases[] = {{"an entrance behind the cloud", false}, {"a fade under reduced motion", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        LogCapture capture;
        PanelHarness h;
        int firstDrawn = 0;
        h.panel->onFirstDrawn = [&] { ++firstDrawn; };
        h.panel->appearStyle = AppearStyle::puff;
        h.panel->userReduceMotion = c.userReduceMotion;
        h.panel->show();
        // Before the 1.5 s deadline, so the first view is still in place and no rebuild is
        // counted.
        h.line.advanceTo(0.5);
        h.drawFrames();
        h.line.advanceBy(0);
        EXPECT_EQ(firstDrawn, 1);
        EXPECT_TRUE(capture.contains(QStringLiteral("First frame shown after 0.50 s")));
        EXPECT_FALSE(h.panel->entranceWaitsForDraw());
        if (c.userReduceMotion) {
            EXPECT_FALSE(h.panel->entranceHolding());
            EXPECT_FALSE(h.panel->puff().isRunning());
            // The fade began at 0.5, so 0.15 of its 0.3 s have passed and alpha should be near a
            // half; it is full at 0.8.
            h.line.advanceTo(0.65);
            EXPECT_GT(h.panel->panel().alpha(), 0.3);
            EXPECT_LT(h.panel->panel().alpha(), 0.7);
            h.line.advanceTo(0.81);
            EXPECT_EQ(h.panel->panel().alpha(), 1) << "faded in over 0.3 s";
        } else {
            // The cloud runs at once while the cat stays clear until the peak, 0.3 s after the
            // entrance began at 0.5.
            EXPECT_TRUE(h.panel->entranceHolding());
            EXPECT_TRUE(h.panel->puff().isRunning());
            EXPECT_EQ(h.panel->panel().alpha(), 0);
            h.line.advanceTo(0.81);
            EXPECT_EQ(h.panel->panel().alpha(), 1);
        }
        h.drawFrames();
        // Passes the deadlines at 1.5, 3 and 8 s, each of which must find the frame drawn and do
        // nothing.
        h.line.advanceTo(10);
        EXPECT_EQ(firstDrawn, 1) << "once per build";
        EXPECT_EQ(h.panel->firstDrawRestarts(), 0) << "a drawn view is not rebuilt";
    }
}

TEST(OverlayPanelController, EachStyleEntersOnItsTimeline) {
    struct Case {
        const char* rule;
        AppearStyle style;
        std::vector<QString> expected;
    };
    // "apply" is the callback given to appear(), and "placed" is the harness's placement hook. The
    // jump's travel starts at 0.30 and lasts 0.34 s. Ticks 1/30 s apart first pass that at the
    // eleventh, after 0.367 s, so the arrival is logged at 0.67 although the landing pose is due
    // at 0.64.
    const Case cases[] = {
        {"puff: shows at the peak, settles 0.1 s later", AppearStyle::puff, {"apply at 0.30", "placed at 0.40"}},
        {"pop: shows at the peak, settles after its 0.38 s swell", AppearStyle::pop, {"apply at 0.30", "placed at 0.78"}},
        // The travel arrives on the first 1/30 s tick after its 0.34 s, and checks its place.
        {"jump: shows at the peak, lands at 0.64, settles at 0.94",
         AppearStyle::jump,
         {"apply at 0.30", "placed at 0.67", "placed at 0.94"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        PanelHarness h;
        h.showDrawn();
        h.panel->appearStyle = c.style;
        // The pose the cat has to come back to; the jump puts its own jump and land poses in
        // between.
        h.panel->play(CatState::idle);
        h.panel->appear(h.note("apply"));
        if (c.style == AppearStyle::jump) {
            // Facing right, the cat comes from behind it: 0.9 widths to the left.
            EXPECT_NEAR(h.panel->frame().minX(), 800 - 126, 1e-9);
            h.line.advanceTo(0.5);
            EXPECT_EQ(h.panel->renderer().currentState(), CatState::jump);
            EXPECT_GT(h.panel->frame().minX(), 800 - 126);
            // 0.63 and 0.645 lie on either side of the landing at 0.64, and both come before the
            // tick at 0.667 on which the travel arrives.
            h.line.advanceTo(0.63);
            EXPECT_EQ(h.panel->renderer().currentState(), CatState::jump);
            h.line.advanceTo(0.645);
            EXPECT_EQ(h.panel->renderer().currentState(), CatState::land);
        }
        h.line.advanceTo(2);
        EXPECT_EQ(h.log, c.expected);
        EXPECT_NEAR(h.panel->frame().minX(), 800, 1e-9) << "where it stood";
        EXPECT_EQ(h.panel->renderer().currentState(), CatState::idle) << "back to the pose it was given";
        EXPECT_FALSE(h.panel->isMoving());
    }
}

TEST(OverlayPanelController, EachStyleLeavesOnItsTimeline) {
    struct Case {
        const char* rule;
        AppearStyle style;
        std::vector<QString> expected;
        double landingX;
    };
    // For a cat 140 points wide, 0.7 widths are 98 points. The jump is not undone at the end: the
    // cat stays at 898, where the cloud hid it, while the other styles leave it at 800.
    const Case cases[] = {
        {"puff: goes at the peak, ends at 0.8", AppearStyle::puff, {"apply at 0.30", "end at 0.80"}, 800},
        {"pop: goes with the sparkles at 0.3, ends at 0.8", AppearStyle::pop, {"apply at 0.30", "end at 0.80"}, 800},
        {"jump: travels 0.7 widths by 0.4, goes in the cloud there, ends at 0.9",
         AppearStyle::jump,
         {"apply at 0.40", "end at 0.90"},
         800 + 98},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        PanelHarness h;
        h.showDrawn();
        h.panel->appearStyle = c.style;
        bool sparkled = false;
        h.panel->disappear(h.note("apply"), h.note("end"));
        if (c.style == AppearStyle::jump) {
            EXPECT_EQ(h.panel->renderer().currentState(), CatState::jump);
        }
        // Just past the peak, because the sparkles have to be looked for while they play; by the
        // end of the exit it would be too late to ask.
        h.line.advanceTo(0.31);
        if (c.style == AppearStyle::pop) sparkled = h.panel->sparkles().window() != nullptr;
        h.line.advanceTo(2);
        EXPECT_EQ(h.log, c.expected);
        EXPECT_NEAR(h.panel->frame().minX(), c.landingX, 1e-9);
        if (c.style == AppearStyle::pop) {
            EXPECT_TRUE(sparkled) << "the sparkles play at the peak";
        }
    }
}

TEST(OverlayPanelController, AJumpNearTheLeftEdgeComesFromTheRoomySide) {
    PanelHarness h(Point{10, 40});
    h.giveLook();
    EXPECT_EQ(h.panel->renderer().facing(), CatFacing::right);
    // Besides returning the direction of travel, with 1 for right, jumpDirection() may turn the
    // cat. From 1500 the starting point 1500 - 126 = 1374 is on the screen. From 10 it would be
    // -116, off the left edge, while the right side has room up to 10 + 126 + 140 = 276, so the
    // cat turns and travels left.
    EXPECT_EQ(h.panel->jumpDirection(1500, 126, true), 1) << "room behind: keeps its side";
    EXPECT_EQ(h.panel->renderer().facing(), CatFacing::right);
    EXPECT_EQ(h.panel->jumpDirection(10, 126, true), -1) << "no room behind, room in front: turns";
    EXPECT_EQ(h.panel->renderer().facing(), CatFacing::left);

    PanelHarness entrance(Point{10, 40});
    entrance.giveLook();
    entrance.showDrawn();
    entrance.panel->appearStyle = AppearStyle::jump;
    entrance.panel->appear({});
    EXPECT_EQ(entrance.panel->renderer().facing(), CatFacing::left);
    EXPECT_NEAR(entrance.panel->frame().minX(), 10 + 126, 1e-9) << "starts on its right";
    entrance.line.advanceTo(2);
    EXPECT_NEAR(entrance.panel->frame().minX(), 10, 1e-9) << "lands where it stood";
}

TEST(OverlayPanelController, ANewEffectSilencesTheOlderOnesDelayedSteps) {
    // A jump exit, and the cat is shown again with a puff before the exit's travel begins.
    PanelHarness h;
    h.showDrawn();
    h.panel->appearStyle = AppearStyle::jump;
    h.panel->disappear(h.note("hide"), h.note("hide end"));
    h.line.advanceTo(0.05);
    // Changing the style between the two calls is part of the case: the exit's delayed steps
    // belong to a jump while the panel is already set to puff.
    h.panel->appearStyle = AppearStyle::puff;
    h.panel->appear(h.note("show"));
    h.line.advanceTo(3);
    EXPECT_NEAR(h.panel->frame().minX(), 800, 1e-9) << "not where the old exit aimed";
    // "hide" must be absent: the exit's first delayed step comes due at 0.10, finds a newer effect
    // and reports only its end. The puff started at 0.05, so it shows the cat at 0.05 + 0.30 =
    // 0.35 and settles 0.1 s later.
    EXPECT_EQ(h.log, (std::vector<QString>{"hide end at 0.10", "show at 0.35", "placed at 0.45"}))
        << "the old exit hides nothing after the show; its caller still hears the end";

    // The puff's own steps still run, once, when a new cloud takes over.
    PanelHarness p;
    p.showDrawn();
    p.panel->appearStyle = AppearStyle::puff;
    p.panel->disappear(p.note("hide"), p.note("hide end"));
    p.line.advanceTo(0.1);
    p.panel->appear(p.note("show"));
    p.line.advanceTo(3);
    // A puff that is cut short runs its remaining steps when the new one takes over, so both hide
    // lines read 0.10 instead of 0.30 and 0.80. They come before the new puff's steps, which
    // leaves the cat shown.
    EXPECT_EQ(p.log, (std::vector<QString>{"hide at 0.10", "hide end at 0.10", "show at 0.40", "placed at 0.50"}));
}

TEST(OverlayPanelController, FadesShowOverAQuarterSecondAndHideOverAFifth) {
    PanelHarness h;
    h.showDrawn();
    h.panel->fade(false, h.note("hidden"));
    h.line.advanceTo(0.1);
    // Half of the 0.2 s fade out has passed.
    EXPECT_NEAR(h.panel->panel().alpha(), 0.5, 0.1);
    h.line.advanceTo(0.25);
    EXPECT_EQ(h.log, (std::vector<QString>{"hidden at 0.20"}));
    EXPECT_EQ(h.panel->panel().alpha(), 1) << "opaque again for the next show";

    // Hiding calls back at the end, when the cat is clear and its window can be taken away.
    // Showing calls back at the start, here at 0.25, while alpha is 0, so a window put up in the
    // callback appears clear and then fades in.
    h.panel->fade(true, h.note("shown"));
    EXPECT_EQ(h.panel->panel().alpha(), 0);
    h.line.advanceTo(0.6);
    EXPECT_EQ(h.panel->panel().alpha(), 1);
    EXPECT_EQ(h.log.back(), QStringLiteral("shown at 0.25"));
}

// The cat steps aside with a vanishing hop, and the user hides it and shows it again while the
// hop's effect still runs, the way the cat controller does it. However the two overlap, the cat
// comes back opaque and clickable, and the next step aside is taken.
TEST(OverlayPanelController, AHideAndShowDuringAVanishingHopLeaveTheCatWhole) {
    struct Case {
        const char* rule;
        bool userReduceMotion;
        double hideAt;
    };
    // hideAt counts from the start of the hop. Under reduced motion the fade out lasts 0.2 s and
    // the fade in another 0.25 s, so 0.1 and 0.3 fall in different halves. With the puff, the peak
    // at 0.3 separates 0.1 from 0.4.
    const Case cases[] = {
        {"reduced motion: hidden during the hop's fade out", true, 0.1},
        {"reduced motion: hidden during the hop's fade in", true, 0.3},
        {"puff: hidden before the hop's peak", false, 0.1},
        {"puff: hidden while the hop's entrance cloud runs", false, 0.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // The hops below aim for the screen's bottom surface, so this harness gets one and the cat
        // starts out standing on it.
        PanelHarness h({800, 0}, std::make_shared<WholeFloor>());
        h.showDrawn();
        // The cat's drawn pixels, as its view would report them.
        h.panel->panel().setInputRegion(QRegion(30, 20, 80, 100));
        // Reads the region that was last sent for the window. An empty region takes no clicks, and
        // a region not yet sent counts as not clickable too.
        const auto takesClicks = [&] {
            const auto& sent = h.panel->panel().sentInputRegion();
            return sent && !sent->isEmpty();
        };
        ASSERT_TRUE(takesClicks()) << "the drawn cat takes clicks to begin with";
        h.panel->appearStyle = AppearStyle::puff;
        h.panel->userReduceMotion = c.userReduceMotion;
        const auto hide = [&] {
            // The window is taken away inside the callback, which comes at the end of a fade but
            // at the peak of a puff.
            const auto orderOut = [&] { h.panel->panel().hide(); };
            if (c.userReduceMotion)
                h.panel->fade(false, orderOut);
            else
                h.panel->disappear(orderOut, {});
        };
        // Here the callback comes at the start of the fade, or at the puff's peak, so the window
        // returns while the cat is clear or behind the cloud.
        const auto showAgain = [&] {
            const auto orderIn = [&] { h.panel->show(); };
            if (c.userReduceMotion)
                h.panel->fade(true, orderIn);
            else
                h.panel->appear(orderIn);
        };

        // hopInFlight keeps a second hop from starting while one runs. A hop that was interrupted
        // without clearing it would leave the cat unable to step aside from then on.
        h.panel->movers().hops.hop(1200, SurfaceKind::screenBottom);
        ASSERT_TRUE(h.panel->hopInFlight);
        h.line.advanceTo(c.hideAt);
        hide();
        // The latest case hides at 0.4 and its puff peaks at 0.7, so by 1.0 the window is gone in
        // each row.
        h.line.advanceTo(1);
        EXPECT_FALSE(h.panel->panel().isVisible());
        showAgain();
        // Both ways of showing started at 1.0: the fade is full at 1.25, and the puff shows the
        // cat at 1.3.
        h.line.advanceTo(1.8);
        EXPECT_TRUE(h.panel->panel().isVisible());
        EXPECT_EQ(h.panel->panel().alpha(), 1) << "drawn whole";
        EXPECT_TRUE(takesClicks());

        h.line.advanceTo(5);
        EXPECT_FALSE(h.panel->hopInFlight) << "the interrupted hop let go of its guard";
        // Where the interrupted hop left the cat is not prescribed here, only that the next hop
        // starts from there and reaches 400.
        const double before = h.panel->frame().midX();
        h.panel->movers().hops.hop(400, SurfaceKind::screenBottom);
        EXPECT_TRUE(h.panel->hopInFlight) << "the next step aside is taken";
        h.line.advanceTo(8);
        EXPECT_NE(h.panel->frame().midX(), before);
        EXPECT_NEAR(h.panel->frame().midX(), 400, 1e-6);
        EXPECT_FALSE(h.panel->hopInFlight);
        EXPECT_EQ(h.panel->panel().alpha(), 1);
        EXPECT_EQ(h.line.activeCount(), 0) << "no animation left running";
    }
}

TEST(OverlayPanelController, TheRenderingGateLogsChangesButTellsEveryTime) {
    LogCapture capture;
    PanelHarness h;
    std::vector<bool> told;
    h.panel->onRenderingChanged = [&](bool drawing) { told.push_back(drawing); };
    // The arguments are hidden, locked and frozen, in that order, as the log line spells them out.
    h.panel->setRendering(true, false, false);
    h.panel->setRendering(true, false, false);
    EXPECT_EQ(told, (std::vector<bool>{false, false}));
    EXPECT_EQ(capture.lines().filter(QStringLiteral("Rendering paused (hidden: true, locked: false, frozen: false)")).size(),
              1);
    EXPECT_TRUE(h.panel->renderView()->isPaused());
    h.line.advanceTo(5);
    h.panel->setRendering(false, false, false);
    EXPECT_FALSE(h.panel->renderView()->isPaused());
    // The watchdog treats a last frame more than 3 s old as a stall, so without this restart the 5
    // s pause would count against the view as soon as it resumed.
    EXPECT_EQ(h.panel->scene().lastFrameAt, h.line.clock.now()) << "resuming restarts the watchdog's clock";
    EXPECT_EQ(capture.lines().filter(QStringLiteral("Rendering resumed")).size(), 1);
}

// Displays whose sleep the test sets, recording whether they are asked to stand by.
class ScriptedDisplays final : public DisplaySleep {
public:
    bool asleep = false;
    bool standingBy = false;
    bool isAvailable() const override { return true; }
    bool isAsleep() const override { return asleep; }
    void setStandingBy(bool on) override { standingBy = on; }
    void sleep(bool on) {
        // Set before the signal goes out, so a receiver that asks isAsleep() gets the new answer.
        asleep = on;
        Q_EMIT asleepChanged(on);
    }
};

TEST(OverlayPanelController, DisplaySleepRestsWhileNothingWouldBeDrawnAnyway) {
    ScriptedDisplays displays;
    PanelHarness h({800, 40}, std::make_shared<NoSurfaces>(), &displays);
    struct Case {
        bool hidden, locked, frozen, displaysAsleep, standingBy;
    };
    // The rows add up to one rule: stand by when hidden, or when frozen while the displays are
    // awake. Being locked asks for nothing by itself, and in the last row hidden outweighs the
    // sleeping displays.
    const Case cases[] = {
        {false, false, false, false, false},
        {true, false, false, false, true},
        {false, true, false, false, false},   // locked: the displays may sleep meanwhile
        {false, false, true, false, true},    // frozen while the user is away
        {false, false, true, true, false},    // frozen by sleeping displays: waits for them to wake
        {true, false, true, true, true},
    };
    for (const Case& c : cases) {
        // The rows share one panel and run in order, so the signal is sent only where the panel's
        // own view of the displays differs from the row.
        if (h.panel->displaysAsleep() != c.displaysAsleep) displays.sleep(c.displaysAsleep);
        h.panel->setRendering(c.hidden, c.locked, c.frozen);
        EXPECT_EQ(displays.standingBy, c.standingBy)
            << "hidden " << c.hidden << " locked " << c.locked << " frozen " << c.frozen << " asleep " << c.displaysAsleep;
    }
    // The last row left the displays asleep, so this also shows that sleep without hiding or
    // freezing asks for no standby.
    h.panel->setRendering(false, false, false);
    EXPECT_FALSE(displays.standingBy);
}

TEST(OverlayPanelController, SaverCapsTheRateExceptWhileWalkingJumpingOrLanding) {
    struct Case {
        const char* rule;
        CatState pose;
        EnergyMode energy;
        bool capped;
        bool drawn = true;
    };
    const Case cases[] = {
        {"idle in saver is capped", CatState::idle, EnergyMode::saver, true},
        {"before the first frame is drawn the cap waits", CatState::idle, EnergyMode::saver, false, false},
        {"walking in saver keeps its clip's rate", CatState::walk, EnergyMode::saver, false},
        {"jumping in saver keeps its clip's rate", CatState::jump, EnergyMode::saver, false},
        {"landing in saver keeps its clip's rate", CatState::land, EnergyMode::saver, false},
        {"idle at full energy keeps its clip's rate", CatState::idle, EnergyMode::full, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        PanelHarness h;
        h.panel->energyMode = c.energy;
        if (c.drawn) h.showDrawn();
        h.panel->play(c.pose);
        const double clip = h.panel->renderer().currentClipFPS().value_or(30);
        // The uncapped rate comes from the policy at full energy, so the expectation follows the
        // clip and the current motion instead of repeating a number. A renderer without a clip
        // rate counts as 30.
        const int uncapped =
            RenderPolicy::framesPerSecond(clip, h.panel->renderer().motion().isActive(), EnergyMode::full);
        // With a clip no faster than the cap, the capped and uncapped rows would expect the same
        // number and the test would prove nothing.
        ASSERT_GT(uncapped, RenderPolicy::saverFramesPerSecond) << "the clip must run faster than the cap";
        const int expected = c.capped ? RenderPolicy::saverFramesPerSecond : uncapped;
        EXPECT_EQ(h.panel->framesPerSecond(), expected);
        // The panel works the rate out and the view has to be told it, so both are checked after
        // the pose has changed.
        EXPECT_EQ(h.panel->renderView()->preferredFramesPerSecond(), expected);
    }
}

TEST(OverlayPanelController, AStalledViewIsRebuiltAtMostEveryTenSeconds) {
    LogCapture capture;
    PanelHarness h;
    h.showDrawn();
    // Exposure comes from the real event loop, which the fake timeline does not drive, so it has
    // to be waited for.
    ASSERT_TRUE(waitUntil([&] { return h.panel->panel().windowHandle()->isExposed(); }));
    // Puts the last frame at a known moment, so that the two advances make its age exactly 3 s and
    // then 3.5 s.
    h.panel->scene().lastFrameAt = h.line.clock.now();
    h.line.advanceBy(3);
    h.panel->checkRenderHealth(h.line.clock.now());
    EXPECT_EQ(h.panel->lastRebuildAt(), std::nullopt) << "exactly 3 s is not a stall";
    h.line.advanceBy(0.5);
    h.panel->checkRenderHealth(h.line.clock.now());
    ASSERT_TRUE(h.panel->lastRebuildAt());
    EXPECT_TRUE(capture.contains(QStringLiteral("Watchdog: last frame 3.50 s ago, last check 0.50 s ago")));
    EXPECT_TRUE(capture.contains(QStringLiteral("Rendering rebuilt (watchdog)")));
    // Gives the rebuilt view a first frame, so its own first-draw deadlines do not add rebuilds
    // during the long wait that follows.
    h.drawFrames();
    h.line.advanceBy(0);

    const Date rebuilt = *h.panel->lastRebuildAt();
    h.line.advanceTo(h.line.elapsed() + 9.9);
    // Makes the last frame more than a hundred seconds old, so the view counts as stalled beyond
    // doubt and only the ten-second limit can hold back a rebuild.
    h.panel->scene().lastFrameAt = rebuilt - 100;
    h.panel->checkRenderHealth(h.line.clock.now());
    EXPECT_EQ(h.panel->lastRebuildAt(), rebuilt) << "9.9 s after a rebuild it is left alone";
    h.line.advanceBy(0.1);
    h.panel->checkRenderHealth(h.line.clock.now());
    EXPECT_NE(h.panel->lastRebuildAt(), rebuilt) << "10 s after it, it is rebuilt";

    h.panel->isDragging = true;
    const auto before = h.panel->lastHealthCheckAt();
    // Thirty seconds on, both the stall and the ten-second limit would allow a rebuild, so the
    // drag alone stops it. The check's own time stamp must stay as it was too.
    h.panel->checkRenderHealth(h.line.clock.now() + 30);
    EXPECT_EQ(h.panel->lastHealthCheckAt(), before) << "a drag is no check at all";
}

TEST(OverlayPanelController, ARebuildKeepsTheLabelTheRateAndThePause) {
    PanelHarness h;
    // Everything from here to the pause is set on the old view, so whatever the new one shows must
    // have been carried over by the rebuild.
    h.panel->accessibilityName = [] { return QStringLiteral("Miso"); };
    h.panel->energyMode = EnergyMode::saver;
    h.panel->play(CatState::sleep);
    h.panel->setRendering(true, false, false);
    const QString label = h.panel->renderView()->accessibleName();
    EXPECT_TRUE(label.contains(QStringLiteral("Miso")));
    h.panel->rebuildRenderView(QStringLiteral("wake"));
    SpriteView* view = h.panel->renderView();
    EXPECT_EQ(view->accessibleName(), label);
    EXPECT_EQ(view->preferredFramesPerSecond(), h.panel->framesPerSecond());
    EXPECT_TRUE(view->isPaused());
    // The scene is not rebuilt: the new view takes over the same object, and the window now holds
    // the new view.
    EXPECT_EQ(view->scene(), &h.panel->scene());
    EXPECT_EQ(h.panel->panel().content(), view);
}

TEST(OverlayPanelController, AccessibilityOffersTheFiveActionsOnlyWithAHandler) {
    PanelHarness h;
    h.panel->accessibilityName = [] { return QStringLiteral("Miso"); };
    h.panel->play(CatState::idle);
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(h.panel->renderView());
    ASSERT_TRUE(element);
    EXPECT_EQ(element->role(), QAccessible::Graphic);
    EXPECT_EQ(element->text(QAccessible::Name), h.panel->renderView()->accessibleName());
    ASSERT_TRUE(element->actionInterface());
    EXPECT_TRUE(element->actionInterface()->actionNames().isEmpty()) << "nothing would handle them";

    std::vector<CatContextAction> chosen;
    h.panel->onContextMenuAction = [&](CatContextAction action) { chosen.push_back(action); };
    // This is the same interface object as before. It works out its list at each question, so
    // setting a handler is enough to make the actions appear.
    EXPECT_EQ(element->actionInterface()->actionNames(),
              (QStringList{"Pet", "Stretch now", "Hop down", "Hide Cat", QStringLiteral("Settings\u2026")}));
    element->actionInterface()->doAction(QStringLiteral("Hide Cat"));
    // A name outside the list is ignored, which is why a single choice arrives.
    element->actionInterface()->doAction(QStringLiteral("Nonsense"));
    EXPECT_EQ(chosen, (std::vector<CatContextAction>{CatContextAction::hideCat}));
}

TEST(OverlayPanelController, ARightClickOpensTheCatMenuOrThePlainOne) {
    PanelHarness h;
    h.showDrawn();
    std::vector<std::pair<Point, QWidget*>> catMenus;
    h.panel->onShowCatMenu = [&](Point at, QWidget* view) { catMenus.push_back({at, view}); };
    h.panel->presentContextMenu(Point{850, 100});
    ASSERT_EQ(catMenus.size(), 1u);
    EXPECT_EQ(catMenus[0].first, (Point{850, 100}));
    EXPECT_EQ(catMenus[0].second, h.panel->panel().content());
    EXPECT_FALSE(h.panel->contextMenu()) << "no plain menu beside the cat menu";

    // The plain menu is the fallback: it appears only when no callback for the cat menu is set.
    h.panel->onShowCatMenu = nullptr;
    std::vector<CatContextAction> chosen;
    h.panel->onContextMenuAction = [&](CatContextAction action) { chosen.push_back(action); };
    h.panel->presentContextMenu(Point{300, 700});
    QMenu* menu = h.panel->contextMenu();
    ASSERT_TRUE(menu);
    QStringList titles;
    for (QAction* action : menu->actions()) titles << action->text();
    EXPECT_EQ(titles, (QStringList{"Pet", "Stretch now", "Hop down", "Hide Cat", QStringLiteral("Settings\u2026")}));
    ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }));
    // 700 points up from the bottom of a 1080-high screen is Qt's y 380.
    EXPECT_EQ(menu->pos(), QPoint(300, 380));
    // Index 1 is "Stretch now"; the order of titles checked above is what makes this index right.
    menu->actions()[1]->trigger();
    EXPECT_EQ(chosen, (std::vector<CatContextAction>{CatContextAction::stretchNow}));

    QAction stray(QStringLiteral("Stray"));
    // A bare number is data, but not of the action's type, so it must not be read as a
    // CatContextAction.
    stray.setData(3);
    h.panel->contextMenuItemSelected(&stray);
    EXPECT_EQ(chosen.size(), 1u) << "an item that carries no action does nothing";
    menu->close();
}

TEST(OverlayPanelController, PlayPublishesThePoseAndKeepsOnlyATravellingMovement) {
    PanelHarness h;
    std::vector<CatState> published;
    h.panel->onPosePublished = [&](CatState state) { published.push_back(state); };
    struct Case {
        CatState pose;
        bool keepsMovement;
    };
    const Case cases[] = {{CatState::walk, true}, {CatState::jump, true}, {CatState::land, true}, {CatState::sit, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(toString(c.pose).toStdString());
        MovementEngine::Movement movement;
        movement.duration = 1;
        movement.to = {900, 40};
        // The timeline is not advanced in this loop, so a movement that has stopped can only have
        // been cancelled by play().
        h.panel->movement().animateMovement(movement);
        h.panel->play(c.pose);
        EXPECT_EQ(h.panel->isMoving(), c.keepsMovement);
        EXPECT_EQ(h.panel->lastState(), c.pose);
        // Ends what the travelling poses kept, so that one row's movement is not still running in
        // the next.
        h.panel->movement().cancelMovement();
    }
    EXPECT_EQ(published, (std::vector<CatState>{CatState::walk, CatState::jump, CatState::land, CatState::sit}));
}

TEST(OverlayPanelController, ResizeKeepsTheBottomLeftCorner) {
    PanelHarness h;
    int drawingChanges = 0;
    h.panel->onDrawingChanged = [&] { ++drawingChanges; };
    h.panel->resize(140);
    EXPECT_EQ(drawingChanges, 0) << "the same size changes nothing";
    h.panel->resize(200);
    EXPECT_EQ(h.panel->frame(), Rect(800, 40, 200, 200));
    // Qt measures from the top: growing by 60 points lifts the window's top from 900 to 840, while
    // its bottom stays at 1040.
    EXPECT_EQ(h.panel->panel().geometry(), QRect(800, 1080 - 40 - 200, 200, 200)) << "grown up and to the right";
    EXPECT_EQ(h.panel->scene().size(), (Size{200, 200}));
    EXPECT_DOUBLE_EQ(h.panel->renderer().boxSize(), 200);
    EXPECT_EQ(drawingChanges, 1);
}

TEST(OverlayPanelController, ADragThroughTheSceneMovesThePanelAndSettlesItOnTheFloor) {
    PanelHarness h;
    std::vector<QString> calls;
    h.panel->onDragStart = [&] { calls.push_back(QStringLiteral("start")); };
    h.panel->onDragEnd = [&] { calls.push_back(QStringLiteral("end")); };
    // Hands the events straight to the scene. The local position stays at (70, 70) throughout, so
    // the drag has to follow the global one.
    const auto send = [&](QEvent::Type type, QPointF global, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(70, 70), global, button, held, Qt::NoModifier);
        if (type == QEvent::MouseButtonPress) h.panel->scene().mousePressed(&event);
        else if (type == QEvent::MouseMove) h.panel->scene().mouseMoved(&event);
        else h.panel->scene().mouseReleased(&event);
    };
    // The panel's top left is at Qt (800, 900); the press lands on the cat.
    send(QEvent::MouseButtonPress, QPointF(870, 970), Qt::LeftButton, Qt::LeftButton);
    // The pointer goes 200 right and 300 up. Qt's y shrinks upward, so the panel's y becomes 40 +
    // (970 - 670) = 340 and its x 800 + 200 = 1000.
    send(QEvent::MouseMove, QPointF(1070, 670), Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(h.panel->isDragging);
    EXPECT_EQ(h.panel->frame(), Rect(1000, 340, 140, 140)) << "followed the pointer";
    send(QEvent::MouseButtonRelease, QPointF(1070, 670), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(h.panel->isDragging);
    EXPECT_EQ(calls, (std::vector<QString>{QStringLiteral("start"), QStringLiteral("end")}));
    // Long enough for the glide down, which takes 0.25 s.
    h.line.advanceBy(0.3);
    EXPECT_FALSE(h.panel->isMoving());
    EXPECT_NEAR(h.panel->frame().minY(), 0, 1e-6) << "no surfaces: the screen's bottom edge";
    EXPECT_NEAR(h.panel->frame().minX(), 1000, 1e-6);
    EXPECT_EQ(h.log.size(), 1u) << "the glide's arrival checked the placement";
}

TEST(OverlayPanelController, ADroppedCatLandsThoughItChangesPoseOnTheWayDown) {
    // The cat controller answers the drag's end with the idle pose, and its next tick may pick
    // another pose that stays in place before the 0.25 s glide is over.
    PanelHarness h({800, 0}, std::make_shared<WholeFloor>());
    h.showDrawn();
    // A pose that stays in place normally cancels movement, and this call comes with the release.
    // The glide to the floor has to survive it, or the cat would hang at y 400.
    h.panel->onDragEnd = [&] { h.panel->play(CatState::idle); };
    const auto send = [&](QEvent::Type type, QPointF global, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(70, 70), global, button, held, Qt::NoModifier);
        if (type == QEvent::MouseButtonPress) h.panel->scene().mousePressed(&event);
        else if (type == QEvent::MouseMove) h.panel->scene().mouseMoved(&event);
        else h.panel->scene().mouseReleased(&event);
    };
    // The panel's top left is at Qt (800, 940); lifted 400 points and 200 to the right.
    send(QEvent::MouseButtonPress, QPointF(870, 1010), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, QPointF(1070, 610), Qt::NoButton, Qt::LeftButton);
    ASSERT_EQ(h.panel->frame(), Rect(1000, 400, 140, 140));
    send(QEvent::MouseButtonRelease, QPointF(1070, 610), Qt::LeftButton, Qt::NoButton);
    h.line.advanceBy(0.1);
    // A second pose that stays in place, 0.1 s into the glide; it too must leave the cat falling.
    h.panel->play(CatState::sit);
    h.line.advanceBy(0.3);
    EXPECT_FALSE(h.panel->isMoving());
    EXPECT_NEAR(h.panel->frame().minY(), 0, 1e-6) << "on the floor, not left in the air";
    EXPECT_NEAR(h.panel->frame().minX(), 1000, 1e-6);
    EXPECT_EQ(h.log.size(), 1u) << "the glide's arrival checked the placement";
}

TEST(OverlayPanelController, TheCatControllersViewMovesTheRealWindow) {
    PanelHarness h({800, 300}, std::make_shared<WholeFloor>());
    OverlayCatPanel cat(*h.panel);
    const ScreenInfo screen = *h.screens.primaryScreen();
    // The cat has not been placed on this screen yet, so its x of 800 gives way to 40. The call
    // also records the screen's id, which is why the second call keeps x and only brings y from
    // 300 down to 0.
    cat.placeOnBottomFloor(screen);
    EXPECT_EQ(cat.frame(), Rect(40, 0, 140, 140)) << "not shown yet: it arrives 40 points in";
    EXPECT_EQ(cat.lastPlacedScreenID(), screen.id);
    EXPECT_EQ(h.panel->panel().geometry(), QRect(40, 940, 140, 140));
    h.panel->setOrigin({800, 300});
    cat.placeOnBottomFloor(screen);
    EXPECT_EQ(cat.frame(), Rect(800, 0, 140, 140)) << "placed there before: it keeps its x";

    // Sets the direction to the right, so that the distance walked adds to x.
    h.panel->heading = 1;
    cat.walk(3);  // the placeholder look has no stride: 105 to 195 points
    h.line.advanceBy(3.1);
    EXPECT_FALSE(h.panel->isMoving());
    // The distance lies within a range, so both ends are checked instead of one value; the tiny
    // allowance covers floating-point rounding.
    EXPECT_GE(cat.frame().minX(), 800 + 105 - 1e-6);
    EXPECT_LE(cat.frame().minX(), 800 + 195 + 1e-6);
    // The frame may hold fractions while a window sits on whole pixels, so the two agree only
    // after rounding.
    EXPECT_EQ(h.panel->panel().geometry().x(), int(std::lround(cat.frame().minX())));

    bool asked = false;
    // Sets the flag and returns true in one expression: the flag shows that the call got through
    // to this callback, and the result shows that its answer came back.
    cat.setOnDockEdge([&](bool) { return asked = true; });
    ASSERT_TRUE(h.panel->onDockEdge);
    EXPECT_TRUE(h.panel->onDockEdge(false));
    EXPECT_TRUE(asked);
    EXPECT_FALSE(cat.dockRideTarget()) << "standing on its floor";
    EXPECT_FALSE(cat.planWalkOffDock(screen, 1)) << "not on the Dock";
}

}  // namespace
