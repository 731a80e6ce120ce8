/*
 * Pins the exact wording of Siri's replies and the rules that choose between them. The tests fill
 * a SiriState by hand and pass it with an action to blocked, which gives a refusal or nullopt, and
 * to done, which gives the confirmation. No action is carried out in between, so a test must set
 * every field that the expected reply depends on. Dates reach the text through a callback,
 * replaced here by a counting fake, which also shows whether a reply asked for one. notDone and
 * notReady work without a state.
 */
#include "Intents/SiriReplies.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

namespace A = SiriActions;

// Says "T<seconds>" and counts its calls, so a reply shows which date it was given.
struct CountingTime {
    int calls = 0;
    // The returned function holds a pointer to this object, so the CountingTime must outlive every
    // call made through it. Each test keeps it as a local declared before the calls.
    SiriReplies::TimeText function() {
        return [this](Date date) {
            ++calls;
            // The cast drops any fraction of a second, so Date(7200) reads "T7200".
            return QStringLiteral("T%1").arg(qint64(date.secondsSinceReferenceDate));
        };
    }
};

// Fields not set here keep the defaults of SiriState, so a test that depends on another field sets
// it afterwards.
SiriState named(const QString& name, bool hidden = false) {
    SiriState state;
    state.catName = name;
    state.catHidden = hidden;
    return state;
}

// With no name the replies fall back to "Your cat" at the start of a sentence and "your cat"
// inside "Here's your cat!". The same table covers when showing and hiding are refused: only when
// the cat is already in the state asked for.
TEST(SiriReplies, AnEmptyNameIsYourCatAndLowerCaseOnlyWhenShown) {
    CountingTime time;
    struct Case {
        const char* rule;
        SiriAction action;
        bool hidden;
        bool refused;
        QString reply;
    };
    // hidden is the state before the action. ShowCat with hidden false is refused because the cat
    // is visible, while ShowCat with hidden true passes blocked and goes on to done.
    const Case cases[] = {
        {"show while shown is refused", A::ShowCat{}, false, true, QStringLiteral("Your cat is already here.")},
        {"hide while hidden is refused", A::HideCat{}, true, true, QStringLiteral("Your cat is already resting.")},
        {"hide confirmed", A::HideCat{}, false, false, QStringLiteral("Your cat is taking a break.")},
        {"show confirmed in lower case", A::ShowCat{}, true, false, QStringLiteral("Here's your cat!")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const SiriState state = named({}, c.hidden);
        const auto refusal = SiriReplies::blocked(c.action, state, time.function());
        if (c.refused) {
            EXPECT_EQ(refusal, c.reply);
        } else {
            // A permitted action must give no value at all. An empty string would be a refusal
            // without words, and this comparison would fail on it.
            EXPECT_EQ(refusal, std::nullopt);
            EXPECT_EQ(SiriReplies::done(c.action, state, time.function()), c.reply);
        }
    }
    SiriState focus = named({});
    // The name opens the second sentence of this reply, so the fallback keeps its capital even
    // though it isn't at the start of the whole text.
    focus.focusMinutes = 25;
    EXPECT_EQ(SiriReplies::done(A::StartFocus{}, focus, time.function()),
              QStringLiteral("Focus started: 25 minutes. Your cat will nap with you."));
    // Only a truly empty name triggers the fallback. Two spaces are used as they are, and with the
    // space before "is" the reply starts with three.
    EXPECT_EQ(SiriReplies::done(A::HideCat{}, named(QStringLiteral("  ")), time.function()),
              QStringLiteral("   is taking a break.")) << "a blank name is used untrimmed";
    EXPECT_EQ(SiriReplies::done(A::ShowCat{}, named(QStringLiteral("Miso")), time.function()),
              QStringLiteral("Here's Miso!"));
    // One counter serves the whole test, so this covers the refusals and confirmations above
    // together: none of them mentions a date, and none may ask for one.
    EXPECT_EQ(time.calls, 0);
}

// Starting is checked in order: first whether the timer is on, then whether a focus or break is
// running. Stopping looks at the phase alone and is refused only in idle, so a running break can
// still be ended after the timer was switched off.
TEST(SiriReplies, StartingAndStoppingTheFocus) {
    CountingTime time;
    struct Case {
        const char* rule;
        SiriAction action;
        bool pomodoroOn;
        FocusPhase phase;
        qint64 minutesLeft;
        std::optional<QString> refusal;
    };
    // Shared by two cases with different phases. With the timer off and 5 minutes of focus left,
    // this text must win over "You're already focusing."
    const QString off = QStringLiteral("The Pomodoro timer is off. Turn it on on Mewtide's Focus page.");
    // The number picks the noun: 1 gives "1 minute", while 0 and 4 give "minutes". Short and long
    // breaks share one wording, so the reply doesn't tell them apart.
    const Case cases[] = {
        {"the timer off is refused first, even while focusing", A::StartFocus{}, false, FocusPhase::focus, 5, off},
        {"the timer off in idle", A::StartFocus{}, false, FocusPhase::idle, 0, off},
        {"1 minute is singular", A::StartFocus{}, true, FocusPhase::focus, 1,
         QStringLiteral("You're already focusing. 1 minute to go.")},
        {"a long break with 0 minutes takes the plural", A::StartFocus{}, true, FocusPhase::longBreak, 0,
         QStringLiteral("You're on a break. 0 minutes to go.")},
        {"a short break", A::StartFocus{}, true, FocusPhase::shortBreak, 4,
         QStringLiteral("You're on a break. 4 minutes to go.")},
        {"ready may start", A::StartFocus{}, true, FocusPhase::ready, 0, std::nullopt},
        {"idle may start", A::StartFocus{}, true, FocusPhase::idle, 0, std::nullopt},
        {"stop is refused in idle", A::StopFocus{}, true, FocusPhase::idle, 0,
         QStringLiteral("There's no focus running.")},
        {"stop in idle is refused with the timer off too", A::StopFocus{}, false, FocusPhase::idle, 0,
         QStringLiteral("There's no focus running.")},
        {"stop in ready goes ahead", A::StopFocus{}, true, FocusPhase::ready, 0, std::nullopt},
        {"stop with the timer off but a break running goes ahead", A::StopFocus{}, false, FocusPhase::shortBreak, 3,
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        SiriState state;
        state.pomodoroOn = c.pomodoroOn;
        state.focusPhase = c.phase;
        state.focusMinutesLeft = c.minutesLeft;
        // Both sides are optionals, so nullopt in the table demands that the action goes ahead,
        // and a text demands that very refusal.
        EXPECT_EQ(SiriReplies::blocked(c.action, state, time.function()), c.refusal);
    }
    SiriState started = named(QStringLiteral("Miso"));
    started.focusMinutes = 1;
    // The two lengths differ on purpose: reading this field by mistake would give "24 minutes"
    // instead of "1 minute".
    started.focusMinutesLeft = 24;
    EXPECT_EQ(SiriReplies::done(A::StartFocus{}, started, time.function()),
              QStringLiteral("Focus started: 1 minute. Miso will nap with you."))
        << "the configured length, not the minutes left";
    // The same state still holds a name and a length, yet the reply for stopping uses neither.
    EXPECT_EQ(SiriReplies::done(A::StopFocus{}, started, time.function()), QStringLiteral("Focus stopped."));
}

// The report joins up to three sentences: the sessions, the progress of the enabled kinds, and the
// streak. The second drops out when no kind is enabled and the third when the streak is 0. "day"
// stays singular in "3-day" because it is part of a compound.
TEST(SiriReplies, TheDayReport) {
    CountingTime time;
    struct Case {
        const char* rule;
        qint64 sessions;
        std::set<ReminderKind> enabled;
        std::map<ReminderKind, qint64> done;
        std::map<ReminderKind, qint64> goals;
        qint64 streak;
        QString reply;
    };
    using K = ReminderKind;
    // The enabled set decides what is listed, and the maps only supply numbers. Stretch has a
    // count of 9 but isn't enabled, so it is left out; with stretch enabled and both maps empty,
    // the reply reads "Stretch 0 of 4". Stand comes before Water although the set is written the
    // other way round, since a std::set doesn't keep insertion order.
    const Case cases[] = {
        {"nothing enabled, no streak: the first sentence alone", 0, {}, {}, {}, 0,
         QStringLiteral("0 focus sessions.")},
        {"one session is singular", 1, {}, {}, {}, 0, QStringLiteral("1 focus session.")},
        {"a streak of 1", 2, {}, {}, {}, 1, QStringLiteral("2 focus sessions. You're on a 1-day focus streak.")},
        {"the example, disabled stretch left out despite its count", 2, {K::water, K::stand},
         {{K::stand, 3}, {K::water, 1}, {K::stretch, 9}}, {{K::stand, 4}, {K::water, 6}}, 3,
         QStringLiteral("2 focus sessions. Stand 3 of 4, Water 1 of 6. You're on a 3-day focus streak.")},
        {"missing counts are 0 and missing goals 4", 0, {K::stretch}, {}, {}, 0,
         QStringLiteral("0 focus sessions. Stretch 0 of 4.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        SiriState state;
        state.focusSessionsToday = c.sessions;
        state.enabledKinds = c.enabled;
        state.doneToday = c.done;
        state.goals = c.goals;
        state.focusStreak = c.streak;
        // Asking for the report is permitted even on a day with no sessions, no reminders and no
        // streak.
        EXPECT_EQ(SiriReplies::blocked(A::HowsMyDay{}, state, time.function()), std::nullopt);
        EXPECT_EQ(SiriReplies::done(A::HowsMyDay{}, state, time.function()), c.reply);
    }
}

// The count in the reply is taken from the state as it is, so it must already include the break
// being logged. blocked refuses only when the kind isn't among the enabled ones.
TEST(SiriReplies, LoggingABreak) {
    CountingTime time;
    using K = ReminderKind;
    struct Case {
        const char* rule;
        K kind;
        // Absent is not the same as 0 here: nullopt leaves the kind out of the map, which tests
        // the fallback for a missing entry.
        std::optional<qint64> done;
        std::optional<qint64> goal;
        QString reply;
    };
    // The goal sentence appears from the goal upwards: 4 of 4 has it, 2 of 4 doesn't. Beyond the
    // goal, 6 against 4 would read oddly as "6 of 4", so only the count remains. Each kind has its
    // own unit: stand-ups, sips or stretches.
    const Case cases[] = {
        {"below the goal", K::stand, 2, 4, QStringLiteral("Nice! 2 of 4 stand-ups today.")},
        {"a missing goal is 4 and the unit stays plural for 1", K::water, 1, std::nullopt,
         QStringLiteral("Nice! 1 of 4 sips today.")},
        {"at the goal", K::water, 4, 4, QStringLiteral("Nice! 4 of 4 sips today. Goal reached!")},
        {"above the goal there is no \" of \"", K::stretch, 6, 4,
         QStringLiteral("Nice! 6 stretches today. Goal reached!")},
        {"a missing count is 0", K::stretch, std::nullopt, 3, QStringLiteral("Nice! 0 of 3 stretches today.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        SiriState state;
        state.enabledKinds = {c.kind};
        // Assigned only when present, because operator[] would itself create the entry that the
        // case needs to be missing.
        if (c.done) state.doneToday[c.kind] = *c.done;
        if (c.goal) state.goals[c.kind] = *c.goal;
        EXPECT_EQ(SiriReplies::blocked(A::LogBreak{c.kind}, state, time.function()), std::nullopt);
        EXPECT_EQ(SiriReplies::done(A::LogBreak{c.kind}, state, time.function()), c.reply);
    }
    // Only stand is enabled, so both other kinds are refused, each under its own name.
    SiriState off;
    off.enabledKinds = {K::stand};
    EXPECT_EQ(SiriReplies::blocked(A::LogBreak{K::water}, off, time.function()),
              QStringLiteral("Water reminders are off in Mewtide."));
    EXPECT_EQ(SiriReplies::blocked(A::LogBreak{K::stretch}, off, time.function()),
              QStringLiteral("Stretch reminders are off in Mewtide."));
}

// Formatting a time is wanted only where the pause end appears in the reply, so each case also
// gives the number of calls it expects.
TEST(SiriReplies, PausingCallsTheTimeOnlyForThePauseEnd) {
    SiriState running;
    SiriState paused;
    // The end of the pause is the only difference between the two states. Neither blocked nor done
    // is given the current time, so this field alone marks the reminders as paused.
    paused.pausedUntil = Date(7200);
    struct Case {
        const char* rule;
        SiriAction action;
        // A reference, so running and paused must stay alive as long as the table does.
        const SiriState& before;
        std::optional<QString> refusal;
        int timeCalls;
    };
    const Case refusals[] = {
        {"pausing while paused names the end", A::PauseReminders{}, paused,
         QStringLiteral("Reminders are already paused until T7200."), 1},
        {"a given length is refused the same", A::PauseReminders{2}, paused,
         QStringLiteral("Reminders are already paused until T7200."), 1},
        {"pausing while running goes ahead", A::PauseReminders{}, running, std::nullopt, 0},
        {"resuming while not paused is refused", A::ResumeReminders{}, running,
         QStringLiteral("Reminders are already on."), 0},
        {"resuming a pause goes ahead", A::ResumeReminders{}, paused, std::nullopt, 0},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.rule);
        // A fresh counter for each case, so that the expected number is that case's own and not a
        // running total.
        CountingTime time;
        EXPECT_EQ(SiriReplies::blocked(c.action, c.before, time.function()), c.refusal);
        EXPECT_EQ(time.calls, c.timeCalls);
    }
    struct Confirmation {
        const char* rule;
        SiriAction action;
        // For a confirmation the state is the one after the action: a successful pause already
        // carries its end, and a successful resume has none.
        const SiriState& after;
        QString reply;
        int timeCalls;
    };
    // PauseReminders{2} is confirmed by the stored end, T7200, and not by the length asked for.
    // When the state has no end, the reply leaves out "until" altogether.
    const Confirmation confirmations[] = {
        {"a pause confirmed with its end", A::PauseReminders{2}, paused,
         QStringLiteral("Reminders paused until T7200."), 1},
        {"without an end: no time asked", A::PauseReminders{}, running, QStringLiteral("Reminders paused."), 0},
        {"resume confirmed", A::ResumeReminders{}, running, QStringLiteral("Reminders are back on."), 0},
    };
    for (const auto& c : confirmations) {
        SCOPED_TRACE(c.rule);
        CountingTime time;
        EXPECT_EQ(SiriReplies::done(c.action, c.after, time.function()), c.reply);
        EXPECT_EQ(time.calls, c.timeCalls);
    }
}

// notDone answers for an action that passed blocked but didn't happen. Logging a break has a
// reason of its own, another reminder on screen, so it gets its own advice.
TEST(SiriReplies, NotDoneAndNotReady) {
    const QString later = QStringLiteral("Mewtide couldn't do that right now. Try again in a moment.");
    EXPECT_EQ(SiriReplies::notDone(A::LogBreak{ReminderKind::water}),
              QStringLiteral("Mewtide is showing another reminder. Answer it first, then try again."));
    // Each element is wrapped in SiriAction because a braced list in a range-based for needs one
    // common type. LogBreak is missing as it was checked above.
    for (const SiriAction& action : {SiriAction(A::StartFocus{}), SiriAction(A::StopFocus{}),
                                     SiriAction(A::PauseReminders{}), SiriAction(A::ResumeReminders{}),
                                     SiriAction(A::HowsMyDay{}), SiriAction(A::ShowCat{}), SiriAction(A::HideCat{})})
        EXPECT_EQ(SiriReplies::notDone(action), later) << action.index();
    EXPECT_EQ(SiriReplies::notReady(), QStringLiteral("Mewtide isn't ready yet. Try again in a moment."));
}

}  // namespace
