/*
 * Shows the Focus card on the fixture's controller and checks its parts when focus is off, idle,
 * running, paused and on a break. A test sets preferences or history, gets a card from card(),
 * then drives the controller or clicks the card's own buttons and reads the labels and buttons
 * back. Settings travel through the preferences, and setFocus() spins the event loop so the card
 * can catch up before the checks. Completed sessions go straight into the fake history, so they
 * count only after a refresh of the day.
 */
#include "Focus/FocusCardView.h"

#include "AppTestSupport.h"
#include "Focus/FocusHarness.h"
#include "Focus/SegmentedCycleBar.h"
#include "Theme/PillButton.h"
#include "Theme/StreakBadge.h"
#include "Theme/ThemeText.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

class FocusCardViewTest : public FocusFixture {
protected:
    std::unique_ptr<QWidget> window;

    // Keeps a controller the test has already built and builds one only if there is none. Each
    // call replaces `window`, which deletes the earlier card with its parent, so finish with one
    // returned reference before asking for the next card.
    FocusCardView& card(std::function<void()> onOpen = {}, std::optional<QString> nudge = std::nullopt) {
        if (!focus) build();
        window = std::make_unique<QWidget>();
        window->resize(420, 200);
        auto* view = new FocusCardView(*focus, FocusCardForm::regular, std::move(onOpen), std::move(nudge), window.get());
        view->setGeometry(0, 0, 420, 200);
        window->show();
        spin(10);
        return *view;
    }
    void setFocus(const std::function<void(FocusSettings&)>& change) {
        setPreferences([&](AppPreferences& p) { change(p.focus); });
        spin(20);
    }
};

TEST_F(FocusCardViewTest, FocusOffTakesNoSpaceAndNeverRefreshesTheDay) {
    setFocus([](FocusSettings& f) { f.enabled = false; });
    build();
    // A session finished elsewhere: only a refresh of the day would count it.
    history.stored.push_back(completedSession(wall.now() - 60));
    FocusCardView& view = card();
    EXPECT_TRUE(view.isHidden());
    EXPECT_EQ(focus->todayCompleted(), 0);

    // One settings change has to do two things here: bring the card back and refresh the day,
    // which at last counts the session stored before the card was made.
    setFocus([](FocusSettings& f) { f.enabled = true; });
    EXPECT_FALSE(view.isHidden());
    EXPECT_EQ(focus->todayCompleted(), 1);
}

TEST_F(FocusCardViewTest, IdleInvitesWithTheNudgeOrTheDefaultLine) {
    FocusCardView& plain = card();
    EXPECT_EQ(plain.idleLine()->text(), QStringLiteral("Ready when you are"));
    EXPECT_FALSE(plain.startButton()->isHidden());
    EXPECT_TRUE(plain.roundButton()->isHidden());
    EXPECT_EQ(plain.startButton()->accessibleName(), QStringLiteral("Start focus"));
    const QString nudge = QStringLiteral("A long nudge that has far more words than one line of the card can hold "
                                         "so it has to wrap onto another line");
    FocusCardView& nudged = card({}, nudge);
    EXPECT_EQ(nudged.idleLine()->text(), nudge);
    EXPECT_TRUE(nudged.idleLine()->wordWrap());
    nudged.startButton()->click();
    EXPECT_EQ(focus->phase(), FocusPhase::focus);
}

TEST_F(FocusCardViewTest, StreakBadge) {
    setFocus([](FocusSettings& f) { f.streakGoal = 1; });
    build();
    FocusCardView& view = card();
    EXPECT_EQ(focus->streak(), 0);
    EXPECT_TRUE(view.streakBadge()->isHidden());
    // Stored behind the controller's back, so the streak stays 0 until refreshToday() reads the
    // history. With a goal of 1, this single session makes a one-day streak.
    history.stored.push_back(completedSession(wall.now() - 60));
    focus->refreshToday();
    ASSERT_EQ(focus->streak(), 1);
    EXPECT_FALSE(view.streakBadge()->isHidden());
    EXPECT_EQ(view.streakBadge()->days(), 1);
    EXPECT_EQ(StreakBadge::accessibleLabel(1, QStringLiteral("focus")), QStringLiteral("1-day focus streak"));
}

TEST_F(FocusCardViewTest, TheTitleIsAButtonOnlyWithOnOpen) {
    FocusCardView& plain = card();
    EXPECT_EQ(plain.titleButton(), nullptr);
    EXPECT_EQ(plain.chevron(), nullptr);
    int opened = 0;
    FocusCardView& linked = card([&] { ++opened; });
    ASSERT_NE(linked.titleButton(), nullptr);
    EXPECT_NE(linked.chevron(), nullptr);
    EXPECT_EQ(linked.titleButton()->accessibleDescription(), QStringLiteral("Opens the Focus page"));
    static_cast<QAbstractButton*>(linked.titleButton())->click();
    EXPECT_EQ(opened, 1);
}

TEST_F(FocusCardViewTest, RunningContentPerPhase) {
    // 90 minutes go past the hour, and the clock must still count them as minutes: 90:00, not
    // 1:30:00.
    setFocus([](FocusSettings& f) { f.focusMinutes = 90; });
    FocusCardView& view = card();
    focus->start();
    EXPECT_TRUE(view.idleLine()->isHidden());
    EXPECT_TRUE(view.startButton()->isHidden());
    EXPECT_EQ(view.clock()->text(), QStringLiteral("90:00"));
    EXPECT_FALSE(view.roundButton()->isHidden());
    EXPECT_EQ(view.roundButton()->accessibleName(), QStringLiteral("Pause focus"));
    EXPECT_EQ(view.roundButton()->symbol(), QStringLiteral("pause.fill"));

    view.roundButton()->click();
    EXPECT_TRUE(focus->isPaused());
    EXPECT_EQ(view.roundButton()->accessibleName(), QStringLiteral("Resume focus"));
    EXPECT_EQ(view.roundButton()->symbol(), QStringLiteral("play.fill"));
    view.roundButton()->click();
    EXPECT_FALSE(focus->isPaused());

    // 90 * 60 = 5400 s is the whole focus set above, so it ends in a short break, whose clock then
    // shows its full 5 minutes.
    tickAfter(90 * 60);
    ASSERT_EQ(focus->phase(), FocusPhase::shortBreak);
    // A break shows the time left and the bar, no round button.
    EXPECT_TRUE(view.roundButton()->isHidden());
    EXPECT_FALSE(view.bar()->isHidden());
    EXPECT_EQ(view.clock()->text(), QStringLiteral("05:00"));
}

}  // namespace
