/*
 * Checks how reminder events and focus sessions are merged into one list of activity rows, newest
 * first, and how a session is put into words. Each row has an id that starts with r- or f-
 * according to its source, so the order can be compared as a list of strings. Entries from before
 * a given moment are left out.
 */
#include "Focus/FocusTimeline.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// The lower bound passed to merge and the base for the other moments. An entry exactly at it is
// kept.
const Date since(760000000);

// The second UUID is random, so two events built with the same arguments are not interchangeable;
// compare with the stored one.
ReminderEvent event(const char* id, Date at, ReminderAction action = ReminderAction::completed) {
    return ReminderEvent{QUuid::fromString(QString::fromLatin1(id)), QUuid::createUuid(), ReminderKind::stretch, at,
                         action, ReminderEventSource::menu};
}

// The focused time is 1500 seconds even for a stopped session; a test that needs another value
// overwrites the field.
FocusSession session(const char* id, Date end, bool completed = true) {
    return FocusSession{QUuid::fromString(QString::fromLatin1(id)), end - 1500, end, 25, 1500, completed};
}

std::vector<QString> ids(const std::vector<ActivityTimelineRow>& rows) {
    std::vector<QString> result;
    for (const auto& row : rows) result.push_back(row.id());
    return result;
}

TEST(FocusTimeline, MergesNewestFirstAndKeepsTheInputOrderOnTies) {
    const std::vector<ReminderEvent> events{
        event("aaaaaaaa-0000-4000-8000-000000000001", since - 0.001),  // a millisecond early: out
        event("aaaaaaaa-0000-4000-8000-000000000002", since, ReminderAction::skipped),
        event("aaaaaaaa-0000-4000-8000-000000000003", since + 500, ReminderAction::presented),
        event("aaaaaaaa-0000-4000-8000-000000000004", since + 500),
        event("aaaaaaaa-0000-4000-8000-000000000005", since + 900, ReminderAction::snoozed),
    };
    const std::vector<FocusSession> sessions{
        session("bbbbbbbb-0000-4000-8000-000000000001", since + 500, false),
        session("bbbbbbbb-0000-4000-8000-000000000002", since + 1200),
        session("bbbbbbbb-0000-4000-8000-000000000003", since - 60),
        session("bbbbbbbb-0000-4000-8000-000000000004", since + 500),
    };
    // Four entries tie at since + 500. The events come first, 3 before 4 as they were passed, then
    // the sessions, 1 before 4. Nine entries go in; the event at since - 0.001 and the session at
    // since - 60 drop out, which leaves seven.
    const auto rows = FocusTimeline::merge(events, sessions, since);
    EXPECT_EQ(ids(rows), (std::vector<QString>{
                             "f-BBBBBBBB-0000-4000-8000-000000000002",
                             "r-AAAAAAAA-0000-4000-8000-000000000005",
                             "r-AAAAAAAA-0000-4000-8000-000000000003",
                             "r-AAAAAAAA-0000-4000-8000-000000000004",
                             "f-BBBBBBBB-0000-4000-8000-000000000001",
                             "f-BBBBBBBB-0000-4000-8000-000000000004",
                             "r-AAAAAAAA-0000-4000-8000-000000000002",
                         }));
    // The comparison above does not end the test when it fails, so this one guards the indexing
    // below.
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0].date(), since + 1200);
    EXPECT_EQ(rows[6].date(), since);
    // A row answers null for the kind it does not hold, hence the check before the pointer is
    // followed.
    ASSERT_NE(rows[1].reminderEvent(), nullptr);
    EXPECT_EQ(*rows[1].reminderEvent(), events[4]);
    ASSERT_NE(rows[0].focusSession(), nullptr);
    EXPECT_EQ(*rows[0].focusSession(), sessions[1]);
    EXPECT_EQ(rows[0].reminderEvent(), nullptr);

    EXPECT_TRUE(FocusTimeline::merge({}, {}, since).empty());
    EXPECT_TRUE(FocusTimeline::merge(events, sessions, since + 5000).empty());
}

TEST(FocusTimeline, FocusRowTexts) {
    auto completed = session("bbbbbbbb-0000-4000-8000-000000000001", since);
    completed.focusedSeconds = 10;  // whatever was focused, a completed session shows its plan
    EXPECT_EQ(FocusTimeline::text(completed), QStringLiteral("Focus 25 min, completed"));
    auto stopped = session("bbbbbbbb-0000-4000-8000-000000000002", since, false);
    // A stopped session shows the focused minutes, rounded down: 754 / 60 is 12.57 and gives 12.
    // Negative time shows as 0, and 3600 gives 60, so the planned 25 is no upper limit.
    const std::pair<double, const char*> cases[] = {
        {754, "Focus 12 min, stopped"}, {59, "Focus 0 min, stopped"}, {119.99, "Focus 1 min, stopped"},
        {-30, "Focus 0 min, stopped"},  {3600, "Focus 60 min, stopped"},
    };
    for (const auto& [seconds, text] : cases) {
        SCOPED_TRACE(seconds);
        stopped.focusedSeconds = seconds;
        EXPECT_EQ(FocusTimeline::text(stopped), QString::fromLatin1(text));
    }
}

}  // namespace
