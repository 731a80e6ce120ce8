/*
 * Plays frame animations against a clock the tests move by hand, so that passes, replays and
 * hovering can be checked to the exact frame without waiting. The fixture writes numbered frames
 * into a temporary art folder, a slot loads them by name when it is shown, and clock and ticks
 * then advance together. Later tests look at when the still replaces the animation, when frames
 * are released and loaded again, and which size a page picture takes from its first frame.
 */
#include "Theme/AnimatedArtSlot.h"

#include "Platform/Clock.h"
#include "Theme/ArtFixtures.h"
#include "Theme/ArtLibrary.h"
#include "Theme/PageArt.h"
#include "Theme/ThemeEnvironment.h"

#include <QEnterEvent>
#include <cmath>
#include <limits>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

class AnimatedArtSlotTest : public ArtFolders {
protected:
    // Writes frames 00, 01 and so on at @2x, so 40 pixels make 20 points. Red rises by 20 a frame:
    // frame 00 is black, which a later test reads back, and up to 13 frames stay within 255 (12 *
    // 20 = 240).
    void writeFrames(const QString& name, int count, QSize pixels = QSize(40, 40)) {
        for (int i = 0; i < count; ++i)
            writeArt(first + QStringLiteral("/Animations"), QStringLiteral("%1_%2@2x.png").arg(name).arg(i, 2, 10, QLatin1Char('0')),
                     pixels, QColor(i * 20, 0, 0));
    }
    // Sent straight to the widget, so its handler has run when this returns and no real pointer is
    // needed.
    static void enter(QWidget& widget) {
        QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QCoreApplication::sendEvent(&widget, &event);
    }
    static void leave(QWidget& widget) {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(&widget, &event);
    }
    // Advances the clock in steps of one frame, ticking as the timer would.
    static void play(AnimatedArtSlot& slot, FixedClock& clock, double seconds, double fps) {
        // Rounded rather than cut off, so that a floating-point error in the product cannot lose a
        // step.
        const int steps = int(std::lround(seconds * fps));
        for (int i = 0; i < steps; ++i) {
            // The clock moves before the tick, so the slot sees the time at which the step ends.
            clock.advance(1 / fps);
            slot.tick();
        }
    }
    // Slots are given a pointer to this clock; as a member of the fixture it outlives the slots a
    // test body creates.
    FixedClock clock{Date(1000)};
};

TEST_F(AnimatedArtSlotTest, TwelveFramesAtFourPerSecondPlayTwicePassesThenAReplayOnce) {
    writeFrames(QStringLiteral("cat"), 12);
    AnimatedArtSlot slot(QStringLiteral("cat"), QImage(), QSizeF(20, 20), 4, 2, ArtSlot::FallbackPlacement::asIs, nullptr, &clock);
    slot.show();
    ASSERT_TRUE(slot.isAnimated());
    EXPECT_EQ(slot.frameCount(), 12);
    EXPECT_TRUE(slot.isTimerActive());
    play(slot, clock, 1.25, 4);
    // 1.25 s at 4 frames a second is 5 steps, hence frame 5.
    EXPECT_EQ(slot.frameIndex(), 5);
    play(slot, clock, 4.5, 4);  // 5.75 s
    EXPECT_TRUE(slot.isPlaying());
    // 23 steps in, and 23 - 12 = 11: the last frame of the second pass.
    EXPECT_EQ(slot.frameIndex(), 11);
    play(slot, clock, 0.25, 4);  // 6 s: two passes are over
    EXPECT_FALSE(slot.isPlaying());
    EXPECT_FALSE(slot.isTimerActive()) << "a finished animation wakes nothing";
    EXPECT_EQ(slot.frameIndex(), 0);

    // Entering a finished slot starts a replay, and leaving at once must not cut it short: it
    // still plays after 11 of its 12 steps.
    enter(slot);
    EXPECT_TRUE(slot.isPlaying());
    leave(slot);
    play(slot, clock, 2.75, 4);
    EXPECT_TRUE(slot.isPlaying());
    play(slot, clock, 0.25, 4);
    EXPECT_FALSE(slot.isPlaying()) << "a replay lasts one pass: 3 s";
}

TEST_F(AnimatedArtSlotTest, ThePointerKeepsItLoopingAndEnteringWhilePlayingDoesNotRestart) {
    writeFrames(QStringLiteral("cat"), 4);
    AnimatedArtSlot slot(QStringLiteral("cat"), QImage(), QSizeF(20, 20), 4, 1, ArtSlot::FallbackPlacement::asIs, nullptr, &clock);
    slot.show();
    play(slot, clock, 0.5, 4);
    enter(slot);
    // Half a second is 2 steps; a restart on entering would show frame 0 here.
    EXPECT_EQ(slot.frameIndex(), 2) << "still in its first pass";
    play(slot, clock, 3, 4);
    EXPECT_TRUE(slot.isPlaying()) << "pass after pass while hovered";
    leave(slot);
    // A pass lasts 1 s. The pointer left at 3.5 s, so the pass under way ends at 4 s, and the
    // clock now stands at 4.5 s.
    play(slot, clock, 1, 4);
    EXPECT_FALSE(slot.isPlaying()) << "the pass under way ends, then it stops";
}

TEST_F(AnimatedArtSlotTest, TheStillShowsWithReduceMotionWithoutFramesOrAtABadRate) {
    writeFrames(QStringLiteral("cat"), 3);
    // Only "cat" gets a still. The name "none" has neither frames nor a still, yet its still slot
    // must be visible in the full 20 x 20.
    writeArt(first, QStringLiteral("cat_light@2x.png"), QSize(40, 40));
    struct Case {
        const char* rule;
        const char* name;
        double fps;
        bool reduceMotion;
    };
    const Case cases[] = {
        {"Reduce Motion", "cat", 4, true},
        {"no frames", "none", 4, false},
        {"a rate of 0", "cat", 0, false},
        {"a negative rate", "cat", -2, false},
        {"a rate that is not a number", "cat", std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        QWidget window;
        // Set on the window before the slot is created below it, so the slot finds the value from
        // its first moment.
        ThemeEnvironment::set(&window, ThemeEnvironment::reduceMotion, c.reduceMotion);
        auto* slot = new AnimatedArtSlot(QString::fromLatin1(c.name), QImage(), QSizeF(20, 20), c.fps, 2,
                                         ArtSlot::FallbackPlacement::asIs, &window, &clock);
        window.show();
        EXPECT_FALSE(slot->isAnimated());
        EXPECT_FALSE(slot->isTimerActive()) << "no timer runs";
        EXPECT_TRUE(slot->stillSlot()->isVisible());
        EXPECT_EQ(slot->stillSlot()->size(), QSize(20, 20));
    }
}

TEST_F(AnimatedArtSlotTest, HiddenItStopsItsTimerAndHoldsNoFrames) {
    writeFrames(QStringLiteral("cat"), 6);
    AnimatedArtSlot slot(QStringLiteral("cat"), QImage(), QSizeF(20, 20), 4, 2, ArtSlot::FallbackPlacement::asIs, nullptr, &clock);
    slot.show();
    EXPECT_TRUE(slot.isTimerActive());
    // Hiding gives up timer and frames together; showing again has to load all six and start
    // playing without any further call.
    slot.hide();
    EXPECT_FALSE(slot.isTimerActive());
    EXPECT_EQ(slot.frameCount(), 0);
    slot.show();
    EXPECT_TRUE(slot.isPlaying());
    EXPECT_EQ(slot.frameCount(), 6);
}

// The library's copy shows through a file rewritten on disk: a kept sequence still reads the old
// colour, a forgotten one is decoded again and reads the new.
TEST_F(AnimatedArtSlotTest, AHiddenPageLetsGoOfItsFramesWhileTheWindowStaysOpen) {
    struct Case {
        const char* rule;
        bool otherSlotShown;  // a second slot of the same frames on a page that stays shown
        bool destroy;         // the page's slot is deleted instead of hidden
        bool forgotten;
    };
    const Case cases[] = {
        {"hidden, nothing else holds them: forgotten", false, false, true},
        {"deleted while shown: forgotten", false, true, true},
        {"another shown slot holds them: kept", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // The row before may leave a blue frame 00 on disk and in the library, so folders and
        // frames are set up anew. The black pixel asserted below proves that the row starts from
        // the new files.
        ArtLibrary::setSearchFolders({first});
        writeFrames(QStringLiteral("cat"), 3);
        QWidget window;
        auto* page = new QWidget(&window);
        auto* stays = new QWidget(&window);
        auto* slot = new AnimatedArtSlot(QStringLiteral("cat"), QImage(), QSizeF(20, 20), 4, 2,
                                         ArtSlot::FallbackPlacement::asIs, page, &clock);
        if (c.otherSlotShown)
            new AnimatedArtSlot(QStringLiteral("cat"), QImage(), QSizeF(20, 20), 4, 2, ArtSlot::FallbackPlacement::asIs,
                                stays, &clock);
        window.show();
        ASSERT_EQ(slot->frameCount(), 3);
        ASSERT_EQ(ArtLibrary::frames(QStringLiteral("cat")).front().pixelColor(0, 0), QColor(0, 0, 0));

        if (c.destroy) delete slot;
        else page->hide();
        ASSERT_TRUE(window.isVisible()) << "the window's use keeps the library's other art";
        // Only the file changes and nothing tells the library: black afterwards means its decoded
        // copy was kept, blue that it read the disk again.
        writeArt(first + QStringLiteral("/Animations"), QStringLiteral("cat_00@2x.png"), QSize(40, 40), Qt::blue);
        const QColor read = ArtLibrary::frames(QStringLiteral("cat")).front().pixelColor(0, 0);
        EXPECT_EQ(read, c.forgotten ? QColor(Qt::blue) : QColor(0, 0, 0));

        // After the delete the slot pointer dangles, so only the rows that hid the page may use it
        // again.
        if (!c.destroy) {
            page->show();
            EXPECT_EQ(slot->frameCount(), 3) << "shown again, it has its frames back";
            EXPECT_TRUE(slot->isPlaying());
        }
    }
}

TEST_F(AnimatedArtSlotTest, PageArtSizesFromTheFirstFrameUpToItsMaximumHeight) {
    writeFrames(QStringLiteral("tall"), 2, QSize(400, 600));   // 200 x 300 points
    writeFrames(QStringLiteral("small"), 2, QSize(300, 200));  // 150 x 100 points
    writeArt(first, QStringLiteral("still_light@2x.png"), QSize(800, 400));
    struct Case {
        const char* rule;
        const char* name;
        QSize size;
        bool animated;
    };
    // Sizes are in points, half the pixels. The tall frames are 200 x 300, and 200 * 170 / 300 =
    // 113.3 gives 113 x 170. The still is 400 x 200, which the cap brings to 340 x 170. Small
    // pictures are not enlarged to the cap.
    const Case cases[] = {
        {"300-point frames under a 170 cap", "tall", QSize(113, 170), true},
        {"100-point frames stay at 100", "small", QSize(150, 100), true},
        {"no frames: the still, capped", "still", QSize(340, 170), false},
        {"no frames and no still: nothing", "nothing", QSize(0, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        PageArt art(QString::fromLatin1(c.name), 170, 3, nullptr, &clock);
        art.show();
        EXPECT_EQ(art.size(), c.size);
        EXPECT_EQ(art.animation() != nullptr, c.animated);
        if (art.animation()) {
            EXPECT_TRUE(art.animation()->isPlaying());
        }
    }
}

}  // namespace
