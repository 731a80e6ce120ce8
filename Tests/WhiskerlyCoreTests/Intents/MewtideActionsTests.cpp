/*
 * Checks how a requested action is carried out against the application and answered in words. The
 * bridge works through three callbacks: one reads the state, one performs an action and reports
 * success, one puts a time into words. It reads the state and may refuse at once; otherwise it
 * performs the action, and only after success reads the state again to word the reply. The fake
 * application counts reads and records actions, so the tests can check this order as well as the
 * text.
 */
#include "Intents/MewtideActions.h"

#include <gtest/gtest.h>
#include <vector>

using namespace whiskerly;

namespace {

namespace A = SiriActions;

// An application of states handed out in turn, recording what it was asked to perform.
struct FakeApplication {
    // Needs at least one entry. Reads past the end repeat the last one: with two states, the third
    // read uses index min(2, 1) = 1. With an empty list the index becomes -1 and at() throws.
    std::vector<SiriState> states;
    int stateReads = 0;
    // What the perform callback returns. The action is recorded either way, so a failed attempt
    // still counts as performed.
    bool performs = true;
    std::vector<SiriAction> performed;

    // The callbacks hold a pointer to this object, so it has to stay in place for as long as the
    // bridge is used. Times become plain text such as "at 3600", which keeps replies independent
    // of locale and time zone.
    MewtideActions bridge() {
        return MewtideActions(
            [this] { return states.at(std::size_t(std::min<int>(stateReads++, int(states.size()) - 1))); },
            [this](const SiriAction& action) {
                performed.push_back(action);
                return performs;
            },
            [](Date date) { return QStringLiteral("at %1").arg(qint64(date.secondsSinceReferenceDate)); });
    }
};

TEST(MewtideActions, ARefusedActionIsNeverPerformed) {
    // One state that gives a reason to refuse each of the four actions below: the cat is hidden, a
    // pause is running, only stand is enabled, and no focus has been started.
    SiriState state;
    state.catHidden = true;
    state.pausedUntil = Date(3600);
    state.enabledKinds = {ReminderKind::stand};
    struct Case {
        const char* rule;
        SiriAction action;
        QString reply;
    };
    const Case cases[] = {
        {"a hidden cat is not hidden again", A::HideCat{}, QStringLiteral("Your cat is already resting.")},
        {"a pause is not paused again, its end in the time function's words", A::PauseReminders{},
         QStringLiteral("Reminders are already paused until at 3600.")},
        {"a kind that is off", A::LogBreak{ReminderKind::water}, QStringLiteral("Water reminders are off in Mewtide.")},
        {"no focus to stop", A::StopFocus{}, QStringLiteral("There's no focus running.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        FakeApplication app;
        app.states = {state};
        const auto answer = app.bridge().run(c.action);
        EXPECT_EQ(answer, (MewtideActions::Answer{false, c.reply}));
        EXPECT_TRUE(app.performed.empty());
        // The refusal is decided from the first state, with no second look.
        EXPECT_EQ(app.stateReads, 1);
    }
}

TEST(MewtideActions, DoneIsWordedFromTheStateAfterActing) {
    SiriState before;
    before.enabledKinds = {ReminderKind::water};
    before.doneToday = {{ReminderKind::water, 1}};
    SiriState after = before;
    after.doneToday = {{ReminderKind::water, 2}};
    FakeApplication app;
    // The count is 1 before and 2 after, so the 2 in the reply can only come from the second read.
    app.states = {before, after};
    const auto answer = app.bridge().run(A::LogBreak{ReminderKind::water});
    EXPECT_EQ(answer, (MewtideActions::Answer{true, QStringLiteral("Nice! 2 of 4 sips today.")}));
    ASSERT_EQ(app.performed.size(), 1u);
    EXPECT_EQ(app.performed.front(), SiriAction(A::LogBreak{ReminderKind::water}));
    EXPECT_EQ(app.stateReads, 2);

    SiriState paused;
    paused.pausedUntil = Date(9000);
    FakeApplication pausing;
    // The end time in the reply is taken from the state read afterwards, not worked out from the 3
    // in the action.
    pausing.states = {SiriState{}, paused};
    EXPECT_EQ(pausing.bridge().run(A::PauseReminders{3}),
              (MewtideActions::Answer{true, QStringLiteral("Reminders paused until at 9000.")}));
    ASSERT_EQ(pausing.performed.size(), 1u);
    EXPECT_EQ(pausing.performed.front(), SiriAction(A::PauseReminders{3})) << "the length goes with the action";
}

TEST(MewtideActions, NotCarriedOutGivesEachActionsNotDoneText) {
    SiriState state;
    state.pomodoroOn = true;
    state.focusPhase = FocusPhase::focus;
    state.enabledKinds = {ReminderKind::stretch};
    const QString later = QStringLiteral("Mewtide couldn't do that right now. Try again in a moment.");
    struct Case {
        const char* rule;
        SiriAction action;
        SiriState state;
        QString reply;
    };
    SiriState hidden;
    hidden.catHidden = true;
    SiriState paused;
    paused.pausedUntil = Date(60);
    SiriState idle;
    idle.pomodoroOn = true;
    // Each row pairs an action with a state that does not refuse it, such as a hidden cat for show
    // or a running focus for stop. Otherwise the reply would be a refusal and the action would not
    // be attempted.
    const Case cases[] = {
        {"a break", A::LogBreak{ReminderKind::stretch}, state,
         QStringLiteral("Mewtide is showing another reminder. Answer it first, then try again.")},
        {"start", A::StartFocus{}, idle, later},
        {"stop", A::StopFocus{}, state, later},
        {"pause", A::PauseReminders{}, state, later},
        {"resume", A::ResumeReminders{}, paused, later},
        {"the day report is performed too", A::HowsMyDay{}, state, later},
        {"show", A::ShowCat{}, hidden, later},
        {"hide", A::HideCat{}, state, later},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        FakeApplication app;
        app.states = {c.state};
        app.performs = false;
        EXPECT_EQ(app.bridge().run(c.action), (MewtideActions::Answer{false, c.reply}));
        // One attempt only; a failure is not retried.
        EXPECT_EQ(app.performed.size(), 1u);
        EXPECT_EQ(app.stateReads, 1) << "no second state after a failure";
    }
    EXPECT_EQ(MewtideActions::notReady(),
              (MewtideActions::Answer{false, QStringLiteral("Mewtide isn't ready yet. Try again in a moment.")}));
}

}  // namespace
