/*
 * Checks how the status panel's content is built from one input value holding the cat's
 * visibility, the reminder settings and a snapshot of the reminder state. The build is given no
 * clock, so it can only report what the snapshot says. Visibility, pause and the waiting reminder
 * are worked out independently: a pause does not hide a reminder, and safe mode only changes the
 * visibility button and its notice.
 */
#include "StatusItem/StatusPanelModel.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

using Action = StatusVisibilityAction;

// Each call makes a new id, so an id that matches later must have been passed through from the
// snapshot.
ReminderOccurrence occurrence(ReminderKind kind) { return {QUuid::createUuid(), kind}; }

TEST(StatusPanelModel, VisibilityNoticeAndPause) {
    struct Case {
        const char* rule;
        bool userHidden;
        bool safeMode;
        std::optional<Date> pausedUntil;
        Action action;
        const char* title;
        bool notice;
        bool paused;
    };
    // Safe mode is looked at before the user's own hiding, so with both set the button leaves safe
    // mode. Its title is "Show Cat" in either case, which means only the action tells the two
    // apart.
    const Case cases[] = {
        {"cat visible, nothing paused", false, false, std::nullopt, Action::hideCat, "Hide Cat", false, false},
        {"the user hid the cat", true, false, std::nullopt, Action::showCat, "Show Cat", false, false},
        {"safe mode outranks the user's hiding", true, true, std::nullopt, Action::leaveSafeMode, "Show Cat", true,
         false},
        {"safe mode alone", false, true, std::nullopt, Action::leaveSafeMode, "Show Cat", true, false},
        {"a pause end in the past still counts", false, false, Date(-1e9), Action::hideCat, "Hide Cat", false, true},
        {"a pause end ahead", false, false, Date(8e8), Action::hideCat, "Hide Cat", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        StatusPanelInput input;
        input.userHidden = c.userHidden;
        input.safeModeHidden = c.safeMode;
        // A pause counts as long as an end date is set, even one long past. Whoever keeps the
        // snapshot has to clear the date once the pause is over.
        input.snapshot.pausedUntil = c.pausedUntil;
        const StatusPanelContent content = StatusPanelModel::build(input);
        EXPECT_EQ(content.visibilityAction, c.action);
        EXPECT_EQ(content.visibilityTitle, QString::fromUtf8(c.title));
        EXPECT_EQ(content.isPaused, c.paused);
        EXPECT_EQ(content.activeReminder, std::nullopt);
        if (c.notice)
            EXPECT_EQ(content.safeModeNotice, QStringLiteral("Your cat is resting for now after a few hiccups."));
        else
            EXPECT_EQ(content.safeModeNotice, std::nullopt);
    }
}

// The kind picks the prompt, and the snooze length from the settings goes into the button title as
// plain minutes, so 60 stays "60 min" and does not become an hour.
TEST(StatusPanelModel, TheWaitingReminderKeepsItsIdPromptAndSnoozeLength) {
    struct Case {
        ReminderKind kind;
        qint64 snooze;
        const char* prompt;
        const char* snoozeTitle;
    };
    const Case cases[] = {
        {ReminderKind::water, 5, "A sip for you, too?", "Snooze 5 min"},
        {ReminderKind::stand, 60, "Time to stand up for a moment.", "Snooze 60 min"},
        {ReminderKind::stretch, 10, "Time for a little stretch.", "Snooze 10 min"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.snoozeTitle);
        StatusPanelInput input;
        input.snapshot.active = occurrence(c.kind);
        input.reminders.snoozeMinutes = c.snooze;
        const auto reminder = StatusPanelModel::build(input).activeReminder;
        // Stops this test when there is no reminder, since the lines below dereference it.
        ASSERT_TRUE(reminder);
        EXPECT_EQ(reminder->id, input.snapshot.active->id);
        EXPECT_EQ(reminder->prompt, QString::fromUtf8(c.prompt));
        EXPECT_EQ(reminder->snoozeTitle, QString::fromUtf8(c.snoozeTitle));
    }
}

TEST(StatusPanelModel, APausedPanelStillShowsTheWaitingReminderWhetherOrNotItIsOnTheDesktop) {
    for (const bool presented : {false, true}) {
        StatusPanelInput input;
        input.snapshot.active = occurrence(ReminderKind::stand);
        input.snapshot.activeIsPresented = presented;
        input.snapshot.pausedUntil = Date(1000);
        const StatusPanelContent content = StatusPanelModel::build(input);
        EXPECT_TRUE(content.isPaused);
        EXPECT_TRUE(content.activeReminder.has_value());
    }
}

}  // namespace
