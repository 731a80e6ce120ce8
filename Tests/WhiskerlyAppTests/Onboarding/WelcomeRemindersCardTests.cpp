/*
 * Checks the welcome window's reminders card: the two time fields, the preset buttons for the week
 * and the switch and interval menu of each reminder kind. The fields show clock times, while the
 * draft stores minutes since midnight, and changes go both ways: an edit of the draft updates the
 * fields, and a pick in a field is stored for all days. The store is never involved, as the draft
 * alone holds the picks.
 */
#include "Onboarding/WelcomeRemindersCard.h"

#include "Onboarding/WelcomeModel.h"
#include "Onboarding/WelcomeSupport.h"
#include "Theme/PillButton.h"
#include "Theme/SettingRow.h"
#include "Theme/ThemeSwitch.h"

#include <QMenu>
#include <QTest>
#include <QTimeEdit>
#include <gtest/gtest.h>
#include <cstdlib>
#include <ctime>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// The process's zone for one test, as the user's desktop would set it.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        // Copied into a string, because the pointer from getenv may no longer be valid once the
        // variable is changed.
        if (const char* old = std::getenv("TZ")) old_ = old;
        qputenv("TZ", zone);
        // The C library keeps the zone it read last, so it is told to read TZ again, here and
        // after the old value is put back.
        tzset();
    }
    ~ZoneScope() {
        // An unset TZ differs from an empty one, so a variable that wasn't there before is removed
        // and not set to nothing.
        if (old_)
            qputenv("TZ", old_->c_str());
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> old_;
};

struct WelcomeRemindersCardTest : ::testing::Test, WelcomeFixture {
    std::unique_ptr<AppSettingsViewModel> app =
        std::make_unique<AppSettingsViewModel>(store, AppSettingsViewModel::Services{});
    WelcomeModel model{store, *app, {}};
};

TEST_F(WelcomeRemindersCardTest, MinutesShowAndStoreTheirClockTimeWhateverTheZone) {
    // A zone with clock changes: the fields hold no date, so no day's length can shift an hour.
    const ZoneScope berlin("Europe/Berlin");
    WelcomeRemindersCard card(model, nullptr);
    EXPECT_EQ(card.fromField()->time(), QTime(9, 0));
    EXPECT_FALSE(card.fromField()->displayFormat().contains(QLatin1Char('s'))) << "hours and minutes only";
    model.edit([](WelcomeDraft& d) { d.setAllHours(510, 1080); });
    EXPECT_EQ(card.fromField()->time(), QTime(8, 30)) << "510 shows 08:30";
    // The field already shows 08:30, and setting the same time again would signal no change. The
    // detour over 09:00 makes the second call a real pick: 8 x 60 + 30 = 510.
    card.fromField()->setTime(QTime(9, 0));
    card.fromField()->setTime(QTime(8, 30));
    EXPECT_EQ(model.draft().schedule.days[2].startMinute, 510) << "picking 08:30 stores 510";
    // Takes both ends of the day, 0 and 1439, and the values beside full hours, such as 59 and 60,
    // where a wrong split into hours and minutes would show. 150 is 02:30, the hour that clock
    // changes touch.
    for (qint64 minute : {0, 1, 59, 60, 150, 509, 510, 719, 720, 1079, 1380, 1439}) {
        model.edit([&](WelcomeDraft& d) { d.setAllHours(minute, 1080); });
        ASSERT_EQ(WelcomeRemindersCard::minuteOfTime(card.fromField()->time()), minute);
    }
    // 02:30 is skipped by the clocks on 2026-03-29 in Berlin and still a time of day here.
    card.toField()->setTime(QTime(2, 30));
    EXPECT_EQ(model.draft().schedule.days[0].endMinute, 150);
}

TEST_F(WelcomeRemindersCardTest, WithNoWorkingDayThePickersShowNineToSixAndAPickSetsEveryDay) {
    model.edit([](WelcomeDraft& d) {
        // The days hold hours that differ, but none is enabled. The pickers must not take 600 or
        // 700 from a day that is off, so they show 09:00 and 18:00.
        for (auto& day : d.schedule.days) day = {false, 600, 660};
        d.schedule.days[5] = {false, 700, 800};
    });
    WelcomeRemindersCard card(model, nullptr);
    EXPECT_EQ(card.fromField()->time(), QTime(9, 0));
    EXPECT_EQ(card.toField()->time(), QTime(18, 0));
    card.fromField()->setTime(QTime(8, 30));
    // Only the start was picked, yet each day also gets the end the card was showing, 18 x 60 =
    // 1080. The days stay off: a pick of hours doesn't turn a day on.
    for (const WorkDay& day : model.draft().schedule.days) EXPECT_EQ(day, (WorkDay{false, 510, 1080}));
    EXPECT_EQ(card.fromField()->time(), QTime(8, 30)) << "the pick stays shown";
    card.toField()->setTime(QTime(6, 0));
    // 06:00 is 360, less than the start of 510. The pair is stored as it is, neither swapped nor
    // raised, so code that reads a WorkDay can't assume that the end is the larger number.
    EXPECT_EQ(model.draft().schedule.days[0], (WorkDay{false, 510, 360})) << "past midnight, accepted";
    EXPECT_EQ(store.writes, 0);
}

TEST_F(WelcomeRemindersCardTest, PresetsAreSelectedByTheDraftAndPressingThemKeepsTheHours) {
    WelcomeRemindersCard card(model, nullptr);
    using WeekSummary::Preset;
    EXPECT_TRUE(card.presetButton(Preset::everyDay)->isSelected()) << "the default week";
    EXPECT_FALSE(card.presetButton(Preset::weekdays)->isSelected());
    card.presetButton(Preset::weekdays)->click();
    EXPECT_TRUE(card.presetButton(Preset::weekdays)->isSelected());
    EXPECT_FALSE(card.presetButton(Preset::everyDay)->isSelected());
    EXPECT_FALSE(model.draft().schedule.days[0].enabled);
    // Day 3 belongs to the weekdays preset, so without it the week matches neither preset and both
    // buttons are off. The selection is derived from the draft, not from the button pressed last.
    model.edit([](WelcomeDraft& d) { d.schedule.days[3].enabled = false; });
    EXPECT_FALSE(card.presetButton(Preset::weekdays)->isSelected());
    EXPECT_FALSE(card.presetButton(Preset::everyDay)->isSelected());
}

TEST_F(WelcomeRemindersCardTest, AKindOffDisablesItsMenuAndKeepsItsInterval) {
    WelcomeRemindersCard card(model, nullptr);
    ValueMenu* stand = card.intervalMenu(ReminderKind::stand);
    EXPECT_EQ(stand->value(), QStringLiteral("Every 60 min"));
    EXPECT_EQ(stand->accessibleName(), QStringLiteral("Stand interval"));
    EXPECT_EQ(stand->menu()->actions().size(), 47);
    card.kindSwitch(ReminderKind::stand)->click();
    EXPECT_FALSE(model.draft().reminders.stand.enabled);
    // Only the menu is disabled; the interval stays in the draft, so switching the kind on again
    // brings back 60 minutes.
    EXPECT_FALSE(stand->isEnabled());
    card.kindSwitch(ReminderKind::stand)->click();
    EXPECT_TRUE(stand->isEnabled());
    EXPECT_EQ(model.draft().reminders.stand.intervalMinutes, 60);
    // Choosing 45 from the menu.
    for (QAction* action : stand->menu()->actions())
        if (action->data().toLongLong() == 45) action->trigger();
    EXPECT_EQ(model.draft().reminders.stand.intervalMinutes, 45);
    EXPECT_EQ(card.intervalMenu(ReminderKind::stand)->value(), QStringLiteral("Every 45 min"));
}

TEST_F(WelcomeRemindersCardTest, TheTimeFieldsTakeTheKeyboard) {
    WelcomeRemindersCard card(model, nullptr);
    card.show();
    // Key events and focus need an active window, so the test stops here if the card doesn't
    // become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
    QTimeEdit* from = card.fromField();
    EXPECT_EQ(from->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    from->setFocus();
    // Typing starts in the hour section. The four digits then fill the hours and go on into the
    // minutes, giving 08:30.
    from->setSelectedSection(QDateTimeEdit::HourSection);
    QTest::keyClicks(from, QStringLiteral("0830"));
    EXPECT_EQ(from->time(), QTime(8, 30));
    EXPECT_EQ(model.draft().schedule.days[1].startMinute, 510);
    QTest::keyClick(from, Qt::Key_Down);
    // The cursor ended in the minutes, so Down takes one minute off: 08:30 becomes 08:29, stored
    // as 509. Had the hours been current, the result would be 450.
    EXPECT_EQ(model.draft().schedule.days[1].startMinute, 509) << "the arrows step the section typed last";
}

}  // namespace
