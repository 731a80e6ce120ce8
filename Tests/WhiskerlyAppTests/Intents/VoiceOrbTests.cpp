#include "Intents/VoiceOrb.h"

#include "AppTestSupport.h"
#include "Platform/RecordingFramePlayer.h"
#include "Platform/ThreadFramePlayer.h"
#include "Theme/ThemeEnvironment.h"

#include <QExposeEvent>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>

using namespace whiskerly;
using whiskerly::testing::spin;
using whiskerly::testing::waitUntil;
using whiskerly::testing::FramePlayerLog;
using whiskerly::testing::RecordingFramePlayer;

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

// Partly clipped by what holds it (a scroll area's edge), a frame put straight would show
// outside the clip: the tick goes through Qt, which clips it.
TEST(VoiceOrb, AnOrbPartlyClippedByItsHolderIsPaintedThroughQt) {
    QWidget window;
    window.resize(120, 80);
    auto* clip = new QWidget(&window);
    clip->setGeometry(10, 10, 12, 40);
    auto* orb = new VoiceOrb(18, clip);
    orb->setGeometry(QRect(QPoint(0, 0), orb->sizeHint()));
    ThemeEnvironment::set(&window, ThemeEnvironment::reduceMotion, true);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(waitUntil([&] { return orb->paintsOpaque(); }));
    int presented = 0;
    orb->setFramePresenter([&](const QImage&, const QRect&, QPoint) { return ++presented, true; });
    PaintCounter counter(orb);
    orb->advance();
    spin(20);
    EXPECT_EQ(presented, 0);
    EXPECT_GT(counter.paints, 0);

    clip->resize(40, 40);
    spin(20);
    orb->advance();
    EXPECT_EQ(presented, 1) << "wholly shown again: straight to the window";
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

// An orb inside a holder (as the tip's pill holds it) in a window of one colour, turning on its
// own timer, its ticks going straight to the window through a recording presenter.
struct PlayerHarness {
    static constexpr QRgb behind = 0xFF3060A0;
    QWidget window;
    QWidget* holder = nullptr;
    VoiceOrb* orb = nullptr;
    std::vector<QImage> presented;
    FramePlayerLog log;

    explicit PlayerHarness(bool withRecorder = true) {
        window.setAutoFillBackground(true);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, QColor::fromRgba(behind));
        window.setPalette(palette);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(11, 9, 11, 9);
        holder = new QWidget(&window);
        auto* inner = new QVBoxLayout(holder);
        inner->setContentsMargins(5, 3, 5, 3);
        orb = new VoiceOrb(18, holder);
        inner->addWidget(orb);
        layout->addWidget(holder);
        // No player while the copy of what lies behind is first made: ticks go through Qt.
        orb->setFramePresenter([this](const QImage& pixels, const QRect&, QPoint) {
            presented.push_back(pixels.copy());
            return true;
        });
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_TRUE(waitUntil([&] { return orb->paintsOpaque(); }));
        if (withRecorder) orb->setFramePlayer(std::make_unique<RecordingFramePlayer>(log));
    }
    QPoint place() const {
        return (QPointF(orb->mapTo(&window, QPoint(0, 0))) * orb->devicePixelRatioF()).toPoint();
    }
    int index() const { return int(std::lround(orb->angle() / VoiceOrb::degreesPerFrame)); }
    const FrameTimeline& last() const { return log.timelines.back(); }
};

// A tick that goes straight to the window hands the player the rest of the turn: every picture
// of the turn over the copy behind, each the one the orb itself would present at that frame,
// 12 a second from the one on screen, at the orb's place; the orb then sleeps to the turn's end.
TEST(VoiceOrb, ATickStraightToTheWindowHandsThePlayerTheRestOfTheTurn) {
    PlayerHarness h;
    ASSERT_TRUE(waitUntil([&] { return !h.log.timelines.empty(); })) << "its own tick hands off";
    EXPECT_TRUE(h.orb->isPlayingOffThread());
    const FrameTimeline t = h.last();
    const int start = h.index();
    EXPECT_EQ(t.window, h.window.internalWinId());
    EXPECT_EQ(t.at, h.place());
    EXPECT_NE(t.at, QPoint(0, 0));
    ASSERT_EQ(t.pictures.size(), std::size_t(VoiceOrb::framesPerTurn));
    ASSERT_EQ(t.frames.size(), std::size_t(VoiceOrb::framesPerTurn - start));
    ASSERT_FALSE(h.presented.empty());
    EXPECT_EQ(t.pictures[t.frames[0].picture], h.presented.back()) << "the first is the one on screen";
    for (std::size_t k = 0; k < t.frames.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(t.frames[k].at, double(k) / VoiceOrb::framesPerSecond, 1e-9);
        EXPECT_EQ(t.frames[k].picture, std::size_t(start) + k);
        EXPECT_EQ(t.frames[k].area, t.pictures[0].rect());
    }
    EXPECT_NEAR(t.end, double(VoiceOrb::framesPerTurn - start) / VoiceOrb::framesPerSecond, 1e-9);
    EXPECT_NEAR(h.orb->tickInterval(), t.end * 1000, 1) << "asleep until the turn's end";
    for (std::size_t i = 1; i < t.pictures.size(); ++i) EXPECT_NE(t.pictures[i], t.pictures[i - 1]) << i;

    // Each picture is what the orb presents itself at that frame, the colour behind included.
    h.log.refuses = true;
    for (int frame = 0; frame < VoiceOrb::framesPerTurn; ++frame) {
        const std::size_t before = h.presented.size();
        h.orb->advance();
        ASSERT_EQ(h.presented.size(), before + 1);
        SCOPED_TRACE(h.index());
        EXPECT_EQ(h.presented.back(), t.pictures[std::size_t(h.index())]);
        EXPECT_EQ(h.presented.back().pixel(0, 0), PlayerHarness::behind);
    }
    EXPECT_FALSE(h.orb->isPlayingOffThread()) << "refused: the orb ticks itself";
    EXPECT_EQ(h.orb->tickInterval(), 1000 / VoiceOrb::framesPerSecond);
}

// At the end of a handed-off turn the orb checks what lies behind and hands off the next turn
// whole, from its first frame.
TEST(VoiceOrb, TheTurnsEndRenewsTheBackdropAndHandsOffTheNextWholeTurn) {
    PlayerHarness h;
    h.log.refuses = true;
    while (h.index() != VoiceOrb::framesPerTurn - 4) h.orb->advance();
    h.log.refuses = false;
    h.orb->advance();
    ASSERT_EQ(h.log.timelines.size(), 1u);
    EXPECT_EQ(h.last().frames.size(), 3u);
    const int backdrops = h.orb->backdropsMade();
    ASSERT_TRUE(waitUntil([&] { return h.log.timelines.size() == 2; }));
    EXPECT_EQ(h.orb->backdropsMade(), backdrops + 1) << "checked at the turn's end";
    const FrameTimeline& whole = h.last();
    ASSERT_EQ(whole.frames.size(), std::size_t(VoiceOrb::framesPerTurn));
    EXPECT_EQ(whole.frames.front().picture, 0u);
    EXPECT_NEAR(whole.end, double(VoiceOrb::framesPerTurn) / VoiceOrb::framesPerSecond, 1e-9);
    EXPECT_EQ(h.log.stops, 1) << "the first turn's player stopped at its end";
    EXPECT_TRUE(h.orb->isPlayingOffThread());
}

// Every event that makes the orb paint through Qt, renew its copy or stop turning, and a move of
// it or of what holds it, stops the player; where it still turns, a later tick hands off again
// from its new place.
TEST(VoiceOrb, EachEventThatRepaintsMovesOrStopsTheOrbTakesTheFramesBack) {
    PlayerHarness h;
    enum class After { handsOffAgain, stills };
    struct Case {
        const char* event;
        std::function<void()> act;
        std::function<void()> undo = {};
        After after = After::handsOffAgain;
    };
    const Case cases[] = {
        {"a hide", [&] { h.orb->hide(); }, [&] { h.orb->show(); }, After::stills},
        {"its window deactivated",
         [&] {
             QEvent deactivate(QEvent::WindowDeactivate);
             QCoreApplication::sendEvent(&h.window, &deactivate);
         }},
        {"its window minimised", [&] { h.window.setWindowState(Qt::WindowMinimized); },
         [&] { h.window.setWindowState(Qt::WindowNoState); }, After::stills},
        {"Reduce Motion", [&] { ThemeEnvironment::set(&h.window, ThemeEnvironment::reduceMotion, true); },
         [&] { ThemeEnvironment::set(&h.window, ThemeEnvironment::reduceMotion, QVariant()); }, After::stills},
        {"a theme change", [&] { ThemeEnvironment::set(&h.window, ThemeEnvironment::appearance, ThemeEnvironment::dark); }},
        {"a move of its holder", [&] { h.holder->move(h.holder->pos() + QPoint(4, 2)); }},
        {"a move of its own", [&] { h.orb->move(h.orb->pos() + QPoint(3, 0)); }},
        {"its window resized", [&] { h.window.resize(h.window.width() + 30, h.window.height()); }},
        {"an expose",
         [&] {
             QExposeEvent expose(QRegion(h.window.rect()));
             QCoreApplication::sendEvent(h.window.windowHandle(), &expose);
         }},
        {"a paint through Qt", [&] { h.orb->repaint(); }},
        {"a new backdrop", [&] { h.orb->invalidateBackdrop(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        ASSERT_TRUE(waitUntil([&] { return h.orb->isPlayingOffThread(); }));
        const int stops = h.log.stops;
        const std::size_t before = h.log.timelines.size();
        c.act();
        EXPECT_FALSE(h.orb->isPlayingOffThread());
        EXPECT_EQ(h.log.stops, stops + 1);
        if (c.after == After::stills) {
            spin(20);
            EXPECT_FALSE(h.orb->isTurning());
            EXPECT_EQ(h.log.timelines.size(), before) << "nothing handed off while it stands still";
            c.undo();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&h.window));
        }
        ASSERT_TRUE(waitUntil([&] { return h.log.timelines.size() == before + 1; })) << "handed off again";
        EXPECT_EQ(h.last().at, h.place());
        EXPECT_EQ(h.last().pictures[h.last().frames[0].picture].pixel(0, 0), h.presented.back().pixel(0, 0));
    }
}

// With the real player thread: its frames reach the output, at the orb's place, until a hide
// takes them back; from then on none is put. A refusing output lets the player go, and the
// orb presents its ticks itself.
TEST(VoiceOrb, APlayerThreadPutsTheTurnUntilTakenBackAndIsLetGoWhenRefused) {
    struct Put {
        WId window;
        QImage pixels;
        QPoint at;
    };
    std::mutex mutex;
    std::vector<Put> puts;
    std::atomic<bool> stopped{false};
    std::atomic<int> afterStop{0};
    std::atomic<bool> accepts{true};
    PlayerHarness h(false);
    h.orb->setFramePlayer(std::make_unique<ThreadFramePlayer>([&] {
        return [&](WId window, const QImage& pixels, const QRect&, QPoint at) {
            if (!accepts) return false;
            if (stopped) ++afterStop;
            std::lock_guard lock(mutex);
            puts.push_back({window, pixels, at});
            return true;
        };
    }));
    const auto putCount = [&] {
        std::lock_guard lock(mutex);
        return puts.size();
    };
    ASSERT_TRUE(waitUntil([&] { return putCount() >= 3; }));
    {
        std::lock_guard lock(mutex);
        for (const Put& put : puts) {
            EXPECT_EQ(put.window, h.window.internalWinId());
            EXPECT_EQ(put.at, h.place());
            EXPECT_EQ(put.pixels.pixel(0, 0), PlayerHarness::behind);
        }
        EXPECT_NE(puts[0].pixels, puts[1].pixels) << "the colours turn";
    }
    h.orb->hide();
    stopped = true;
    spin(400);
    EXPECT_EQ(afterStop, 0) << "no frame after the take-back";

    h.orb->show();
    accepts = false;
    ASSERT_TRUE(waitUntil([&] { return !h.orb->isPlayingOffThread() && h.orb->framesPresented() > 2; }));
    const int presented = h.orb->framesPresented();
    ASSERT_TRUE(waitUntil([&] { return h.orb->framesPresented() > presented + 3; }))
        << "let go, the orb presents each tick itself";
    EXPECT_FALSE(h.orb->isPlayingOffThread());
}

}  // namespace
