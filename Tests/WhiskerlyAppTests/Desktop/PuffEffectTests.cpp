/*
 * Runs a cloud animation on a hand-driven timeline and checks when its two callbacks fire and when
 * its window shows. After play, the peak step is due at 0.3 s and the end step at 0.8 s; finish,
 * or another play, runs whatever is still pending at once, peak before end. The steps write to one
 * log together with the timeline's time, so a single comparison covers both order and timing.
 * Steps may call play themselves, and even then each step has to run exactly once.
 */
#include "Desktop/PuffEffect.h"

#include "../QtPrinters.h"
#include "Desktop/FakeTimeline.h"
#include "Desktop/OverlayWindow.h"
#include "Platform/FakeOverlayWindowing.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// Eight 100 × 60 frames, each a different grey, in a folder of their own.
std::shared_ptr<const PuffFrames> writtenPuffFrames(QTemporaryDir& dir) {
    // Writes puff_000.png to puff_007.png, the number padded to three digits, with greys from 0 to
    // 140 in steps of 20.
    for (int i = 0; i < PuffFrames::frameCount; ++i) {
        QImage image(100, 60, QImage::Format_ARGB32);
        image.fill(QColor(20 * i, 20 * i, 20 * i));
        image.save(QDir(dir.path()).filePath(QStringLiteral("puff_%1.png").arg(i, 3, 10, QLatin1Char('0'))));
    }
    return std::make_shared<const PuffFrames>(PuffFrames::load({dir.path()}));
}

// Member order matters: the puff's initializer writes its frames into dir and uses windowing and
// line, so those three have to be built before it. The cat is shown in advance because play takes
// it as the window the cloud belongs with.
struct PuffHarness {
    QTemporaryDir dir;
    FakeOverlayWindowing windowing;
    FakeTimeline line;
    OverlayWindow cat{OverlayRole::cat, &windowing};
    PuffEffect puff{&windowing, writtenPuffFrames(dir), line.factory()};
    std::vector<QString> log;

    PuffHarness() {
        cat.setGeometry(100, 300, 140, 140);
        cat.show();
    }
    // Returns a step that reads the time when it runs, not when it is made. It captures this, so
    // it must not outlive the harness.
    std::function<void()> note(const QString& what) {
        return [this, what] { log.push_back(QStringLiteral("%1 at %2").arg(what).arg(line.elapsed(), 0, 'f', 2)); };
    }
};

TEST(PuffEffect, PeaksJustBeforeTheFourthFrameAndEndsOnceTheEighthIsGone) {
    PuffHarness h;
    ASSERT_TRUE(h.puff.hasFrames());
    h.puff.play(h.cat.geometry(), h.cat, h.note("peak"), h.note("end"));
    ASSERT_TRUE(h.puff.window());
    EXPECT_TRUE(h.puff.window()->isVisible());
    EXPECT_EQ(h.puff.window()->role(), OverlayRole::effect);
    EXPECT_TRUE(h.puff.window()->windowFlags() & Qt::WindowTransparentForInput);

    // Each frame lasts 0.1 s, so 0.25 s falls in index 2, the third frame, and 0.75 s in index 7,
    // the last. The peak at 0.30 is the moment index 3 begins.
    h.line.advanceTo(0.25);
    EXPECT_TRUE(h.log.empty());
    EXPECT_EQ(h.puff.frameIndex(), 2);
    h.line.advanceTo(0.75);
    EXPECT_EQ(h.log, (std::vector<QString>{"peak at 0.30"}));
    EXPECT_EQ(h.puff.frameIndex(), 7);
    EXPECT_TRUE(h.puff.window()->isVisible());
    // Jumping well past the end shows that the end step is logged at its due time, 0.80, and not
    // at the time advanced to.
    h.line.advanceTo(2);
    EXPECT_EQ(h.log, (std::vector<QString>{"peak at 0.30", "end at 0.80"}));
    EXPECT_FALSE(h.puff.isRunning());
    EXPECT_FALSE(h.puff.window()->isVisible());
    EXPECT_EQ(h.line.activeCount(), 0) << "no timer once the cloud is gone";
}

TEST(PuffEffect, PlayingWhileACloudRunsFinishesItsStepsFirst) {
    struct Case {
        const char* rule;
        double secondPlayAt;
        std::vector<QString> expected;
    };
    const Case cases[] = {
        {"before the peak: the first peak and end run, in that order, then the new cloud's",
         0.15,
         {"peak 1 at 0.15", "end 1 at 0.15", "peak 2 at 0.45", "end 2 at 0.95"}},
        {"after the peak: only the first end is left to run",
         0.5,
         {"peak 1 at 0.30", "end 1 at 0.50", "peak 2 at 0.80", "end 2 at 1.30"}},
    };
    // Every case gets a new harness, so its timeline starts at zero and its log is empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        PuffHarness h;
        h.puff.play(h.cat.geometry(), h.cat, h.note("peak 1"), h.note("end 1"));
        h.line.advanceTo(c.secondPlayAt);
        // The second cloud's times count from this call: played at 0.15 it peaks at 0.45 and ends
        // at 0.95, played at 0.5 it peaks at 0.80 and ends at 1.30.
        h.puff.play(h.cat.geometry(), h.cat, h.note("peak 2"), h.note("end 2"));
        EXPECT_TRUE(h.puff.window()->isVisible()) << "the new cloud shows";
        h.line.advanceTo(3);
        EXPECT_EQ(h.log, c.expected);
    }
}

TEST(PuffEffect, FinishRunsAPendingPeakThenTheEndEachOnce) {
    PuffHarness h;
    bool visibleAtEnd = true;
    // Starts as true, so the check at the bottom fails both when the end step never runs and when
    // it runs with the window still up.
    h.puff.play(h.cat.geometry(), h.cat, h.note("peak"), [&] {
        visibleAtEnd = h.puff.window()->isVisible();
        h.note("end")();
    });
    h.line.advanceTo(0.1);
    h.puff.finish();
    // The second finish and the later advance find nothing pending, so the log keeps just one peak
    // and one end.
    h.puff.finish();
    h.line.advanceTo(3);
    EXPECT_EQ(h.log, (std::vector<QString>{"peak at 0.10", "end at 0.10"}));
    EXPECT_FALSE(visibleAtEnd) << "the window is gone before the end step";
}

TEST(PuffEffect, APeakStepThatStartsANewCloudKeepsItAndLosesNoStep) {
    PuffHarness h;
    h.puff.play(h.cat.geometry(), h.cat, [&] {
        h.note("peak 1")();
        h.puff.play(h.cat.geometry(), h.cat, h.note("peak 2"), h.note("end 2"));
    }, h.note("end 1"));
    // The new play happens inside the first cloud's own peak step. The first end still has to run,
    // at 0.30, and the code that returns from that step must not hide the window or stop the timer
    // now used by the second cloud.
    h.line.advanceTo(0.3);
    EXPECT_TRUE(h.puff.isRunning());
    EXPECT_TRUE(h.puff.window()->isVisible());
    h.line.advanceTo(3);
    EXPECT_EQ(h.log, (std::vector<QString>{"peak 1 at 0.30", "end 1 at 0.30", "peak 2 at 0.60", "end 2 at 1.10"}));
}

TEST(PuffEffect, ANewCloudFinishesTheCloudsThatTheFinishedOnesStepsStart) {
    // A hop's exit cloud brings the cat back with an entrance cloud at its peak; the user hides
    // the cat before that peak. The entrance's steps run, then the hide's cloud plays.
    struct Case {
        const char* rule;
        bool fromTheEndStep;
        std::vector<QString> expected;
    };
    const Case cases[] = {
        {"a cloud started by the peak step", false,
         {"peak 1 at 0.10", "end 1 at 0.10", "peak 2 at 0.10", "end 2 at 0.10", "peak 3 at 0.40", "end 3 at 0.90"}},
        {"a cloud started by the end step", true,
         {"peak 1 at 0.10", "end 1 at 0.10", "peak 2 at 0.10", "end 2 at 0.10", "peak 3 at 0.40", "end 3 at 0.90"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        PuffHarness h;
        // Started from a step of cloud 1 while the third play is finishing that cloud. Finishing a
        // single cloud would leave this one running, so the third play has to go on until none is
        // left.
        const auto second = [&] { h.puff.play(h.cat.geometry(), h.cat, h.note("peak 2"), h.note("end 2")); };
        h.puff.play(h.cat.geometry(), h.cat, [&] {
            h.note("peak 1")();
            if (!c.fromTheEndStep) second();
        }, [&] {
            h.note("end 1")();
            if (c.fromTheEndStep) second();
        });
        h.line.advanceTo(0.1);
        // All four older steps run inside this call, at 0.10, before cloud 3 starts; its own peak
        // and end then follow at 0.40 and 0.90.
        h.puff.play(h.cat.geometry(), h.cat, h.note("peak 3"), h.note("end 3"));
        EXPECT_TRUE(h.puff.isRunning());
        EXPECT_TRUE(h.puff.window()->isVisible()) << "the newest cloud shows";
        h.line.advanceTo(3);
        EXPECT_EQ(h.log, c.expected);
        EXPECT_FALSE(h.puff.isRunning());
    }
}

TEST(PuffEffect, ARectangle140WideGivesACloud147WideAboveTheCatsFeet) {
    // 140 wide gives 147, its bottom 5.6 above the rectangle's, as tall as the frame's shape.
    const QRectF cloud = PuffEffect::cloudFrame(QRectF(100, 300, 140, 140), QSize(100, 60));
    // The width is 1.05 × 140 and the centre stays at 100 + 70. The rectangle's bottom is 300 +
    // 140 = 440 and the cloud's is 434.4, with a height of 88.2 from the 100 × 60 frame.
    EXPECT_NEAR(cloud.width(), 147, 1e-9);
    EXPECT_NEAR(cloud.center().x(), 170, 1e-9);
    EXPECT_NEAR(440 - (cloud.y() + cloud.height()), 5.6, 1e-9);
    EXPECT_NEAR(cloud.height(), 147 * 0.6, 1e-9);
    // A frame one pixel wide or less counts as one wide.
    EXPECT_NEAR(PuffEffect::cloudFrame(QRectF(0, 0, 140, 140), QSize(0, 2)).height(), 294, 1e-9);

    PuffHarness h;
    // The peak step is empty and the end step left out, so play has to cope with missing steps.
    h.puff.play(h.cat.geometry(), h.cat, {});
    EXPECT_EQ(h.puff.window()->geometry().width(), 147);
}

TEST(PuffEffect, WithoutFramesBothStepsRunAtOnce) {
    FakeOverlayWindowing windowing;
    FakeTimeline line;
    OverlayWindow cat(OverlayRole::cat, &windowing);
    PuffEffect puff(&windowing, std::make_shared<const PuffFrames>(), line.factory());
    std::vector<QString> log;
    // With nothing to animate the steps still have to run, since callers may hang their own
    // changes on them. They run before play returns, which is why the log can be checked without
    // advancing the timeline.
    puff.play(QRect(0, 0, 140, 140), cat, [&] { log.push_back("peak"); }, [&] { log.push_back("end"); });
    EXPECT_EQ(log, (std::vector<QString>{"peak", "end"}));
    EXPECT_FALSE(puff.window());
    EXPECT_EQ(line.activeCount(), 0);
}

TEST(PuffEffect, TheSoundPlaysOnlyWhenSwitchedOn) {
    PuffHarness h;
    int sounds = 0;
    h.puff.playSound = [&] { ++sounds; };
    // No sound until soundOn is set, even though a playSound function is present.
    h.puff.play(h.cat.geometry(), h.cat, {});
    EXPECT_EQ(sounds, 0);
    h.puff.soundOn = true;
    h.puff.play(h.cat.geometry(), h.cat, {});
    EXPECT_EQ(sounds, 1);
}

}  // namespace
