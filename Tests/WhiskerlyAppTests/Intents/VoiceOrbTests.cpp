#include "Intents/VoiceOrb.h"

#include "AppTestSupport.h"
#include "Theme/ThemeEnvironment.h"

#include <QExposeEvent>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

using namespace whiskerly;
using whiskerly::testing::spin;
using whiskerly::testing::waitUntil;

namespace {

// Counts the events of one type an object is sent.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QObject* object, QEvent::Type type = QEvent::Paint) : type_(type) {
        object->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_) ++paints;
        return false;
    }

private:
    QEvent::Type type_;
};

TEST(VoiceOrb, TurnsOnlyWhileOnScreenWithMotionAllowed) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* orb = new VoiceOrb(18, &window);
    layout->addWidget(orb);
    EXPECT_FALSE(orb->isTurning()) << "not shown yet";
    window.show();
    EXPECT_TRUE(orb->isTurning());

    orb->hide();
    EXPECT_FALSE(orb->isTurning());
    orb->show();
    EXPECT_TRUE(orb->isTurning());

    window.setWindowState(Qt::WindowMinimized);
    spin(20);
    EXPECT_FALSE(orb->isTurning()) << "minimised";
    window.setWindowState(Qt::WindowNoState);
    spin(20);
    EXPECT_TRUE(orb->isTurning());

    ThemeEnvironment::set(&window, ThemeEnvironment::reduceMotion, true);
    EXPECT_FALSE(orb->isTurning()) << "Reduce Motion";
    ThemeEnvironment::set(&window, ThemeEnvironment::reduceMotion, QVariant());
    EXPECT_TRUE(orb->isTurning());

    window.hide();
    EXPECT_FALSE(orb->isTurning()) << "its window closed";
}

TEST(VoiceOrb, EachFrameTurnsTheColoursSixDegreesAndChangesThePicture) {
    VoiceOrb orb(18);
    orb.resize(orb.sizeHint());
    const QImage before = orb.grab().toImage();
    orb.advance();
    EXPECT_DOUBLE_EQ(orb.angle(), 6);
    const QImage after = orb.grab().toImage();
    EXPECT_NE(before, after);
    // Only the glyph is coloured: the corners show what is behind.
    const QColor behind = orb.palette().color(QPalette::Window);
    EXPECT_EQ(QColor(after.pixel(0, 0)), behind);
    EXPECT_NE(QColor(after.pixel(after.width() / 2, after.height() / 3)), behind);
    for (int frame = 1; frame < 60; ++frame) orb.advance();
    EXPECT_NEAR(orb.angle(), 0, 1e-9) << "a whole turn in 60 frames";
}

TEST(VoiceOrb, TicksPaintOverACopyOfWhatLiesBehindRenewedEachTurn) {
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0x20, 0x80, 0x40));
    window.setPalette(palette);
    auto* layout = new QVBoxLayout(&window);
    auto* orb = new VoiceOrb(18, &window);
    layout->addWidget(orb);
    // The orb's own ticks stay off, so that only the test turns it, however slow the machine.
    ThemeEnvironment::set(&window, ThemeEnvironment::reduceMotion, true);
    window.show();
    ASSERT_FALSE(orb->isTurning());
    ASSERT_TRUE(waitUntil([&] { return orb->paintsOpaque(); })) << "the first paint schedules the copy";
    EXPECT_EQ(orb->backdropsMade(), 1);

    // Painted alone, the orb still shows what is behind it around the glyph.
    const QImage alone = orb->grab().toImage();
    EXPECT_EQ(QColor(alone.pixel(0, 0)), QColor(0x20, 0x80, 0x40));

    for (int frame = 1; frame < VoiceOrb::framesPerTurn; ++frame) {
        orb->advance();
        orb->repaint();
    }
    spin(20);
    EXPECT_EQ(orb->backdropsMade(), 1) << "one copy serves a whole turn";
    orb->advance();
    orb->repaint();
    ASSERT_TRUE(waitUntil([&] { return orb->backdropsMade() == 2; })) << "renewed after each turn";

    // A change behind it that it is told of, and a new window size, make new copies.
    orb->invalidateBackdrop();
    EXPECT_FALSE(orb->paintsOpaque());
    ASSERT_TRUE(waitUntil([&] { return orb->backdropsMade() == 3; }));
    window.resize(window.width() + 40, window.height());
    ASSERT_TRUE(waitUntil([&] { return orb->backdropsMade() == 4; }));
}

// With a presenter, a tick over a current copy of what lies behind goes to it as the picture
// Qt would paint, and Qt paints nothing; without one, refused, or on an expose after a
// presented frame, Qt paints the orb.
TEST(VoiceOrb, TicksOverACurrentBackdropGoToThePresenterAndPaintNothingThroughQt) {
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0x30, 0x40, 0xA0));
    window.setPalette(palette);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(13, 7, 13, 7);
    auto* orb = new VoiceOrb(18, &window);
    layout->addWidget(orb);
    // The test ticks by hand: no timer of its own in between.
    ThemeEnvironment::set(&window, ThemeEnvironment::reduceMotion, true);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_FALSE(orb->isTurning());
    ASSERT_TRUE(waitUntil([&] { return orb->paintsOpaque(); }));
    PaintCounter counter(orb);
    const auto tick = [&] {
        counter.paints = 0;
        orb->advance();
        spin(20);
    };

    tick();
    EXPECT_GT(counter.paints, 0) << "no layer: the tick is painted through Qt";

    struct Presented {
        QImage pixels;
        QRect area;
        QPoint at;
    };
    std::vector<Presented> presented;
    bool accepts = true;
    orb->setFramePresenter([&](const QImage& pixels, const QRect& area, QPoint at) {
        if (accepts) presented.push_back({pixels.copy(), area, at});
        return accepts;
    });
    const double ratio = orb->devicePixelRatioF();
    const QPoint at = (QPointF(orb->mapTo(&window, QPoint(0, 0))) * ratio).toPoint();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const int composed = orb->framesComposed();
        tick();
        ASSERT_EQ(presented.size(), std::size_t(i + 1));
        EXPECT_EQ(counter.paints, 0) << "a presented tick paints nothing through Qt";
        EXPECT_EQ(orb->framesPresented(), i + 1);
        EXPECT_EQ(orb->framesComposed(), composed + 1);
        const Presented& last = presented.back();
        EXPECT_EQ(last.at, at);
        EXPECT_EQ(last.area, last.pixels.rect());
        EXPECT_EQ(last.pixels.size(), (QSizeF(orb->size()) * ratio).toSize());
        // The same pixels Qt paints for this frame, the colour behind included.
        const QImage painted = orb->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(last.pixels, painted);
        EXPECT_EQ(QColor(last.pixels.pixel(0, 0)), QColor(0x30, 0x40, 0xA0));
        if (i > 0) {
            EXPECT_NE(last.pixels, presented[std::size_t(i - 1)].pixels) << "the colours turned";
        }
    }

    // Qt's copy is behind the screen: an expose has Qt paint the orb, once.
    counter.paints = 0;
    QExposeEvent exposed(QRegion(window.rect()));
    QCoreApplication::sendEvent(window.windowHandle(), &exposed);
    spin(20);
    EXPECT_GT(counter.paints, 0) << "Qt caught up on expose";
    counter.paints = 0;
    QExposeEvent again(QRegion(window.rect()));
    QCoreApplication::sendEvent(window.windowHandle(), &again);
    spin(20);
    EXPECT_EQ(counter.paints, 0) << "once caught up, an expose paints nothing more";

    // Refused: painted through Qt.
    accepts = false;
    tick();
    EXPECT_GT(counter.paints, 0);
    EXPECT_EQ(presented.size(), 3u);

    // While the copy is being made again, ticks are Qt's too; then presented again.
    accepts = true;
    orb->invalidateBackdrop();
    tick();
    EXPECT_GT(counter.paints, 0) << "no current copy: through Qt";
    ASSERT_TRUE(waitUntil([&] { return orb->paintsOpaque(); }));
    tick();
    EXPECT_EQ(counter.paints, 0);
    ASSERT_EQ(presented.size(), 4u);
    EXPECT_EQ(presented.back().pixels,
              orb->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

// Paints one colour it is not told of changing, as a picture behind might.
class Behind final : public QWidget {
public:
    QColor colour{0x50, 0x90, 0x30};

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour); }
};

// At the end of each turn the copy behind is taken again without a paint through Qt: the same
// picture keeps the frames made over it, a changed one shows from then on.
TEST(VoiceOrb, EachTurnChecksWhatLiesBehindWithoutPaintingThroughQt) {
    Behind window;
    auto* layout = new QVBoxLayout(&window);
    auto* orb = new VoiceOrb(18, &window);
    layout->addWidget(orb);
    ThemeEnvironment::set(&window, ThemeEnvironment::reduceMotion, true);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(waitUntil([&] { return orb->paintsOpaque(); }));
    QImage last;
    orb->setFramePresenter([&](const QImage& pixels, const QRect&, QPoint) {
        last = pixels.copy();
        return true;
    });
    spin(20);
    // A repaint through Qt is asked of the window (the copy's own render paints the orb too).
    PaintCounter counter(&window, QEvent::UpdateRequest);
    const auto turn = [&] {
        for (int frame = 0; frame < VoiceOrb::framesPerTurn; ++frame) orb->advance();
        spin(20);
    };

    turn();
    EXPECT_EQ(counter.paints, 0) << "a whole turn, its end included, paints nothing through Qt";
    EXPECT_EQ(orb->framesPresented(), VoiceOrb::framesPerTurn);
    EXPECT_EQ(orb->framesComposed(), VoiceOrb::framesPerTurn);
    EXPECT_EQ(orb->backdropsMade(), 2) << "the copy was checked";
    turn();
    EXPECT_EQ(orb->framesComposed(), VoiceOrb::framesPerTurn) << "the same backdrop: the kept frames serve";
    EXPECT_EQ(QColor(last.pixel(0, 0)), QColor(0x50, 0x90, 0x30));

    window.colour = QColor(0xC0, 0x30, 0x60);
    turn();
    EXPECT_EQ(QColor(last.pixel(0, 0)), QColor(0xC0, 0x30, 0x60)) << "the new picture behind shows";
    // Only the frame shown since is made again over it.
    EXPECT_EQ(orb->framesComposed(), VoiceOrb::framesPerTurn + 1);
    EXPECT_EQ(last, orb->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

}  // namespace
