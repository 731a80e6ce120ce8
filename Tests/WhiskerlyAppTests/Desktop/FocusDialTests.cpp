/*
 * Checks a round focus button at two levels: its static functions are fed table rows of phase,
 * pause, hover and time, and real widgets are driven over a fake focus controller. The fake's
 * set() supplies the phase, and a click comes back as a name in its calls list. The last test
 * shows the widget and runs the event loop, because the arc moves over time.
 */
#include "Desktop/FocusDial.h"

#include "Desktop/FakeCatMenuModels.h"

#include <QAccessible>
#include <QTest>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

TEST(FocusDial, FaceAndHelpFollowThePhase) {
    using Face = FocusDial::Face;
    struct Case {
        const char* rule;
        FocusPhase phase;
        bool paused;
        double remaining;
        bool hovering;
        Face face;
        QString glyph;
        QString help;
    };
    // Pause outranks hover, so the two paused rows differ in the pointer alone and expect the same
    // result. The help text takes no hover argument: a running focus reads the same whether the
    // dial shows its minutes or the pause glyph. Times are in seconds, so 61 reads as 2 min and
    // 899 as 15 min.
    const Case cases[] = {
        {"a paused focus shows the play glyph and offers to resume", FocusPhase::focus, true, 90, false, Face::resume,
         "play.fill", "Resume focus"},
        {"a paused focus under the pointer still offers to resume", FocusPhase::focus, true, 90, true, Face::resume,
         "play.fill", "Resume focus"},
        {"a running focus shows its minutes, rounded up", FocusPhase::focus, false, 61, false, Face::minutes, "",
         "Pause focus, 2 min left"},
        {"under the pointer a running focus offers to pause", FocusPhase::focus, false, 61, true, Face::pause,
         "pause.fill", "Pause focus, 2 min left"},
        {"a break under the pointer offers to skip it", FocusPhase::shortBreak, false, 300, true, Face::skip,
         "forward.end.fill", "Skip break, 5 min left"},
        {"a long break shows its minutes", FocusPhase::longBreak, false, 899, false, Face::minutes, "",
         "Skip break, 15 min left"},
        {"idle: start", FocusPhase::idle, false, 0, false, Face::start, "play.fill", "Start focus"},
        {"ready between a break and a focus: start", FocusPhase::ready, false, 0, true, Face::start, "play.fill",
         "Start focus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const Face face = FocusDial::face(c.phase, c.paused, c.hovering);
        EXPECT_EQ(face, c.face);
        EXPECT_EQ(FocusDial::glyph(face), c.glyph);
        EXPECT_EQ(FocusDial::helpText(c.phase, c.paused, c.remaining), c.help);
    }
}

TEST(FocusDial, MinutesLeftRoundUpAndNeverFallBelowOne) {
    struct Case {
        double remaining;
        int minutes;
    };
    // Seconds are divided by 60, rounded up and held at 1 or more: 60 stays 1, 60.5 becomes 2,
    // 1499.2 is 24.99 minutes and gives 25, and both 0 and -5 give 1.
    const Case cases[] = {{10, 1}, {0, 1}, {-5, 1}, {60, 1}, {60.5, 2}, {61, 2}, {1500, 25}, {1499.2, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remaining);
        EXPECT_EQ(FocusDial::minutesLeft(c.remaining), c.minutes);
    }
}

TEST(FocusDial, ABreakHasItsOwnTint) {
    EXPECT_EQ(FocusDial::tint(FocusPhase::focus), Theme::accent);
    EXPECT_EQ(FocusDial::tint(FocusPhase::idle), Theme::accent);
    EXPECT_NE(FocusDial::tint(FocusPhase::shortBreak), Theme::accent);
    EXPECT_NE(FocusDial::tint(FocusPhase::longBreak), Theme::accent);
    // One colour shared by both breaks would pass the checks above, which compare with the accent
    // alone.
    EXPECT_NE(FocusDial::tint(FocusPhase::shortBreak), FocusDial::tint(FocusPhase::longBreak));
}

TEST(FocusDial, ATapStartsPausesOrSkipsByPhase) {
    struct Case {
        const char* rule;
        FocusPhase phase;
        bool paused;
        QString call;
    };
    const Case cases[] = {
        {"idle starts", FocusPhase::idle, false, "start"},
        {"ready starts", FocusPhase::ready, false, "start"},
        {"a focus pauses", FocusPhase::focus, false, "pauseOrResume"},
        {"a paused focus resumes", FocusPhase::focus, true, "pauseOrResume"},
        {"a short break is skipped", FocusPhase::shortBreak, false, "skipBreak"},
        {"a long break is skipped", FocusPhase::longBreak, false, "skipBreak"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // A new fake and dial per row keep earlier calls out of the list, which must hold exactly
        // one name.
        FakeCatMenuFocus focus;
        focus.set(c.phase, c.paused, 120);
        FocusDial dial(focus);
        dial.resize(dial.sizeHint());
        QTest::mouseClick(&dial, Qt::LeftButton, {}, QPoint(22, 22));
        EXPECT_EQ(focus.calls, QStringList{c.call});
    }
}

TEST(FocusDial, OnlyTheCircleTakesClicks) {
    FakeCatMenuFocus focus;
    FocusDial dial(focus);
    dial.resize(dial.sizeHint());
    EXPECT_EQ(dial.size(), QSize(44, 44));
    // The centre is at 22, 22. This point lies about 29.7 from it, inside the widget's square but
    // beyond any circle that fits in it.
    QTest::mouseClick(&dial, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_TRUE(focus.calls.isEmpty()) << "a corner is outside the dial";
    // This point is 20 from the centre, just inside the rim. The list spans both clicks, so a
    // single entry also proves that the corner added nothing.
    QTest::mouseClick(&dial, Qt::LeftButton, {}, QPoint(22, 2));
    EXPECT_EQ(focus.calls, QStringList{"start"});
}

TEST(FocusDial, ItsNameAndHelpFollowTheController) {
    FakeCatMenuFocus focus;
    focus.set(FocusPhase::focus, true, 90);
    FocusDial dial(focus);
    EXPECT_EQ(dial.accessibleName(), "Resume focus");
    EXPECT_EQ(dial.toolTip(), "Resume focus");
    // No call on the dial follows set(), so the dial itself has to pick up the controller's
    // change.
    focus.set(FocusPhase::focus, false, 61);
    EXPECT_EQ(dial.accessibleName(), "Pause focus, 2 min left");
    EXPECT_EQ(dial.currentFace(), FocusDial::Face::minutes);
    focus.set(FocusPhase::shortBreak, false, 10);
    EXPECT_EQ(dial.toolTip(), "Skip break, 1 min left");
}

TEST(FocusDial, TheArcFollowsTheProgressOverAThirdOfASecond) {
    FakeCatMenuFocus focus;
    focus.set(FocusPhase::focus, false, 600, 0.2);
    FocusDial dial(focus);
    dial.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dial));
    EXPECT_DOUBLE_EQ(dial.shownProgress(), 0.2);
    focus.set(FocusPhase::focus, false, 590, 0.6);
    // Read before the event loop runs again, so a value already at 0.6 could only come from a
    // jump.
    EXPECT_LT(dial.shownProgress(), 0.6) << "it moves, it does not jump";
    QTRY_COMPARE_WITH_TIMEOUT(dial.shownProgress(), 0.6, 2000);
}

}  // namespace
