#include "Platform/Sprite/SpriteView.h"
#include "AppTestSupport.h"
#include "Platform/ThreadFramePlayer.h"
#include "Platform/RecordingFramePlayer.h"

#include <QExposeEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

SpriteTexture solid(int w, int h, QColor color) {
    auto image = std::make_shared<SpriteImage>(QImage(w, h, QImage::Format_ARGB32_Premultiplied));
    image->fill(color);
    return image;
}

// A view on a fake frame clock, shown so that it gets paint events.
struct ViewHarness {
    double now = 0;
    SpriteView view;
    std::shared_ptr<SpriteScene> scene = std::make_shared<SpriteScene>(Size{100, 100});
    std::shared_ptr<SpriteNode> node = std::make_shared<SpriteNode>(Size{40, 20});

    explicit ViewHarness(QSize size = {200, 100}) {
        view.resize(size);
        view.setFrameClock([this] { return now; });
        node->position = {50, 0};
        node->anchorPoint = {0.5, 0};
        node->texture = solid(40, 20, Qt::red);
        scene->addChild(node);
        view.presentScene(scene);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        settle();
    }
    void settle() { whiskerly::testing::spin(30); }
    // Ticks at 30 fps for `seconds`, letting paints through.
    void run(double seconds) {
        const int ticks = int(std::lround(seconds * 30));
        for (int i = 0; i < ticks; ++i) {
            now += 1.0 / 30;
            view.advanceFrame();
            QCoreApplication::processEvents();
        }
        settle();
    }
};

TEST(SpriteView, NodesLandWhereTheSceneSaysFlippedAndFitted) {
    ViewHarness h;
    ASSERT_EQ(h.view.drawList().size(), 1u);
    // 100 x 100 scene in 200 x 100: scale 1, 50 points of margin left and right.
    EXPECT_EQ(h.view.drawList()[0].rect, QRectF(80, 80, 40, 20));
    h.node->xScale = -1;
    h.view.advanceFrame();
    EXPECT_TRUE(h.view.drawList()[0].mirroredX);
    EXPECT_EQ(h.view.drawList()[0].rect, QRectF(80, 80, 40, 20)) << "a mirror pivots at the position";

    auto behind = std::make_shared<SpriteNode>(Size{10, 10});
    behind->texture = solid(10, 10, Qt::blue);
    behind->zPosition = -1;
    h.scene->addChild(behind);
    h.view.advanceFrame();
    ASSERT_EQ(h.view.drawList().size(), 2u);
    EXPECT_EQ(h.view.drawList()[0].texture, behind->texture) << "drawn first: by z, not by order";
}

TEST(SpriteView, RepaintsOnlyWhenWhatIsDrawnChanges) {
    ViewHarness h;
    const int before = h.view.framesPainted();
    h.run(1.0);
    EXPECT_EQ(h.view.framesPainted(), before) << "a still scene costs ticks, not paints";

    const std::vector<SpriteTexture> frames{solid(40, 20, Qt::red), solid(40, 20, Qt::green)};
    h.node->run(SpriteAction::repeatForever(SpriteAction::animate(frames, 0.25)));
    const int looping = h.view.framesPainted();
    h.run(1.0);
    const int paints = h.view.framesPainted() - looping;
    EXPECT_GE(paints, 3);
    EXPECT_LE(paints, 5) << "once per texture change, not per tick";
}

// Remembers the region of each paint the view is asked for.
class RegionRecordingView : public SpriteView {
public:
    QRegion lastRegion;
    bool recording = true;

protected:
    void paintEvent(QPaintEvent* event) override {
        if (recording) lastRegion = event->region();
        SpriteView::paintEvent(event);
    }
};

// What the window shows after painting only `region` over `shown`, as the backing store does:
// that region cleared, then drawn.
QImage repaintedOver(RegionRecordingView& view, QImage shown, const QRegion& region) {
    {
        QPainter p(&shown);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : region) p.fillRect(r, Qt::transparent);
    }
    view.recording = false;
    // render() puts the region's top left at the offset.
    view.render(&shown, region.boundingRect().topLeft(), region, QWidget::DrawChildren);
    view.recording = true;
    return shown;
}

QImage freshlyDrawn(RegionRecordingView& view) {
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    view.recording = false;
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    view.recording = true;
    return image;
}

TEST(SpriteView, AChangeRepaintsWhereTheOldAndTheNewPictureLieAndLeavesNoTrail) {
    double now = 0;
    RegionRecordingView view;
    view.resize(200, 100);
    view.setFrameClock([&] { return now; });
    auto scene = std::make_shared<SpriteScene>(Size{200, 100});
    auto shadow = std::make_shared<SpriteNode>(Size{60, 8});
    shadow->texture = solid(60, 8, QColor(0, 0, 0, 90));
    shadow->position = {40, 10};
    auto cat = std::make_shared<SpriteNode>(Size{30, 30});
    cat->texture = solid(30, 30, QColor(240, 150, 60));
    cat->position = {40, 14};
    cat->anchorPoint = {0.5, 0};
    auto halo = std::make_shared<SpriteNode>(Size{30, 30});
    halo->texture = cat->texture;
    halo->anchorPoint = {0.5, 0};
    halo->position = {1, 0};
    halo->color = Qt::black;
    halo->colorBlendFactor = 1;
    halo->zPosition = -0.5;
    cat->addChild(halo);
    scene->addChild(shadow);
    scene->addChild(cat);
    view.presentScene(scene);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    whiskerly::testing::spin(30);
    QImage shown = freshlyDrawn(view);

    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Step> steps{
        {"a step to the right", [&] { cat->position.x += 25; }},
        {"taller, as a breath", [&] { cat->yScale = 1.2; }},
        {"mirrored", [&] { cat->xScale = -1; }},
        {"the shadow fades", [&] { shadow->alpha = 0.4; }},
        {"a new frame", [&] { cat->texture = halo->texture = solid(30, 30, QColor(60, 90, 240)); }},
        {"hidden", [&] { cat->isHidden = true; }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        view.lastRegion = {};
        step.change();
        now += 1.0 / 30;
        view.advanceFrame();
        whiskerly::testing::spin(20);
        ASSERT_FALSE(view.lastRegion.isEmpty()) << "the change was painted";
        EXPECT_LT(view.lastRegion.boundingRect().width(), view.width()) << "not the whole window";
        shown = repaintedOver(view, shown, view.lastRegion);
        const QImage full = freshlyDrawn(view);
        int differing = 0;
        for (int y = 0; y < full.height(); ++y)
            for (int x = 0; x < full.width(); ++x) differing += shown.pixel(x, y) != full.pixel(x, y);
        EXPECT_EQ(differing, 0) << "what the window shows is what a full paint draws";
    }
}

// What a view of solid textures shows: each item's rectangle in its colour, on clear.
QImage solidsDrawn(const SpriteView& view) {
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    for (const auto& item : view.drawList()) p.fillRect(item.rect, item.texture->pixelColor(0, 0));
    return image;
}

TEST(SpriteView, TicksGoToThePresenterAndQtCatchesUpBeforeAnExpose) {
    double now = 0;
    RegionRecordingView view;
    view.resize(200, 100);
    view.setFrameClock([&] { return now; });
    auto scene = std::make_shared<SpriteScene>(Size{200, 100});
    auto cat = std::make_shared<SpriteNode>(Size{30, 30});
    cat->texture = solid(30, 30, QColor(240, 150, 60));
    cat->position = {40, 14};
    scene->addChild(cat);
    view.presentScene(scene);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    whiskerly::testing::spin(30);

    struct Presented {
        QImage pixels;
        QRect area;
        QPoint at;
    };
    std::vector<Presented> presented;
    bool accepts = true;
    view.setFramePresenter([&](const QImage& pixels, const QRect& area, QPoint at) {
        if (accepts) presented.push_back({pixels.copy(), area, at});
        return accepts;
    });
    const auto tick = [&](const std::function<void()>& change) {
        view.lastRegion = {};
        change();
        now += 1.0 / 30;
        view.advanceFrame();
        whiskerly::testing::spin(20);
    };

    struct Step {
        const char* what;
        std::function<void()> change;
        bool wholeView;  // the first present, and the first after Qt painted, send everything
    };
    const std::vector<Step> steps{
        {"a step to the right", [&] { cat->position.x += 25; }, true},
        {"taller", [&] { cat->yScale = 1.2; }, false},
        {"a new frame", [&] { cat->texture = solid(30, 30, QColor(60, 90, 240)); }, false},
        {"hidden", [&] { cat->isHidden = true; }, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const std::size_t before = presented.size();
        const int painted = view.framesPainted();
        tick(step.change);
        ASSERT_EQ(presented.size(), before + 1) << "the tick was presented";
        EXPECT_TRUE(view.lastRegion.isEmpty()) << "and not painted through Qt";
        EXPECT_EQ(view.framesPainted(), painted + 1);
        const Presented& last = presented.back();
        EXPECT_EQ(last.at, QPoint(0, 0));
        if (step.wholeView)
            EXPECT_EQ(last.area, view.rect());
        else
            EXPECT_LT(last.area.height(), view.height()) << "only the rows that changed";
        EXPECT_EQ(last.pixels, solidsDrawn(view)) << "the presented pixels are the whole picture";
    }

    // Refused: painted through Qt, and the next present sends the whole view again.
    accepts = false;
    tick([&] { cat->isHidden = false; });
    EXPECT_FALSE(view.lastRegion.isEmpty()) << "a refused tick is painted through Qt";
    accepts = true;
    tick([&] { cat->position.x -= 10; });
    ASSERT_FALSE(presented.empty());
    EXPECT_EQ(presented.back().area, view.rect());
    EXPECT_EQ(presented.back().pixels, solidsDrawn(view));

    // Qt's copy is behind what was presented: an expose has Qt paint the picture first.
    view.lastRegion = {};
    QExposeEvent exposed(QRegion(view.rect()));
    QCoreApplication::sendEvent(view.windowHandle(), &exposed);
    whiskerly::testing::spin(20);
    EXPECT_EQ(view.lastRegion, QRegion(view.rect())) << "Qt caught up";
    view.lastRegion = {};
    QExposeEvent again(QRegion(view.rect()));
    QCoreApplication::sendEvent(view.windowHandle(), &again);
    whiskerly::testing::spin(20);
    EXPECT_TRUE(view.lastRegion.isEmpty()) << "once up to date, an expose paints nothing more";
}

// Over a backdrop, a clip that comes round again is handed to the presenter from the pictures
// made the first time round: each is the backdrop with the frame on it, as Qt would paint it.
TEST(SpriteView, OverABackdropAClipsFramesAreComposedOnceAndPresentedAsKept) {
    double now = 0;
    SpriteView view;
    view.resize(120, 80);
    view.setFrameClock([&] { return now; });
    QColor behind(30, 120, 90);
    view.setBackdrop([&](QPainter& p) { p.fillRect(QRect(0, 0, 120, 80), behind); });
    auto scene = std::make_shared<SpriteScene>(Size{120, 80});
    auto cat = std::make_shared<SpriteNode>(Size{30, 30});
    cat->position = {60, 10};
    cat->anchorPoint = {0.5, 0};
    const std::vector<SpriteTexture> frames{solid(30, 30, QColor(240, 150, 60, 200)), solid(30, 30, QColor(60, 90, 240)),
                                            solid(30, 30, QColor(200, 40, 40, 120))};
    cat->texture = frames[0];
    scene->addChild(cat);
    view.presentScene(scene);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    whiskerly::testing::spin(30);

    std::vector<QImage> presented;
    view.setFramePresenter([&](const QImage& pixels, const QRect&, QPoint) {
        presented.push_back(pixels.copy());
        return true;
    });
    cat->run(SpriteAction::repeatForever(SpriteAction::animate(frames, 0.1)));
    view.advanceFrame();
    // What Qt paints for the same picture, backdrop included.
    const auto painted = [&] { return view.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied); };
    for (int i = 0; i < 30; ++i) {
        now += 0.1;
        view.advanceFrame();
        ASSERT_FALSE(presented.empty());
        if (i < 4) {
            EXPECT_EQ(presented.back(), painted()) << "tick " << i;
        }
    }
    EXPECT_GE(presented.size(), 27u);
    EXPECT_EQ(view.framesComposed(), 3) << "three frames, each composed once";
    EXPECT_EQ(view.framesKept(), 3u);
    EXPECT_EQ(presented.back(), painted());

    // A new backdrop is a new picture of every frame.
    behind = QColor(250, 240, 230);
    view.invalidateBackdrop();
    now += 0.1;
    view.advanceFrame();
    EXPECT_EQ(view.framesComposed(), 4);
    EXPECT_EQ(view.framesKept(), 1u) << "the pictures over the old backdrop are gone";
    EXPECT_EQ(presented.back(), painted());

    // A clip of more frames than are kept: the least recently shown go, none beyond the limit.
    std::vector<SpriteTexture> many;
    for (std::size_t i = 0; i < SpriteView::keptFramesLimit + 8; ++i) many.push_back(solid(30, 30, QColor(int(i * 6), 80, 160)));
    cat->removeAllActions();
    cat->run(SpriteAction::repeatForever(SpriteAction::animate(many, 0.1)));
    for (std::size_t i = 0; i < many.size() * 2; ++i) {
        now += 0.1;
        view.advanceFrame();
    }
    EXPECT_EQ(view.framesKept(), SpriteView::keptFramesLimit);
    EXPECT_EQ(presented.back(), painted());
}

TEST(SpriteView, APausedViewHasNoTimerAndPausedTimeIsNotCounted) {
    ViewHarness h;
    EXPECT_TRUE(h.view.isTicking());
    int fired = 0;
    h.node->run(SpriteAction::sequence({SpriteAction::wait(1.0), SpriteAction::perform([&] { ++fired; })}));
    h.view.advanceFrame();
    h.view.setPaused(true);
    EXPECT_FALSE(h.view.isTicking());
    const int painted = h.view.framesPainted();
    whiskerly::testing::spin(100);
    EXPECT_EQ(h.view.framesPainted(), painted);
    h.now += 60;
    h.view.setPaused(false);
    EXPECT_TRUE(h.view.isTicking());
    h.view.advanceFrame();
    EXPECT_EQ(fired, 0) << "the minute paused does not count";
    h.now += 1.0;
    h.view.advanceFrame();
    EXPECT_EQ(fired, 1);
}

TEST(SpriteView, OpaqueRegionFollowsInputPixelsOpacityAndTheAppearTransform) {
    ViewHarness h;
    auto half = std::make_shared<SpriteImage>(QImage(40, 20, QImage::Format_ARGB32_Premultiplied));
    half->fill(Qt::transparent);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) half->setPixelColor(x, y, Qt::black);
    h.node->texture = half;
    auto shadow = std::make_shared<SpriteNode>(Size{100, 10});
    shadow->texture = solid(100, 10, QColor(0, 0, 0, 200));
    shadow->takesInput = false;
    h.scene->addChild(shadow);
    QSignalSpy changed(&h.view, &SpriteView::opaqueRegionChanged);
    h.view.setTracksOpaqueRegion(true);
    EXPECT_EQ(h.view.opaqueRegion(), QRegion(80, 80, 20, 20));
    EXPECT_GE(changed.count(), 1);

    h.view.setAppearTransform(0.5, 0.5, 0);  // about the bottom centre (100, 100)
    EXPECT_EQ(h.view.opaqueRegion().boundingRect(), QRect(90, 90, 10, 10));
    h.view.setAppearTransform(1, 1, 0);
    EXPECT_EQ(h.view.opaqueRegion(), QRegion(80, 80, 20, 20)) << "back where it was";
    // The same picture placed anew: the region goes with it, and comes back with it.
    h.node->position.x -= 30;
    h.view.redisplay();
    EXPECT_EQ(h.view.opaqueRegion(), QRegion(50, 80, 20, 20));
    h.node->position.x += 30;
    h.view.redisplay();
    EXPECT_EQ(h.view.opaqueRegion(), QRegion(80, 80, 20, 20));
    h.view.setOpacity(0);
    EXPECT_TRUE(h.view.opaqueRegion().isEmpty());
}

// Outline copies a fraction of a pixel off a frame whose size is not whole pixels round to
// sizes a pixel apart, wherever the frame stands: they are still drawn as one composed picture.
TEST(SpriteView, CopiesAFractionOfAPixelApartComposeAsOne) {
    int sizesApart = 0;
    for (const double x : {50.0, 50.3, 50.5, 50.77}) {
        for (const double y : {0.0, 0.46, 0.5}) {
            ViewHarness h;
            h.node->size = {40.6, 20.3};
            h.node->position = {x, y};
            for (const auto& [dx, dy] : {std::pair{-1.54, 0.0}, {1.54, 0.0}, {0.0, 1.54}, {0.0, -1.54}}) {
                auto copy = std::make_shared<SpriteNode>(h.node->size);
                copy->texture = h.node->texture;
                copy->anchorPoint = h.node->anchorPoint;
                copy->position = {dx, dy};
                copy->zPosition = -0.5;
                copy->color = Qt::black;
                copy->colorBlendFactor = 1;
                h.node->addChild(copy);
            }
            h.view.advanceFrame();
            h.settle();
            const auto& items = h.view.drawList();
            ASSERT_EQ(items.size(), 5u);
            if (std::ranges::any_of(items, [&](const auto& item) { return item.rect.size() != items.back().rect.size(); }))
                ++sizesApart;
            EXPECT_EQ(h.view.compositionsMade(), 1) << "at " << x << ", " << y;
        }
    }
    EXPECT_GT(sizesApart, 0) << "no placement rounded the copies to other sizes";
}

// The pointer takes the pixels at least 32 opaque. Shapes with a hole, runs side by side, rows
// that repeat and a checker at the threshold, plain and mirrored, against a region built
// pixel by pixel.
TEST(SpriteView, OpaqueRegionIsExactlyTheInputPixelsPlainAndMirrored) {
    struct Shape {
        const char* name;
        int (*alpha)(int x, int y);
    };
    const Shape shapes[] = {
        {"ring", [](int x, int y) { return x >= 4 && x < 36 && y >= 2 && y < 18 && !(x >= 10 && x < 30 && y >= 6 && y < 14) ? 255 : 0; }},
        {"side by side", [](int x, int y) { return (x >= 2 && x < 8) || (x >= 20 && x < 27) || (y == 10 && x < 30) ? 200 : 0; }},
        {"staircase", [](int x, int y) { return x < 2 * y ? 40 : 10; }},
        {"checker at the threshold", [](int x, int y) { return (x + y) % 2 ? 31 : 32; }},
    };
    for (const Shape& shape : shapes) {
        for (const bool mirrored : {false, true}) {
            ViewHarness h;
            QImage picture(40, 20, QImage::Format_ARGB32_Premultiplied);
            QRegion expected;
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 40; ++x) {
                    const int alpha = shape.alpha(x, y);
                    picture.setPixel(x, y, qRgba(0, 0, 0, alpha));
                    if (alpha >= 32) expected += QRect(80 + (mirrored ? 39 - x : x), 80 + y, 1, 1);
                }
            h.node->texture = std::make_shared<SpriteImage>(picture);
            h.node->xScale = mirrored ? -1 : 1;
            h.view.setTracksOpaqueRegion(true);
            h.view.advanceFrame();
            const QRegion got = h.view.opaqueRegion();
            EXPECT_TRUE((got ^ expected).isEmpty())
                << shape.name << (mirrored ? ", mirrored" : "") << ": " << (got ^ expected).rectCount()
                << " rectangles differ";
            EXPECT_FALSE(got.isEmpty()) << shape.name;
        }
    }
}

// A frame with wide, uneven margins around some shaded ink, as a cat's frame has.
QImage inkedFrame() {
    QImage frame(40, 20, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    for (int y = 3; y < 15; ++y)
        for (int x = 5; x < 25; ++x) frame.setPixelColor(x, y, QColor(10 * x, 200 - 9 * y, 90, 120 + 8 * y));
    return frame;
}

QImage drawnBy(ViewHarness& h) {
    QImage image(h.view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    h.view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

TEST(SpriteView, ATrimmedPictureIsDrawnAndHitExactlyWhereItsWholeFrameWouldBe) {
    const auto whole = std::make_shared<const SpriteImage>(inkedFrame());
    const auto trimmed = std::make_shared<const SpriteImage>(SpriteImage::trimmed(inkedFrame()));
    ASSERT_EQ(trimmed->placement(), QRect(5, 3, 20, 12));
    struct Case {
        const char* name;
        double xScale, alpha;
        bool outline;
    };
    for (const Case c : {Case{"plain", 1, 1, false}, Case{"mirrored", -1, 1, false}, Case{"faded", 1, 0.5, false},
                         Case{"outlined and mirrored", -1, 1, true}}) {
        QImage shown[2];
        QRegion hit[2];
        for (int which = 0; which < 2; ++which) {
            ViewHarness h;
            const SpriteTexture texture = which == 0 ? SpriteTexture(whole) : SpriteTexture(trimmed);
            h.node->texture = texture;
            h.node->xScale = c.xScale;
            h.node->alpha = c.alpha;
            if (c.outline) {
                // Copies behind the frame, one pixel off each way, as the cat's outline is drawn.
                for (const auto& [dx, dy] : {std::pair{-1.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}}) {
                    auto copy = std::make_shared<SpriteNode>(Size{40, 20});
                    copy->texture = texture;
                    copy->anchorPoint = h.node->anchorPoint;
                    copy->position = {dx, dy};
                    copy->zPosition = -1;
                    copy->color = Qt::white;
                    copy->colorBlendFactor = 1;
                    h.node->addChild(copy);
                }
            }
            h.view.setTracksOpaqueRegion(true);
            h.view.advanceFrame();
            shown[which] = drawnBy(h);
            hit[which] = h.view.opaqueRegion();
        }
        EXPECT_EQ(shown[1], shown[0]) << c.name;
        EXPECT_EQ(hit[1], hit[0]) << c.name;
        EXPECT_FALSE(hit[0].isEmpty()) << c.name;
    }
}

TEST(SpriteView, AScaledTrimmedPictureKeepsItsPlaceToAPixel) {
    ViewHarness h;
    h.node->xScale = h.node->yScale = 1.37;
    QRect ink[2];
    for (int which = 0; which < 2; ++which) {
        h.node->texture = std::make_shared<const SpriteImage>(which == 0 ? SpriteImage(inkedFrame())
                                                                          : SpriteImage::trimmed(inkedFrame()));
        h.view.advanceFrame();
        const QImage image = drawnBy(h);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 60) ink[which] |= QRect(x, y, 1, 1);
    }
    ASSERT_FALSE(ink[0].isEmpty());
    EXPECT_LE(std::abs(ink[1].left() - ink[0].left()), 1);
    EXPECT_LE(std::abs(ink[1].top() - ink[0].top()), 1);
    EXPECT_LE(std::abs(ink[1].right() - ink[0].right()), 1);
    EXPECT_LE(std::abs(ink[1].bottom() - ink[0].bottom()), 1);
}

}  // namespace

namespace {

class FrameWatchingScene : public SpriteScene {
public:
    using SpriteScene::SpriteScene;
    bool watching = false;
    bool wantsEveryFramePainted() const override { return watching; }
};

TEST(SpriteView, AnIdleSceneSleepsUntilItsNextChangeAndWakesWhenTold) {
    double now = 0;
    SpriteView view;
    view.resize(100, 100);
    view.setFrameClock([&] { return now; });
    auto scene = std::make_shared<FrameWatchingScene>(Size{100, 100});
    auto node = std::make_shared<SpriteNode>(Size{40, 20});
    const auto red = solid(40, 20, Qt::red), blue = solid(40, 20, Qt::blue);
    node->run(SpriteAction::repeatForever(SpriteAction::animate({red, blue}, 0.5)));
    scene->addChild(node);
    view.presentScene(scene);
    view.advanceFrame();
    EXPECT_EQ(view.tickInterval(), 33) << "a scene that does not skip ticks them all";

    scene->setSkipsIdleTicks(true);
    EXPECT_EQ(view.tickInterval(), 33);
    view.advanceFrame();
    // The next frame is due in 0.5 s: the 16th tick of 33 ms is the first at or after it.
    EXPECT_EQ(view.tickInterval(), 16 * 33);
    now += 0.528;
    view.advanceFrame();
    ASSERT_EQ(view.drawList().size(), 1u);
    EXPECT_EQ(view.drawList()[0].texture, blue);

    node->removeAllActions();
    node->run(SpriteAction::wait(30));
    view.advanceFrame();
    view.advanceFrame();
    EXPECT_EQ(view.tickInterval(), 30 * 33) << "the last tick within the longest idle sleep";
    node->setNeedsUpdate();
    EXPECT_EQ(view.tickInterval(), 33) << "a change made outside the actions wakes it";
    scene->watching = true;
    view.advanceFrame();
    EXPECT_EQ(view.tickInterval(), 33) << "someone waiting for frames keeps every tick";
    view.setPaused(true);
    view.setPaused(false);
    scene->watching = false;
    EXPECT_EQ(view.tickInterval(), 33);
}

}  // namespace

namespace {

using PlayerLog = whiskerly::testing::FramePlayerLog;
using RecordingPlayer = whiskerly::testing::RecordingFramePlayer;

// A 120 × 80 view over a green backdrop at 10 frames a second, its cat looping three pictures
// a tenth of a second each, its ticks going straight to the window.
struct HandOffHarness {
    double now = 0;
    SpriteView view;
    std::shared_ptr<FrameWatchingScene> scene = std::make_shared<FrameWatchingScene>(Size{120, 80});
    std::shared_ptr<SpriteNode> cat = std::make_shared<SpriteNode>(Size{30, 30});
    std::vector<SpriteTexture> frames{solid(30, 30, QColor(240, 150, 60, 200)), solid(30, 30, QColor(60, 90, 240)),
                                      solid(30, 30, QColor(200, 40, 40, 120))};
    std::vector<QImage> presented;
    bool presenterTakes = true;
    PlayerLog log;

    explicit HandOffHarness(bool withPlayer = true, bool withBackdrop = true) {
        view.resize(120, 80);
        view.setFrameClock([this] { return now; });
        view.setPreferredFramesPerSecond(10);
        if (withBackdrop) view.setBackdrop([](QPainter& p) { p.fillRect(QRect(0, 0, 120, 80), QColor(30, 120, 90)); });
        cat->position = {60, 10};
        cat->anchorPoint = {0.5, 0};
        cat->texture = frames[0];
        scene->addChild(cat);
        scene->setSkipsIdleTicks(true);
        view.presentScene(scene);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        whiskerly::testing::spin(30);
        view.setFramePresenter([this](const QImage& pixels, const QRect&, QPoint) {
            if (presenterTakes) presented.push_back(pixels.copy());
            return presenterTakes;
        });
        if (withPlayer) view.setFramePlayer(std::make_unique<RecordingPlayer>(log));
    }
    void loop() { cat->run(SpriteAction::repeatForever(SpriteAction::animate(frames, 0.1))); }
    // The first tick starts the actions; the second shows their next picture, straight.
    void twoTicks() {
        view.advanceFrame();
        now += 0.1;
        view.advanceFrame();
    }
    const FrameTimeline& last() const { return log.timelines.back(); }
};

// The frames a view hands off are the ones it would have shown itself, at the ticks it would
// have shown them, each picture composed once; it then sleeps until the end of them.
TEST(SpriteView, WhatItForeseesGoesToThePlayerAsTheFramesItWouldHaveShown) {
    // The same view without a player, ticked by hand: what it presents is the reference.
    HandOffHarness reference(false);
    reference.loop();
    reference.view.advanceFrame();
    std::vector<QImage> expected;
    for (int i = 0; i < 13; ++i) {
        // Just past each tick, so that no rounding puts a picture a tick late.
        reference.now = (i + 1) * 0.1 + 1e-6;
        reference.view.advanceFrame();
        ASSERT_FALSE(reference.presented.empty());
        expected.push_back(reference.presented.back());
    }

    HandOffHarness h;
    h.loop();
    h.twoTicks();
    ASSERT_EQ(h.log.timelines.size(), 1u);
    EXPECT_TRUE(h.view.isPlayingOffThread());
    const FrameTimeline& t = h.last();
    EXPECT_EQ(t.window, h.view.window()->internalWinId());
    EXPECT_EQ(t.at, QPoint(0, 0));
    ASSERT_GE(t.frames.size(), 13u);
    EXPECT_EQ(t.pictures.size(), 3u) << "a picture for each of the loop's frames, shared by every turn";
    EXPECT_EQ(h.view.framesComposed(), 3);
    EXPECT_EQ(t.pictures[t.frames[0].picture], h.presented.back()) << "the first is what the tick showed";
    for (int i = 0; i < 13; ++i) {
        SCOPED_TRACE(i);
        const auto& frame = t.frames[std::size_t(i)];
        EXPECT_NEAR(frame.at, 0.1 * i, 1e-9);
        EXPECT_EQ(t.pictures[frame.picture], expected[std::size_t(i)]);
        EXPECT_FALSE(frame.area.isEmpty());
        EXPECT_TRUE(QRect(QPoint(0, 0), t.pictures[0].size()).contains(frame.area));
    }
    EXPECT_GE(t.end, SpriteView::timelineHorizon);
    EXPECT_NEAR(h.view.tickInterval(), t.end * 1000, 1) << "asleep until the end of what the player knows";

    // The next hand-off after a take-back composes nothing again.
    h.cat->setNeedsUpdate();
    h.now += 0.1;
    h.view.advanceFrame();
    EXPECT_EQ(h.log.timelines.size(), 2u);
    EXPECT_EQ(h.view.framesComposed(), 3);
}

// Every event after which the player's frames could be wrong, or shown where Qt paints, takes
// them back: the player is stopped, the view ticks itself again, and the scene goes on from the
// moment on screen. The next tick hands off again wherever the view still shows.
TEST(SpriteView, ChangesPausesPaintsExposesAndHidesTakeTheFramesBack) {
    HandOffHarness h;
    h.loop();
    h.twoTicks();
    ASSERT_TRUE(h.view.isPlayingOffThread());
    enum class After { handsOffAgain, paused, hidden };
    struct Case {
        const char* event;
        std::function<void()> act;
        After after = After::handsOffAgain;
    };
    const Case cases[] = {
        {"a change made outside the actions", [&] { h.cat->setNeedsUpdate(); }},
        {"a new action", [&] { h.cat->run(SpriteAction::wait(0.05)); }},
        {"a pause", [&] { h.view.setPaused(true); }, After::paused},
        {"a new backdrop", [&] { h.view.invalidateBackdrop(); }},
        {"a paint through Qt", [&] { h.view.repaint(); }},
        {"an expose",
         [&] {
             QExposeEvent expose(QRegion(0, 0, 120, 80));
             QCoreApplication::sendEvent(h.view.windowHandle(), &expose);
         }},
        {"a new opacity", [&] { h.view.setOpacity(0.5); }},
        {"a new rate", [&] { h.view.setPreferredFramesPerSecond(12); }},
        {"a hide", [&] { h.view.hide(); }, After::hidden},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        if (h.view.isHidden()) {
            h.view.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&h.view));
        }
        if (h.view.isPaused()) h.view.setPaused(false);
        whiskerly::testing::spin(10);
        h.twoTicks();
        ASSERT_TRUE(h.view.isPlayingOffThread());
        const int stops = h.log.stops;
        const std::size_t handed = h.log.timelines.size();
        h.now += 0.05;
        c.act();
        EXPECT_FALSE(h.view.isPlayingOffThread());
        EXPECT_EQ(h.log.stops, stops + 1);
        if (c.after == After::paused) {
            EXPECT_FALSE(h.view.isTicking());
            continue;
        }
        EXPECT_EQ(h.view.tickInterval(), int(std::lround(1000.0 / h.view.preferredFramesPerSecond())));
        whiskerly::testing::spin(10);
        h.now += 0.1;
        h.view.advanceFrame();
        EXPECT_EQ(h.log.timelines.size(), handed + (c.after == After::handsOffAgain ? 1 : 0));
    }
}

// Taken back, the scene stands where the player's frames had got to, not where it was handed off.
TEST(SpriteView, TakenBackTheSceneGoesOnFromTheMomentOnScreen) {
    HandOffHarness h;
    h.loop();
    h.twoTicks();
    ASSERT_TRUE(h.view.isPlayingOffThread());
    h.now = 0.45;  // the fifth picture of the loop: 4 % 3
    h.cat->setNeedsUpdate();
    ASSERT_EQ(h.view.drawList().size(), 1u);
    EXPECT_EQ(h.view.drawList()[0].texture, h.frames[1]);
    EXPECT_EQ(h.cat->texture, h.frames[1]);
    // An action added before the take-back starts from its own beginning on the next tick.
    h.now = 0.52;
    h.view.advanceFrame();
    ASSERT_TRUE(h.view.isPlayingOffThread());
    h.now = 1.0;
    int fired = 0;
    h.cat->run(SpriteAction::sequence({SpriteAction::wait(0.2), SpriteAction::perform([&] { ++fired; })}));
    EXPECT_EQ(fired, 0);
    h.now = 1.1;
    h.view.advanceFrame();
    EXPECT_EQ(fired, 0) << "0.1 s of the wait gone, not the 0.55 s since the hand-off";
}

// The player is given frames up to the first block the scene would run, never further; the
// block runs on the view's own tick, once.
TEST(SpriteView, AHandedOffTimelineEndsAtABlockWhichOnlyTheViewsTickRuns) {
    HandOffHarness h;
    int fired = 0;
    h.cat->run(SpriteAction::sequence(
        {SpriteAction::repeat(SpriteAction::animate(h.frames, 0.1), 2), SpriteAction::perform([&] { ++fired; })}));
    h.twoTicks();
    ASSERT_EQ(h.log.timelines.size(), 1u);
    // Handed off at 0.1 s; the block is due at 0.6 s.
    EXPECT_NEAR(h.last().end, 0.5, 1e-9);
    EXPECT_NEAR(h.last().frames.back().at, 0.4, 1e-9);
    EXPECT_EQ(fired, 0) << "working out the frames runs no block";
    h.now = 0.55;
    h.view.repaint();
    EXPECT_EQ(fired, 0) << "a take-back stops short of the block";
    h.view.advanceFrame();
    EXPECT_EQ(fired, 0);
    h.now = 0.62;
    h.view.advanceFrame();
    EXPECT_EQ(fired, 1);
}

// With a real player, its thread puts the pictures the view would have presented, and none
// after the view takes them back.
TEST(SpriteView, ItsPlayersThreadPutsTheForeseenPicturesAndNoneOnceTakenBack) {
    HandOffHarness reference(false);
    reference.loop();
    reference.view.advanceFrame();
    for (int i = 0; i < 3; ++i) {
        reference.now = (i + 1) * 0.1 + 1e-6;
        reference.view.advanceFrame();
    }
    ASSERT_GE(reference.presented.size(), 3u);
    const std::vector<QImage> pictures(reference.presented.end() - 3, reference.presented.end());

    struct Output {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<QImage> puts;
        bool takenBack = false;
        int putsAfter = 0;
    } out;
    HandOffHarness h;
    h.view.setFramePlayer(std::make_unique<ThreadFramePlayer>([&out]() -> ThreadFramePlayer::Output {
        return [&out](WId, const QImage& pixels, const QRect&, QPoint) {
            std::lock_guard lock(out.mutex);
            if (out.takenBack) ++out.putsAfter;
            out.puts.push_back(pixels.copy());
            out.changed.notify_all();
            return true;
        };
    }));
    h.loop();
    h.twoTicks();
    ASSERT_TRUE(h.view.isPlayingOffThread());
    {
        std::unique_lock lock(out.mutex);
        ASSERT_TRUE(out.changed.wait_for(lock, std::chrono::seconds(10), [&] { return out.puts.size() >= 3; }));
    }
    h.view.setPaused(true);
    {
        std::lock_guard lock(out.mutex);
        out.takenBack = true;
        for (std::size_t i = 0; i < out.puts.size(); ++i)
            EXPECT_NE(std::ranges::find(pictures, out.puts[i]), pictures.end()) << "put " << i << " is a frame of the clip";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    std::lock_guard lock(out.mutex);
    EXPECT_EQ(out.putsAfter, 0);
}

// A player whose frames cannot be put (the window system refused one) says so from its thread;
// the view takes its frames back, lets the player go and draws every frame itself.
TEST(SpriteView, APlayerThatCannotPutItsFramesIsLetGo) {
    HandOffHarness h;
    FramePlayer* player = nullptr;
    auto owned = std::make_unique<RecordingPlayer>(h.log);
    player = owned.get();
    h.view.setFramePlayer(std::move(owned));
    h.loop();
    h.twoTicks();
    ASSERT_TRUE(h.view.isPlayingOffThread());
    std::thread([player] { player->onRefused(); }).join();
    EXPECT_TRUE(h.view.isPlayingOffThread()) << "heard of on this thread's next turn";
    whiskerly::testing::spin(10);
    EXPECT_FALSE(h.view.isPlayingOffThread());
    EXPECT_EQ(h.view.tickInterval(), 100);
    const std::size_t handed = h.log.timelines.size();
    const int presented = int(h.presented.size());
    const double from = h.now;
    for (int i = 0; i < 5; ++i) {
        h.now = from + (i + 1) * 0.1 + 1e-6;
        h.view.advanceFrame();
    }
    EXPECT_EQ(h.log.timelines.size(), handed);
    EXPECT_EQ(int(h.presented.size()), presented + 5) << "each frame straight from this thread";
}

// Without all of a backdrop, a tick that went straight to the window, a player that takes the
// frames and a scene that can be foreseen for a while, the view draws each frame itself.
TEST(SpriteView, NoHandOffWhereThePlayersFramesCouldNotBeRight) {
    struct Case {
        const char* rule;
        bool withBackdrop = true;
        bool presenterTakes = true;
        bool playerRefuses = false;
        bool watching = false;
        bool tracksInput = false;
        bool endsSoon = false;
    };
    const Case cases[] = {
        {"no backdrop: the pictures would not be whole", false},
        {"the tick went through Qt", true, false},
        {"the player refuses", true, true, true},
        {"someone waits for every frame to be drawn", true, true, false, true},
        {"the input shape follows the frames", true, true, false, false, true},
        {"a block is due within two ticks", true, true, false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        HandOffHarness h(true, c.withBackdrop);
        h.presenterTakes = c.presenterTakes;
        h.log.refuses = c.playerRefuses;
        h.scene->watching = c.watching;
        if (c.tracksInput) h.view.setTracksOpaqueRegion(true);
        if (c.endsSoon)
            h.cat->run(SpriteAction::sequence(
                {SpriteAction::animate({h.frames[0], h.frames[1]}, 0.1), SpriteAction::perform([] {})}));
        else
            h.loop();
        h.twoTicks();
        EXPECT_FALSE(h.view.isPlayingOffThread());
        EXPECT_TRUE(h.log.timelines.empty());
        EXPECT_LE(h.view.tickInterval(), 1000) << "the view goes on ticking";
    }
}

}  // namespace
