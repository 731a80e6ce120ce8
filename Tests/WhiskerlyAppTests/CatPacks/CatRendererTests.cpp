/*
 * Tests how CatRenderer turns a look and a pose into sprite nodes: the cat, its outline copies,
 * its shadow and the motion node. setCat chooses the look and pixel scale and play the pose; a
 * clip whose frames are not ready starts only once its decode is posted back, so tests drain the
 * decode queue before checking it. RendererHarness advances the scene's actions by hand, with no
 * window and no real time. The later tests put the renderer in a SpriteView to count paints,
 * compositions and ticks.
 */
#include "CatPacks/CatRenderer.h"
#include "CatPacks/LogCapture.h"
#include "CatPacks/LookFixtures.h"
#include "CatPacks/MemoryPackSource.h"
#include "CatPacks/PlaceholderTextureFactory.h"
#include "Platform/SerialQueue.h"
#include "Platform/Sprite/SpriteView.h"
#include "AppTestSupport.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// Waits for the decodes already queued, then lets their results reach the renderer on this thread.
// Before this call, a clip that was not ready is still pending.
void drainRendererDecodes() {
    CatTextureCache::queue().sync([] {});
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

struct RendererLookSpec {
    QString identity = QStringLiteral("memory:look");
    bool supportsMirroring = true;
    bool walkLeft = false;
    bool happy = false;
    // False keeps sit in the manifest but leaves its files out, so the clip exists and cannot be
    // decoded.
    bool sitDecodes = true;
    // Frames named here stay in their clips but have no file, which makes the decode of those
    // clips fail.
    std::set<QString> missingFrames;
    int canvas = 32;
};

// idle (a base frame, a two-frame glance, the base again), walk (12 frames at a nominal 24
// fps, no stride), sit (2), groom (3, looping), happy (optional), walk_left (optional).
CatPack rendererLook(const RendererLookSpec& spec = {}) {
    CatManifest m = simpleManifest(QStringLiteral("look"), QStringLiteral("Look"), spec.canvas);
    m.supportsMirroring = spec.supportsMirroring;
    // The glance test cuts i1 and i2 out of this clip; the closing i0 shares one file with the
    // first.
    m.clips["idle"] = {{"i0", "i1", "i2", "i0"}, 12, true, false};
    std::vector<QString> walk;
    for (int i = 0; i < 12; ++i) walk.push_back(QStringLiteral("w%1").arg(i));
    m.clips["walk"] = {walk, 24, true, false};
    if (spec.walkLeft) m.clips["walk_left"] = {{"wl0", "wl1"}, 24, true, false};
    m.clips["sit"] = {{"s0", "s1"}, 12, true, false};
    m.clips["groom"] = {{"g0", "g1", "g2"}, 12, true, false};
    if (spec.happy) m.clips["happy"] = {{"h0", "h1", "h2", "h1", "h0"}, 10, false, false};
    m.fallbackClip = QStringLiteral("idle");
    std::map<QString, QByteArray> files;
    const QByteArray frame = pngBytes(spec.canvas, spec.canvas);
    for (const auto& [name, clip] : m.clips)
        for (const auto& f : clip.frames) {
            if (spec.missingFrames.contains(f)) continue;
            if (!spec.sitDecodes && name == QLatin1String("sit")) continue;
            files[f + ".png"] = frame;
        }
    return CatPack{m, std::make_shared<MemoryPackSource>(QStringLiteral("look"), files), spec.identity, std::nullopt,
                   false};
}

struct RendererHarness {
    // Declared first because the renderer is built on a reference to it and has to be destroyed
    // before it.
    SpriteScene scene{Size{100, 100}};
    CatRenderer renderer{scene, 100, CatManifest::fallbackDevPlaceholder()};
    int clipsStarted = 0;
    std::vector<QString> failed;

    RendererHarness() {
        renderer.onClipStarted = [this] { ++clipsStarted; };
        renderer.onPackFailed = [this](const QString& id) { failed.push_back(id); };
    }
    // Runs the actions at 30 steps a second, rounding the time up to whole steps: advance(0.25)
    // makes 8 of them, about 0.267 s. The 1e-9 keeps rounding in the running sum from adding a
    // step, so that advance(1.0) makes 30.
    void advance(double seconds, double step = 1.0 / 30) {
        for (double t = 0; t < seconds - 1e-9; t += step) scene.root().advanceActions(step);
    }
    QString clip() const { return renderer.currentClipName().value_or(QString()); }
};

TEST(CatRenderer, ANewRendererShowsNothingUntilALookIsSet) {
    RendererHarness h;
    h.renderer.play(CatState::idle);
    EXPECT_EQ(h.renderer.node().alpha, 0);
    EXPECT_TRUE(h.renderer.shadow().isHidden);
    ASSERT_TRUE(h.renderer.node().texture) << "the placeholder is ready behind the curtain";

    // Having no look is already the renderer's state, so nothing is rebuilt and the result is
    // false; the call still lifts the curtain.
    EXPECT_FALSE(h.renderer.setCat(std::nullopt, 2));
    EXPECT_EQ(h.renderer.node().alpha, 1);
    EXPECT_FALSE(h.renderer.shadow().isHidden);
    ASSERT_TRUE(h.renderer.node().texture);
    EXPECT_EQ(h.renderer.node().texture->size(), QSize(200, 200)) << "box × backing scale";
    EXPECT_EQ(h.renderer.node().anchorPoint, (Point{0.5, 0.5})) << "the placeholder fills the box";
}

TEST(CatRenderer, SetCatRebuildsOnlyForANewLookOrPixelSize) {
    RendererHarness h;
    const CatPack look = rendererLook();
    struct Case {
        const char* rule;
        std::optional<CatPack> pack;
        double scale;
        bool rebuilt;
    };
    // Keeps the identity but changes the name and loses a clip, to show that the manifest is not
    // compared.
    CatPack sameIdentity = look;
    sameIdentity.manifest.displayName = QStringLiteral("Changed");
    sameIdentity.manifest.clips.erase("groom");
    RendererLookSpec other;
    other.identity = QStringLiteral("memory:other");
    // The rows run in order on one renderer, and each builds on what the row before left: the
    // scale of 1 from the third row stays in force to the end.
    const Case cases[] = {
        {"a first look", look, 2, true},
        {"the same look again", look, 2, false},
        {"a new display scale", look, 1, true},
        {"same identity, other manifest: never reloaded", sameIdentity, 1, false},
        {"another look", rendererLook(other), 1, true},
        {"no look after a look", std::nullopt, 1, true},
        {"no look again", std::nullopt, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(h.renderer.setCat(c.pack, c.scale), c.rebuilt);
    }
    drainRendererDecodes();
}

TEST(CatRenderer, ALookStandsOnItsFeetWithTheShadowUnderThem) {
    RendererHarness h;
    RendererLookSpec spec;
    spec.canvas = 256;
    h.renderer.setCat(rendererLook(spec), 2);
    h.renderer.play(CatState::idle);
    drainRendererDecodes();
    EXPECT_EQ(h.clip(), "idle");
    // The feet are taken to be a tenth of the way up the frame: it is anchored at 0.1, and the
    // motion node stands at 0.1 × 100 = 10 points.
    EXPECT_EQ(h.renderer.node().anchorPoint, (Point{0.5, 0.1}));
    EXPECT_EQ(h.renderer.motion().node->position, (Point{50, 10}));
    EXPECT_EQ(h.renderer.shadow().position, (Point{50, 10}));
    EXPECT_EQ(h.renderer.shadow().size, (Size{62, 13}));
    ASSERT_TRUE(h.renderer.shadow().texture);
    EXPECT_EQ(h.renderer.shadow().texture->size(), QSize(124, 26));
    EXPECT_EQ(CatRenderer::shadowTexture({62, 13}, 2), h.renderer.shadow().texture) << "one image per size and scale";
    EXPECT_EQ(h.renderer.node().texture->size(), QSize(200, 200)) << "decoded at box × scale";
    for (const auto& copy : h.renderer.outline()) {
        EXPECT_EQ(copy->texture, h.renderer.node().texture) << "the outline reuses the cat's frames";
        EXPECT_EQ(copy->anchorPoint, h.renderer.node().anchorPoint);
        EXPECT_DOUBLE_EQ(std::abs(copy->position.x) + std::abs(copy->position.y), 1.1);
    }
    // Just past one idle frame at 12 fps, so the cat has moved on from i0 to i1 and the copies
    // must have followed.
    h.advance(1.0 / 12 + 0.01);
    for (const auto& copy : h.renderer.outline()) EXPECT_EQ(copy->texture, h.renderer.node().texture) << "in step";
}

TEST(CatRenderer, WalkClipResolutionAndMirroring) {
    struct Case {
        const char* rule;
        bool mirroring;
        bool walkLeft;
        CatFacing facing;
        const char* clip;
        double xScale;
    };
    // Mirroring wins over walk_left when the look allows it; only a look that forbids it uses
    // walk_left, and xScale then stays 1. Without walk_left such a cat walks left on its
    // right-facing frames.
    const Case cases[] = {
        {"unmirrorable look with walk_left plays it unmirrored", false, true, CatFacing::left, "walk_left", 1},
        {"unmirrorable look without walk_left plays walk unmirrored", false, false, CatFacing::left, "walk", 1},
        {"mirrorable look plays walk mirrored", true, true, CatFacing::left, "walk", -1},
        {"facing right is the frames' own way", false, true, CatFacing::right, "walk", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        RendererHarness h;
        RendererLookSpec spec;
        spec.supportsMirroring = c.mirroring;
        spec.walkLeft = c.walkLeft;
        h.renderer.setCat(rendererLook(spec), 1);
        h.renderer.play(CatState::walk);
        // Facing is set after play, so in the first row the clip has to change from walk to
        // walk_left.
        h.renderer.face(c.facing);
        drainRendererDecodes();
        EXPECT_EQ(h.clip(), c.clip);
        EXPECT_EQ(h.renderer.node().xScale, c.xScale);
    }
}

TEST(CatRenderer, FacingBeforeAnyLookIsForgotten) {
    RendererHarness h;
    h.renderer.play(CatState::walk);
    // Ignored rather than stored, so a look set later starts facing right; the same call works
    // once a look is there.
    h.renderer.face(CatFacing::left);
    EXPECT_EQ(h.renderer.facing(), CatFacing::right);
    h.renderer.setCat(rendererLook(), 1);
    drainRendererDecodes();
    EXPECT_EQ(h.renderer.node().xScale, 1);
    h.renderer.face(CatFacing::left);
    EXPECT_EQ(h.renderer.node().xScale, -1);
}

TEST(CatRenderer, WalksPlayAtTheStrideCycleWhateverTheirFps) {
    RendererHarness h;
    h.renderer.setCat(rendererLook(), 1);
    h.renderer.play(CatState::walk);
    drainRendererDecodes();
    ASSERT_EQ(h.clip(), "walk");
    ASSERT_TRUE(h.renderer.currentClipFPS());
    EXPECT_DOUBLE_EQ(*h.renderer.currentClipFPS(), 8.0) << "12 frames over the 1.5 s cycle, not the manifest's 24";
    EXPECT_FALSE(h.renderer.strideMatchedWalkSpeed()) << "no stride, no matched speed";

    // Playing walk again must leave this speed alone. Leaving the walk puts it back to 1, or sit
    // would play at half speed.
    h.renderer.node().speed = 0.5;
    h.renderer.play(CatState::walk);
    EXPECT_EQ(h.renderer.node().speed, 0.5) << "the walking movement owns the speed";
    h.renderer.play(CatState::sit);
    EXPECT_EQ(h.renderer.node().speed, 1);
}

TEST(CatRenderer, TheSamePoseOrTheSameClipStartsOnce) {
    RendererHarness h;
    h.renderer.setCat(rendererLook(), 1);
    drainRendererDecodes();
    h.renderer.play(CatState::idle);
    h.renderer.play(CatState::idle);
    h.renderer.play(CatState::sleep);  // no sleep clip: the fallback, idle, again
    EXPECT_EQ(h.clipsStarted, 1);
    // The pose asked for is recorded even when another pose's clip plays, so the state and the
    // clip name can differ.
    EXPECT_EQ(h.renderer.currentState(), CatState::sleep);
}

TEST(CatRenderer, AStaleDecodeChangesNothing) {
    {
        SCOPED_TRACE("another clip requested meanwhile");
        RendererHarness h;
        h.renderer.setCat(rendererLook(), 1);
        drainRendererDecodes();
        h.renderer.play(CatState::groom);  // not pinned: decoding
        EXPECT_TRUE(h.renderer.hasPendingClip());
        h.renderer.play(CatState::sit);  // pinned and ready
        // Starting a ready clip also clears the pending request, so groom's result finds nothing
        // waiting for it.
        EXPECT_FALSE(h.renderer.hasPendingClip());
        const int started = h.clipsStarted;
        drainRendererDecodes();
        EXPECT_EQ(h.clip(), "sit");
        EXPECT_EQ(h.clipsStarted, started) << "groom's late result is dropped";
    }
    {
        SCOPED_TRACE("the look changed meanwhile");
        RendererHarness h;
        h.renderer.setCat(rendererLook(), 1);
        // Both looks have a groom clip, so a late result of the first could pass for the second's
        // by name; it has to be matched to its look as well.
        h.renderer.play(CatState::groom);
        RendererLookSpec other;
        other.identity = QStringLiteral("memory:other");
        const CatPack second = rendererLook(other);
        h.renderer.setCat(second, 1);
        drainRendererDecodes();
        EXPECT_EQ(h.clip(), "groom");
        ASSERT_TRUE(h.renderer.cache());
        EXPECT_EQ(h.renderer.cache()->pack().identity, second.identity);
        EXPECT_EQ(h.clipsStarted, 1) << "only the new look's groom started";
    }
}

TEST(CatRenderer, GroomRestsInSitOnlyWhenSitIsDecoded) {
    for (const bool sitDecodes : {true, false}) {
        SCOPED_TRACE(sitDecodes ? "sit decoded" : "sit cannot be decoded");
        RendererHarness h;
        RendererLookSpec spec;
        spec.sitDecodes = sitDecodes;
        const CatPack look = rendererLook(spec);
        h.renderer.setCat(look, 1);
        h.renderer.play(CatState::groom);
        drainRendererDecodes();
        ASSERT_EQ(h.clip(), "groom");
        const auto groom = *h.renderer.cache()->textures("groom");
        // Three passes of three frames at 12 fps: 0.75 s.
        h.advance(1.0);
        if (sitDecodes) {
            const auto sit = *h.renderer.cache()->textures("sit");
            // Which of sit's two frames shows depends on how far its loop has run, so both are
            // accepted.
            EXPECT_TRUE(h.renderer.node().texture == sit[0] || h.renderer.node().texture == sit[1]);
            h.advance(2.0);
            EXPECT_TRUE(h.renderer.node().hasActions()) << "sit goes on for ever";
        } else {
            EXPECT_FALSE(h.renderer.cache()->isLoaded("sit")) << "no load is started for the rest";
            EXPECT_EQ(h.renderer.node().texture, groom[0]) << "rests on groom's first frame";
            // With nothing left to animate, the cat stays on that frame.
            EXPECT_FALSE(h.renderer.node().hasActions());
        }
        // The rest belongs to groom: the clip name does not change even while sit's frames are
        // showing.
        EXPECT_EQ(h.clip(), "groom");
    }
}

TEST(CatRenderer, AFailingClipFallsBackThenPlaceholdersWithOneReport) {
    RendererHarness h;
    LogCapture log;
    RendererLookSpec spec;
    // One missing frame out of three is enough to fail the whole clip.
    spec.missingFrames = {"g1"};
    h.renderer.setCat(rendererLook(spec), 1);
    h.renderer.play(CatState::groom);
    drainRendererDecodes();
    EXPECT_EQ(h.clip(), "idle") << "groom failed: the fallback clip";
    EXPECT_TRUE(h.failed.empty());

    RendererHarness broken;
    // Without i2 the fallback idle fails as well, which leaves only the placeholder.
    spec.missingFrames = {"g1", "i2"};
    broken.renderer.setCat(rendererLook(spec), 1);
    broken.renderer.play(CatState::groom);
    drainRendererDecodes();
    // The report carries the manifest id "look", not the identity "memory:look".
    ASSERT_EQ(broken.failed, std::vector<QString>{"look"});
    EXPECT_FALSE(broken.renderer.cache()) << "the look is dropped";
    ASSERT_TRUE(broken.renderer.node().texture) << "never a blank cat";
    EXPECT_EQ(broken.renderer.node().texture->size(), QSize(100, 100));
    EXPECT_EQ(broken.renderer.node().alpha, 1);
    EXPECT_EQ(broken.renderer.currentState(), CatState::groom);
    EXPECT_TRUE(log.contains("Cat look fallback clip failed; using placeholder"));
    // More time and another drain, so that a repeated attempt would show up as a second report.
    broken.advance(1.0);
    drainRendererDecodes();
    EXPECT_EQ(broken.failed.size(), 1u);
}

TEST(CatRenderer, GlancesUseOnlyDecodedFrames) {
    RendererHarness h;
    h.renderer.setCat(rendererLook(), 1);
    h.renderer.play(CatState::idle);
    EXPECT_FALSE(h.renderer.lookAtViewer()) << "the clip is still decoding";
    drainRendererDecodes();
    // No happy clip: cut from idle (i0 | i1 i2 | i0), i1 held.
    const auto seconds = h.renderer.lookAtViewer();
    ASSERT_TRUE(seconds);
    // A hold of 2 s plus one frame at 12 fps, about 2.083 s.
    EXPECT_NEAR(*seconds, 2 + 1.0 / 12, 1e-9);
    const auto idle = *h.renderer.cache()->textures("idle");
    EXPECT_EQ(h.renderer.node().texture, idle[1]);
    // The extra 0.05 s takes the actions past the end of the glance, where idle starts again.
    h.advance(*seconds + 0.05);
    EXPECT_EQ(h.clip(), "idle");
    EXPECT_TRUE(h.renderer.node().hasActions()) << "idle restarted after the glance";

    h.renderer.play(CatState::walk);
    drainRendererDecodes();
    EXPECT_FALSE(h.renderer.lookAtViewer()) << "no glance while walking";
}

TEST(CatRenderer, HiddenThenIdleStartsAfreshAndTheShadowFadesBack) {
    RendererHarness h;
    h.renderer.setCat(rendererLook(), 1);
    h.renderer.play(CatState::idle);
    drainRendererDecodes();
    const int started = h.clipsStarted;
    h.renderer.play(CatState::hidden);
    EXPECT_TRUE(h.renderer.node().isHidden);
    EXPECT_FALSE(h.renderer.currentClipFPS());
    h.advance(0.2);
    EXPECT_NEAR(h.renderer.shadow().alpha, 0, 1e-9);
    h.renderer.play(CatState::idle);
    // Idle was the clip before hiding too, but hiding ends it, so it is started anew and not
    // passed over as the same clip.
    EXPECT_EQ(h.clipsStarted, started + 1);
    EXPECT_FALSE(h.renderer.node().isHidden);
    h.advance(0.25);
    EXPECT_NEAR(h.renderer.shadow().alpha, 1, 1e-9);
}

TEST(CatRenderer, ResizingRebuildsAtTheNewSizeAndTheSameSizeDoesNothing) {
    RendererHarness h;
    h.renderer.play(CatState::idle);
    h.renderer.setCat(std::nullopt, 1);
    const auto before = h.renderer.node().texture;
    h.renderer.resize(100);
    EXPECT_EQ(h.renderer.node().texture, before);
    h.renderer.resize(60);
    EXPECT_EQ(h.renderer.node().texture->size(), QSize(60, 60));
    // The shadow keeps its share of the box: 0.62 × 60 = 37.2 points, where the box of 100 had 62.
    EXPECT_EQ(h.renderer.shadow().size.width, 0.62 * 60);
    EXPECT_EQ(h.renderer.outline()[0]->size, (Size{60, 60}));
}

TEST(CatRenderer, MotionFollowsThePoseAndTheLevel) {
    RendererHarness h;
    int changes = 0;
    h.renderer.onMotionActiveChanged = [&] { ++changes; };
    h.renderer.setCat(rendererLook(), 1);
    h.renderer.play(CatState::idle);
    EXPECT_TRUE(h.renderer.motion().isActive()) << "idle breathes";
    EXPECT_EQ(changes, 1);
    // Half of a 3.5 s breath, where the cat is at its tallest, 1.5 percent up.
    h.advance(1.75);
    EXPECT_NEAR(h.renderer.motion().node->yScale, 1.015, 1e-3);
    EXPECT_EQ(h.renderer.motion().node->xScale, 1) << "breathing lifts the height only";
    h.renderer.setMotionLevel(MotionLevel::reduced);
    // The first 0.15 s lets the change of level settle, then half a breath follows. The reduced
    // level halves the lift, from 0.015 to 0.0075.
    h.advance(0.15 + 1.75);
    EXPECT_NEAR(h.renderer.motion().node->yScale, 1.0075, 1e-3);
    h.renderer.play(CatState::walk);
    EXPECT_FALSE(h.renderer.motion().isActive());
    // One change to active and one back: the new level, set while the cat was breathing, is not
    // reported as a change.
    EXPECT_EQ(changes, 2);
    drainRendererDecodes();
}

TEST(MotionLayer, APulseEndsIdleAndARunningOneIsReplaced) {
    MotionLayer layer;
    int changes = 0;
    layer.onActiveChanged = [&] { ++changes; };
    // The pulse reaches 1.08 across and 0.92 in height after 0.06 s and takes 0.25 s to return to
    // 1. The second effect is none, so nothing keeps the layer active afterwards.
    layer.apply({MotionEffect::pulse(1.08, 0.92, 0.06, 0.25), MotionEffect::none()});
    EXPECT_TRUE(layer.isActive());
    layer.node->advanceActions(0.06);
    EXPECT_NEAR(layer.node->xScale, 1.08, 1e-9);
    EXPECT_NEAR(layer.node->yScale, 0.92, 1e-9);
    layer.node->advanceActions(0.3);
    EXPECT_FALSE(layer.isActive());
    EXPECT_EQ(changes, 2);
    EXPECT_NEAR(layer.node->yScale, 1, 1e-9);

    layer.apply({MotionEffect::pulse(1.08, 0.92, 0.06, 0.25), MotionEffect::none()});
    // Halfway to the peak, so the scale is still away from 1 when the plan is replaced.
    layer.node->advanceActions(0.03);
    layer.apply(MotionPlan::none());
    // The layer counts as inactive at once, though a short action goes on to bring the scale back
    // to 1.
    EXPECT_FALSE(layer.isActive());
    EXPECT_TRUE(layer.node->hasAction(MotionLayer::actionKey)) << "scaling back to 1 after the interrupted pulse";
    layer.node->advanceActions(0.2);
    EXPECT_EQ(layer.node->xScale, 1);
    EXPECT_FALSE(layer.node->hasActions());
}

TEST(PlaceholderTextureFactory, BoxesSitLowAndWiggleWhenWalking) {
    EXPECT_EQ(PlaceholderTextureFactory::textures(CatState::idle, 0, 50).size(), 1u);
    EXPECT_EQ(PlaceholderTextureFactory::style(CatState::sleep).label, "ZZZ");
    EXPECT_EQ(PlaceholderTextureFactory::style(CatState::hidden).label, "");
    const auto idle = PlaceholderTextureFactory::texture(CatState::idle, 0, 100, 2);
    ASSERT_EQ(idle->size(), QSize(200, 200));
    // The box spans 0.1 b to 0.6 b from the bottom, 0.15 b to 0.85 b across.
    EXPECT_GT(qAlpha(idle->pixel(100, 200 - 22)), 200);
    // At 200 pixels the box runs from 20 to 120 pixels above the bottom edge; image rows count
    // from the top, hence the 200 minus a height. The samples at 18 and 122 fall just outside, the
    // one at 22 just inside.
    EXPECT_EQ(qAlpha(idle->pixel(100, 200 - 18)), 0);
    EXPECT_EQ(qAlpha(idle->pixel(100, 200 - 122)), 0);
    EXPECT_GT(qBlue(idle->pixel(60, 200 - 60)), 200);

    const auto odd = PlaceholderTextureFactory::texture(CatState::walk, 1, 100);
    const auto even = PlaceholderTextureFactory::texture(CatState::walk, 2, 100);
    // The box's left edge: 15 points in, 4 right on odd frames, 4 left on even ones.
    EXPECT_EQ(qAlpha(odd->pixel(17, 70)), 0);
    // Column 17 lies between the two edges: the odd frame's box begins at 15 + 4 = 19, the even
    // one's at 15 - 4 = 11.
    EXPECT_GT(qAlpha(even->pixel(17, 70)), 0);
}

// A breathing cat on a still frame repaints only when its height moves by a whole pixel.
TEST(CatRendererPaints, ABreathingCatPaintsAFewTimesPerBreath) {
    double now = 0;
    SpriteView view;
    view.resize(140, 140);
    view.setFrameClock([&] { return now; });
    auto scene = std::make_shared<SpriteScene>(Size{140, 140});
    CatRenderer renderer(*scene, 140, CatManifest::fallbackDevPlaceholder());
    CatPack look = rendererLook();
    // A single frame, so only the breathing can change the picture.
    look.manifest.clips["idle"] = {{"i0"}, 12, true, false};
    renderer.setCat(look, 1);
    renderer.play(CatState::idle);
    drainRendererDecodes();
    view.presentScene(scene);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    spin(30);
    const int before = view.framesPainted();
    int ticks = 0;
    for (; now < 3.5; now += 1.0 / 12, ++ticks) {
        view.advanceFrame();
        QCoreApplication::processEvents();
    }
    spin(30);
    const int paints = view.framesPainted() - before;
    // A lift of 1.5 percent of 140 points is 2.1, so the top edge rises about two pixels and falls
    // again, while 3.5 s at 12 fps makes about 42 ticks.
    EXPECT_GE(paints, 2) << "the breath shows";
    EXPECT_LE(paints, 8) << "of " << ticks << " ticks";
}

}  // namespace

namespace {

TEST(CatRendererPaints, EachFrameIsComposedWithItsOutlineOnce) {
    double now = 0;
    SpriteView view;
    view.resize(120, 100);
    view.setFrameClock([&] { return now; });
    auto scene = std::make_shared<SpriteScene>(Size{100, 100});
    CatRenderer renderer(*scene, 100, CatManifest::fallbackDevPlaceholder());
    RendererLookSpec spec;
    spec.canvas = 128;
    renderer.setCat(rendererLook(spec), 1);
    renderer.play(CatState::walk);
    drainRendererDecodes();
    view.presentScene(scene);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Two whole walk cycles of 12 frames.
    for (; now < 3.05; now += 1.0 / 30) {
        view.advanceFrame();
        QCoreApplication::processEvents();
    }
    spin(30);
    EXPECT_EQ(view.compositionsMade(), 12) << "one picture per frame, reused on the second cycle";

    // The transparent image and DrawChildren alone keep the window background out, so the alpha
    // measured below is the cat's own.
    QImage shot(view.size(), QImage::Format_ARGB32_Premultiplied);
    shot.fill(Qt::transparent);
    view.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    // The 100-point frame spans x 10 to 110; its outline reaches a point further out.
    EXPECT_GT(qAlpha(shot.pixel(9, 50)), 0) << "the faint outline";
    EXPECT_LT(qAlpha(shot.pixel(9, 50)), 64);
    EXPECT_EQ(qAlpha(shot.pixel(5, 50)), 0);
    EXPECT_EQ(qAlpha(shot.pixel(60, 50)), 255);
}

}  // namespace

namespace {

// Each change of picture: the millisecond it showed at, and per item its texture (numbered in
// the order they first appeared, so two runs compare) and place.
using DrawnChanges = std::vector<std::pair<int, std::vector<std::pair<int, QRectF>>>>;

// Drives a view on its own timer's intervals for `millis` of frame-clock time.
DrawnChanges drawnChanges(SpriteView& view, int& nowMs, int millis, int* ticks) {
    DrawnChanges changes;
    std::vector<SpriteDrawItem> last;
    std::map<const QImage*, int> numbers;
    // The interval is read again after each frame, so a sleeping view jumps ahead by its longer
    // interval, as its timer would.
    for (const int end = nowMs + millis; nowMs < end; nowMs += view.tickInterval()) {
        view.advanceFrame();
        ++*ticks;
        if (!changes.empty() && view.drawList() == last) continue;
        last = view.drawList();
        std::vector<std::pair<int, QRectF>> items;
        // try_emplace gives a new texture the next number, 0 for the first, and returns the old
        // number for one seen before. Addresses may differ between the runs; these numbers can be
        // compared.
        for (const auto& item : last) items.emplace_back(numbers.try_emplace(item.texture.get(), int(numbers.size())).first->second, item.rect);
        changes.emplace_back(nowMs, std::move(items));
    }
    return changes;
}

// A breathing cat whose idle clip changes its frame every half second: sleeping through the
// ticks on which nothing changes shows every change on the same tick as ticking them all.
TEST(CatRendererPaints, SkippingIdleTicksShowsEveryChangeOnTheSameTick) {
    const auto run = [](bool skips, int* ticks) {
        // Whole milliseconds, so the times of the two runs can be compared exactly.
        int nowMs = 0;
        SpriteView view;
        view.resize(140, 140);
        view.setFrameClock([&] { return nowMs / 1000.0; });
        view.setPreferredFramesPerSecond(12);
        auto scene = std::make_shared<SpriteScene>(Size{140, 140});
        scene->setSkipsIdleTicks(skips);
        CatRenderer renderer(*scene, 140, CatManifest::fallbackDevPlaceholder());
        CatPack look = rendererLook();
        look.manifest.clips["idle"] = {{"i0", "i1"}, 2, true, false};
        renderer.setCat(look, 1);
        renderer.play(CatState::idle);
        drainRendererDecodes();
        view.presentScene(scene);
        auto changes = drawnChanges(view, nowMs, 6000, ticks);
        if (skips) {
            // At 12 fps the interval is 83 ms in whole milliseconds; a longer one means the view
            // has found ticks it can leave out.
            EXPECT_GT(view.tickInterval(), 83) << "asleep between changes";
            // A pose played outside the actions wakes the view at once.
            renderer.play(CatState::sit);
            EXPECT_EQ(view.tickInterval(), 83);
        }
        return changes;
    };
    int everyTick = 0, skipping = 0;
    const DrawnChanges all = run(false, &everyTick);
    const DrawnChanges slept = run(true, &skipping);
    // Six seconds at 2 fps hold about twelve frame changes, before the breaths are counted. The
    // bound also keeps two nearly empty lists from agreeing by default.
    ASSERT_GE(all.size(), 10u) << "frames and breaths change the picture";
    ASSERT_EQ(slept.size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(slept[i].first, all[i].first) << "change " << i;
        EXPECT_EQ(slept[i].second, all[i].second) << "change " << i;
    }
    // A tick each 83 ms makes 73 of them in 6 s, so the sleeping run may then use at most 36.
    EXPECT_LT(skipping * 2, everyTick) << skipping << " of " << everyTick << " ticks";
}

}  // namespace
