/*
 * Checks how TypingSpotReader converts rectangles measured from the top of the screen into ones
 * measured from the bottom, and when it must hold back. A fake probe plays the accessibility
 * service and answers at once, while a real ClickTracker is fed one click and one cat click. The
 * fixture hands its fields over through lambdas, so a test can change trust, the frontmost pid or
 * the application's own activity and simply ask again.
 */
#include "Desktop/TypingSpotReader.h"

#include "Desktop/ClickTracker.h"
#include "Desktop/FakeInputLayers.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

class FakeAccessibilityProbe final : public AccessibilityProbe {
public:
    bool trusted = true;
    FocusedText focused;
    std::vector<QRectF> found;
    std::vector<QPointF> askedPoints;
    qint64 askedPid = 0;
    int focusReads = 0;

    void start() override {}
    void stop() override {}
    bool isTrusted() const override { return trusted; }
    // Calls back before returning, which lets read() collect the answer in locals captured by
    // reference. The count tells a reader that never asked from one that asked and got nothing.
    void readFocused(std::function<void(FocusedText)> done) override {
        ++focusReads;
        done(focused);
    }
    void controlsAt(std::vector<QPointF> points, qint64 pid, std::function<void(std::vector<QRectF>)> done) override {
        askedPoints = std::move(points);
        askedPid = pid;
        done(found);
    }
};

class TypingSpotReaderTest : public ::testing::Test {
protected:
    // The tracker's own isAppActive is fixed at false, so setting appActive later silences the
    // reader but leaves the recorded clicks in place. The click at y 790 on a screen 800 high is
    // recorded as y 10.
    TypingSpotReaderTest() {
        reader.isAppActive = [this] { return appActive; };
        reader.primaryScreen = [] { return std::optional<QRectF>(QRectF(0, 0, 1000, 800)); };
        reader.frontmostPid = [this] { return pid; };
        clicks.isAppActive = [] { return false; };
        clicks.primaryScreen = [] { return QRectF(0, 0, 1000, 800); };
        clicks.start();
        activity.click(QPoint(10, 790));
        clicks.recordCatClick({0, 0, 100, 100});
    }
    TypingEvidence read() {
        TypingEvidence result;
        bool answered = false;
        reader.evidence(clicks, [&](TypingEvidence e) {
            result = e;
            answered = true;
        });
        EXPECT_TRUE(answered);
        return result;
    }

    // Order matters: clicks is built from activity and clock, and reader from probe, so what they
    // refer to must be declared first and destroyed last.
    FakeInputActivity activity;
    FixedClock clock{Date(100)};
    ClickTracker clicks{&activity, clock};
    FakeAccessibilityProbe probe;
    TypingSpotReader reader{&probe};
    bool appActive = false;
    std::optional<qint64> pid = 4242;
};

TEST_F(TypingSpotReaderTest, EvidenceFlipsTheFocusedRectanglesAndCarriesTheClicks) {
    // The caret spans 150 to 170 from the top, so on 800 it becomes 630 to 650; ScreenRect takes
    // edges, hence x 174 to 182 rather than a width of 8.
    probe.focused = {QRectF(174, 150, 8, 20), QRectF(150, 140, 200, 40)};
    const TypingEvidence evidence = read();
    EXPECT_EQ(evidence.caret, (ScreenRect{174, 630, 182, 650}));
    EXPECT_EQ(evidence.elementFrame, (ScreenRect{150, 620, 350, 660}));
    EXPECT_EQ(evidence.lastClick, (RecordedClick{{10, 10}, Date(100)}));
    EXPECT_EQ(evidence.lastCatClick, (RecordedCatClick{{0, 0, 100, 100}, Date(100)}));
}

TEST_F(TypingSpotReaderTest, WithoutTrustOnlyTheClicksAndWhileFrontmostNothing) {
    probe.focused = {QRectF(174, 150, 8, 20), std::nullopt};
    probe.trusted = false;
    TypingEvidence evidence = read();
    EXPECT_FALSE(evidence.caret.has_value());
    EXPECT_TRUE(evidence.lastClick.has_value());
    EXPECT_EQ(probe.focusReads, 0);

    probe.trusted = true;
    appActive = true;
    EXPECT_EQ(read(), TypingEvidence{}) << "this application frontmost: empty, clicks or not";
    EXPECT_EQ(probe.focusReads, 0);
}

TEST_F(TypingSpotReaderTest, ControlsSampleNinePointsInOrderAndComeBackFlippedOnce) {
    probe.found = {QRectF(10, 10, 100, 60), QRectF(10, 10, 100, 60), QRectF(150, 140, 200, 40)};
    std::optional<std::vector<ScreenRect>> result;
    // The fractions are 0.2, 0.5 and 0.8 on both axes: y 0.5 of 100 to 300 is 200, which the probe
    // sees as 800 - 200 = 600.
    reader.controls({100, 100, 200, 300}, [&](std::vector<ScreenRect> found) { result = found; });
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, (std::vector<ScreenRect>{{10, 730, 110, 790}, {150, 620, 350, 660}}));
    EXPECT_EQ(probe.askedPid, 4242);
    ASSERT_EQ(probe.askedPoints.size(), 9u);
    EXPECT_EQ(probe.askedPoints[0], QPointF(120, 660)) << "x 0.2, y 0.2 of the rectangle, from the bottom";
    EXPECT_EQ(probe.askedPoints[1], QPointF(120, 600)) << "y varies fastest";
    EXPECT_EQ(probe.askedPoints[8], QPointF(180, 540));
}

TEST_F(TypingSpotReaderTest, NoControlsWithoutAFrontmostProgramOrWhileWeAreFrontmost) {
    probe.found = {QRectF(10, 10, 100, 60)};
    // The optional separates a callback that never came, nullopt, from the expected call with an
    // empty list.
    const auto ask = [&] {
        std::optional<std::vector<ScreenRect>> result;
        reader.controls({0, 0, 100, 100}, [&](std::vector<ScreenRect> found) { result = found; });
        return result;
    };
    pid.reset();
    EXPECT_EQ(ask(), std::vector<ScreenRect>{});
    pid = 4242;
    appActive = true;
    EXPECT_EQ(ask(), std::vector<ScreenRect>{});
    EXPECT_TRUE(probe.askedPoints.empty());
}

}  // namespace
