/*
 * Runs the reminder scheduler through long random sequences and compares it with simpler models as
 * it goes. One test holds its working-hours answers and wake-ups to those of the schedule. The
 * other builds a day from a seed: step() moves the clock to the nearest of wake-up, planned
 * follow-up and disturbance, send() passes one event to the scheduler and checks the returned
 * effects in order, and plan() turns effects into the next follow-up. The model's flags change
 * before the event is sent, so effects are judged against the new state.
 */
#include "Platform/RandomSource.h"
#include "Reminders/ReminderScheduler.h"

#include "Reminders/SchedulerHarness.h"

#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <set>

using namespace whiskerly;
using namespace whiskerly::testing;
using E = SchedulerEvent;

namespace {

// Drives a scheduler through a day of random events the way its owner would (following the
// wake-up, reporting showings late or never, answering, sleeping, locking, pausing, changing
// settings, the clock and the time zone) and checks after every step what must always hold.
class DaySimulation {
public:
    // The harness is made in the body because its settings and schedule are drawn from random_,
    // which must exist first. The day lasts 24 elapsed hours, even on dates when the clocks
    // change.
    DaySimulation(std::uint64_t seed, Date start) : random_(seed), now_(start), end_(start + 24 * 3600.0) {
        harness_ = std::make_unique<SchedulerHarness>(randomSettings(), randomSchedule());
        nextDisturbance_ = now_ + uniform() * 1200.0;
    }

    void run() {
        send(E::launched(), now_);
        int steps = 0;
        // The first failure ends the run, since model and scheduler may disagree from then on and
        // later failures would mislead. The step limit catches a scheduler that keeps asking to be
        // woken: at a quarter second per step a day would take 345600 steps, well over 200000.
        while (now_ < end_ && !::testing::Test::HasFailure()) {
            ASSERT_LT(++steps, 200000) << "the day never ended";
            step();
        }
    }

    std::map<ReminderAction, int> actions;
    int presents = 0;
    int zoneChanges = 0;

private:
    double uniform() { return random_.nextDouble(); }
    bool chance(double p) { return uniform() < p; }
    // Draws 0 to n - 1. The min keeps the index in range should a draw come out as 1.0: for n = 3
    // that gives 3, cut to 2.
    int pick(int n) { return std::min(n - 1, int(uniform() * n)); }
    ReminderEventSource anySource() {
        const ReminderEventSource sources[] = {ReminderEventSource::bubble, ReminderEventSource::menu,
                                               ReminderEventSource::notification};
        return sources[pick(3)];
    }
    ReminderKind anyKind() { return ReminderKinds::allCases[size_t(pick(3))]; }

    ReminderSettings randomSettings() {
        ReminderTypeSettings kinds[3];
        for (auto& kind : kinds) kind = {chance(0.85), 10 + 5 * pick(6), 1 + pick(12)};
        const BubbleDuration durations[] = {BubbleDuration::seconds30, BubbleDuration::seconds60,
                                            BubbleDuration::untilDismissed};
        return ReminderSettings(kinds[0], kinds[1], kinds[2], 5 + pick(11), durations[pick(3)], chance(0.5),
                                chance(0.5));
    }

    WorkSchedule randomSchedule() {
        std::vector<WorkDay> days;
        for (int i = 0; i < 7; ++i) {
            // One draw splits the days: 15 in 100 are off, 20 run overnight with an end below the
            // start (1200 to 1410, then 180 to 390), and the rest start by 690 and end at 720 or
            // later, so they stay within the day.
            const double kind = uniform();
            if (kind < 0.15)
                days.push_back({false, 540, 1080});
            else if (kind < 0.35)
                days.push_back({true, 1200 + 30 * pick(8), 180 + 30 * pick(8)});  // overnight
            else
                days.push_back({true, 30 * pick(24), 720 + 30 * pick(24)});
        }
        return WorkSchedule(days, 5, std::nullopt);
    }

    void step() {
        auto& scheduler = harness_->scheduler;
        // The owner's timer fires at the wake-up, never sooner than a quarter second from now.
        const auto wake = scheduler.nextWakeup(now_);
        const Date wakeAt = wake ? std::max(*wake, now_ + 0.25) : Date::distantFuture();
        const Date plannedAt = planned_ ? planned_->first : Date::distantFuture();
        const Date next = std::min({wakeAt, plannedAt, nextDisturbance_});
        now_ = next;
        // nextDisturbance_ is always finite, so next equals plannedAt only when planned_ holds
        // something. On a tie the planned event goes first, then the tick.
        if (next == plannedAt) {
            // Copied out and cleared before sending, because send() may set a new follow-up
            // through plan(); clearing afterwards would throw that one away.
            const SchedulerEvent event = planned_->second;
            planned_.reset();
            send(event, now_);
        } else if (next == wakeAt) {
            send(E::tick(), now_);
        } else {
            nextDisturbance_ = now_ + uniform() * 2400.0;
            disturb();
        }
    }

    // Something the user, the system or the focus controller does at a random moment.
    void disturb() {
        auto& scheduler = harness_->scheduler;
        // Absences, locks, sleeps and holds are short next to the day.
        if ((asleep_ || locked_ || idle_ || holding_) && chance(0.6)) {
            // One state is lifted per call, in this order. Waking and unlocking also end idleness
            // in the model, so a reminder may follow without an idleEnded; waking leaves a lock in
            // place.
            if (asleep_) {
                asleep_ = idle_ = false;
                send(E::didWake(), now_);
            } else if (locked_) {
                locked_ = idle_ = false;
                send(E::unlocked(), now_);
            } else if (idle_) {
                idle_ = false;
                send(E::idleEnded(), now_);
            } else {
                holding_ = false;
                send(E::holdEnded(), now_);
            }
            return;
        }
        const auto active = scheduler.snapshot(now_).active;
        // Three in ten answers, and every one given while nothing is active, carry an unknown id.
        // A snooze or skip recorded for such an id fails in send(), which demands the active one.
        const QUuid answerID = active && chance(0.7) ? active->id : QUuid::createUuid();
        switch (pick(12)) {
        case 0: {
            const SchedulerEvent answers[] = {E::done(answerID, anySource()), E::snoozed(answerID, anySource()),
                                              E::skipped(answerID, anySource())};
            send(answers[pick(3)], now_);
            break;
        }
        case 1: send(E::completedEarly(anyKind(), anySource()), now_); break;
        case 2:
            // The end lies between 6 minutes ago (a draw of 0) and 54 minutes ahead, so about one
            // pause in ten is already over when sent and has to be lifted in the same call.
            send(chance(0.5) ? E::pause(now_ + (uniform() - 0.1) * 3600.0) : E::resume(), now_);
            break;
        case 3:
            asleep_ = !asleep_;
            send(asleep_ ? E::willSleep() : E::didWake(), now_);
            if (!asleep_) idle_ = false;
            break;
        case 4:
            locked_ = !locked_;
            send(locked_ ? E::locked() : E::unlocked(), now_);
            if (!locked_) idle_ = false;
            break;
        case 5:
        case 6:
            idle_ = !idle_;
            send(idle_ ? E::idleBegan() : E::idleEnded(), now_);
            break;
        case 7:
            holding_ = !holding_;
            send(holding_ ? E::holdBegan() : E::holdEnded(), now_);
            break;
        case 8: {
            // The wall clock jumps, sometimes with the time zone.
            now_ += (uniform() - 0.5) * 1200.0;
            if (chance(0.3)) {
                const char* zones[] = {"Europe/Berlin", "America/New_York", "Asia/Kolkata", "Pacific/Auckland"};
                harness_->calendar = calendarIn(zones[pick(4)]);
                ++zoneChanges;
            }
            // A jump of up to 10 minutes either way makes the distance to the last showing
            // meaningless. The flag waives the gap check until the next showing or early
            // completion is recorded, and is set before send() because the reply may already
            // present a reminder.
            clockJumped_ = true;
            send(E::clockChanged(), now_);
            break;
        }
        case 9:
            send(E::settingsChanged(chance(0.5) ? randomSettings() : scheduler.settings(),
                                    chance(0.3) ? randomSchedule() : scheduler.schedule()),
                 now_);
            break;
        case 10:
            // A report that comes late, twice, or for a showing long gone.
            send(E::presented(active && chance(0.5) ? active->id : QUuid::createUuid(), anyChannel()), now_);
            break;
        default: send(E::tick(), now_); break;
        }
    }

    PresentationChannel anyChannel() {
        return chance(0.3) ? PresentationChannel::notification : PresentationChannel::bubble;
    }

    // How the owner follows up an effect: most showings are reported within seconds, some never;
    // most shown reminders get an answer, some are left to time out.
    void plan(const SchedulerEffect& effect, Date now) {
        // One slot holds the follow-up, so a newer plan replaces an older one. Where no report or
        // answer is drawn the slot is emptied, leaving the reminder to its time-out. A dismissal
        // doesn't touch it, so a planned report or answer may arrive after its reminder is gone.
        if (const auto* present = effect.asPresent()) {
            if (chance(0.85)) planned_ = {now + uniform() * 8.0, E::presented(present->occurrence.id, anyChannel())};
            else planned_.reset();
        } else if (const auto* record = effect.asRecord(); record && record->event.action == ReminderAction::presented) {
            const QUuid id = record->event.occurrenceID;
            const SchedulerEvent answers[] = {E::done(id, anySource()), E::snoozed(id, anySource()),
                                              E::skipped(id, anySource())};
            if (chance(0.7)) planned_ = {now + 3.0 + uniform() * 90.0, answers[pick(3)]};
            else planned_.reset();
        }
    }

    void send(const SchedulerEvent& event, Date now) {
        SCOPED_TRACE(::testing::Message() << event.name().toStdString() << " at " << now.isoString().toStdString());
        // The model follows the event before the scheduler gets it, so that a pause or a resume
        // already counts when the effects are checked.
        if (const auto* pause = std::get_if<SchedulerEvent::Pause>(&event.payload)) pausedUntil_ = pause->until;
        if (event == E::resume()) pausedUntil_.reset();
        if (event == E::launched()) launched_ = true;

        auto& scheduler = harness_->scheduler;
        const auto effects = harness_->raw(event, now);
        // The pass lifts a pause that is over.
        if (launched_ && pausedUntil_ && now >= *pausedUntil_) pausedUntil_.reset();
        ASSERT_EQ(scheduler.pausedUntil(), pausedUntil_);

        // Effects are checked in list order. An answer has to be recorded before the dismissal it
        // causes, since a dismissal must be marked resolved exactly when its id is already in this
        // set.
        std::set<QUuid> answeredInThisCall;
        for (const auto& effect : effects) {
            SCOPED_TRACE(describe(effect));
            if (const auto* present = effect.asPresent()) {
                ++presents;
                // A dismissal is what clears active_, so replacing a reminder requires the old
                // one's dismissal to come before this effect.
                ASSERT_FALSE(active_.has_value()) << "two reminders active";
                EXPECT_TRUE(launched_);
                EXPECT_TRUE(scheduler.schedule().isWorking(now, harness_->calendar)) << "presented off hours";
                EXPECT_FALSE(asleep_ || locked_ || idle_ || holding_ || pausedUntil_) << "presented while blocked";
                // The gap can't be measured across a clock jump, nor when the last showing lies
                // after now, so those cases are passed over.
                if (lastShowing_ && !clockJumped_ && *lastShowing_ <= now) {
                    EXPECT_GE(now - *lastShowing_, ReminderScheduler::minimumGap) << "within the gap";
                }
                const QUuid id = present->occurrence.id;
                // The map also holds early completions; their last action is completed, so
                // presenting such an id fails here.
                if (const auto it = occurrenceKinds_.find(id); it != occurrenceKinds_.end()) {
                    EXPECT_EQ(it->second, present->occurrence.kind);
                    EXPECT_EQ(lastAction_[id], ReminderAction::snoozed) << "only a snooze brings an id back";
                }
                occurrenceKinds_[id] = present->occurrence.kind;
                active_ = present->occurrence;
                shown_ = false;
                sentAt_ = now;
            } else if (const auto* dismiss = effect.asDismiss()) {
                ASSERT_TRUE(active_.has_value()) << "dismissed with nothing active";
                EXPECT_EQ(dismiss->id, active_->id);
                EXPECT_EQ(dismiss->reason == DismissReason::resolved, answeredInThisCall.count(dismiss->id) == 1);
                if (!shown_) {
                    EXPECT_TRUE(dismiss->reason == DismissReason::cancelled || answeredInThisCall.count(dismiss->id))
                        << "a showing never reported can only be answered or cancelled";
                }
                active_.reset();
            } else {
                const auto& record = effect.asRecord()->event;
                ++actions[record.action];
                const QUuid occurrence = record.occurrenceID;
                // Apart from early completions, records need the active reminder, so they have to
                // come before its dismissal.
                const bool ofActive = active_ && active_->id == occurrence;
                switch (record.action) {
                case ReminderAction::presented:
                    ASSERT_TRUE(ofActive);
                    EXPECT_FALSE(shown_);
                    EXPECT_EQ(record.source, ReminderEventSource::system);
                    shown_ = true;
                    // The gap runs from the recorded showing, not from the request to present, so
                    // a late report moves it.
                    lastShowing_ = now;
                    clockJumped_ = false;
                    break;
                case ReminderAction::missed:
                case ReminderAction::interrupted:
                    ASSERT_TRUE(ofActive);
                    EXPECT_TRUE(shown_) << "only a shown reminder is missed or interrupted";
                    EXPECT_EQ(record.source, ReminderEventSource::system);
                    break;
                case ReminderAction::snoozed:
                case ReminderAction::skipped:
                    ASSERT_TRUE(ofActive);
                    EXPECT_NE(record.source, ReminderEventSource::system);
                    answeredInThisCall.insert(occurrence);
                    break;
                case ReminderAction::completed:
                    EXPECT_NE(record.source, ReminderEventSource::system);
                    if (ofActive) {
                        answeredInThisCall.insert(occurrence);
                    } else {
                        // An early completion gets an occurrence of its own and restarts the gap.
                        EXPECT_EQ(occurrenceKinds_.count(occurrence), 0u);
                        occurrenceKinds_[occurrence] = record.kind;
                        lastShowing_ = now;
                        clockJumped_ = false;
                    }
                    break;
                }
                if (isResolution(record.action)) {
                    // Snoozes don't count here, so an occurrence may be put off repeatedly but
                    // ends once.
                    EXPECT_EQ(++resolutions_[occurrence], 1) << "an occurrence resolved twice";
                }
                lastAction_[occurrence] = record.action;
            }
            plan(effect, now);
        }

        const auto snapshot = scheduler.snapshot(now);
        // With the effects applied, model and snapshot have to agree; a change the scheduler made
        // without a matching effect shows up here.
        EXPECT_EQ(snapshot.active, active_);
        EXPECT_EQ(snapshot.activeIsPresented, active_.has_value() && shown_);
        EXPECT_EQ(snapshot.isWithinWorkingHours, scheduler.schedule().isWorking(now, harness_->calendar));
        if (active_ && !shown_) {
            EXPECT_LT(now - sentAt_, ReminderScheduler::pendingTimeout) << "a pending showing outlived its time-out";
        }
        // The call has to deal with all that is due at now, so the next wake-up lies strictly
        // later; otherwise an owner's timer would fire again at once.
        if (const auto wake = scheduler.nextWakeup(now); wake && launched_) {
            EXPECT_GT(*wake, now) << "a wake-up already due was left behind";
        }
    }

    SeededRandomSource random_;
    Date now_;
    Date end_;
    std::unique_ptr<SchedulerHarness> harness_;
    std::optional<std::pair<Date, SchedulerEvent>> planned_;
    Date nextDisturbance_;

    // These mirror what the scheduler has been told, not what it reports, so its behaviour is
    // judged from outside.
    bool launched_ = false, asleep_ = false, locked_ = false, idle_ = false, holding_ = false;
    std::optional<Date> pausedUntil_;
    std::optional<ReminderOccurrence> active_;
    bool shown_ = false;
    Date sentAt_;
    std::optional<Date> lastShowing_;
    bool clockJumped_ = false;
    std::map<QUuid, ReminderKind> occurrenceKinds_;
    std::map<QUuid, ReminderAction> lastAction_;
    std::map<QUuid, int> resolutions_;
};

// The scheduler keeps the schedule's answers between boundaries; they must match the schedule's
// own at every moment, on clock-change days and across time-zone changes.
TEST(ReminderSchedulerSimulation, WorkingHoursAnswersMatchTheSchedule) {
    SeededRandomSource random(7);
    const auto uniform = [&random] { return random.nextDouble(); };
    const char* zones[] = {"Europe/Berlin", "America/New_York", "Australia/Lord_Howe", "UTC"};
    // With each kind disabled no reminder is due, so the sole wake-up left is the schedule's next
    // boundary and the two can be compared exactly.
    ReminderSettings none;
    for (auto kind : ReminderKinds::allCases) {
        auto s = none[kind];
        s.enabled = false;
        none.set(kind, s);
    }
    int boundariesHit = 0;
    for (int round = 0; round < 60; ++round) {
        std::vector<WorkDay> days;
        for (int i = 0; i < 7; ++i)
            days.push_back({uniform() < 0.8, int(uniform() * 48) * 30, int(uniform() * 48) * 30});
        SchedulerHarness h(none, WorkSchedule(days, 5, std::nullopt), zones[round % 4]);
        const WorkSchedule& schedule = h.scheduler.schedule();
        // Odd rounds start on 27 March and even ones on 23 October. Round 0 is Berlin in October,
        // two days before its clocks go back.
        Date t = h.at(2026, round % 2 ? 3 : 10, round % 2 ? 27 : 23, 0);
        h.handle(E::launched(), t);
        for (int step = 0; step < 150; ++step) {
            SCOPED_TRACE(::testing::Message() << "round " << round << " at " << t.isoString().toStdString());
            // Halfway through, the zone changes with no event sent, so the scheduler has to notice
            // the new calendar by itself before it reuses a kept answer.
            if (step == 75) h.calendar = calendarIn(zones[(round + 1) % 4]);
            EXPECT_EQ(h.scheduler.snapshot(t).isWithinWorkingHours, schedule.isWorking(t, h.calendar));
            const auto boundary = schedule.nextBoundary(t, h.calendar);
            ASSERT_EQ(h.scheduler.nextWakeup(t), boundary);
            // Step to just before, exactly at, or past the next boundary.
            const double r = uniform();
            // A fifth of the draws stop a millisecond short of the boundary and two fifths land on
            // it, the moments where a kept answer would go stale. The rest move up to 6 hours,
            // which may skip a boundary.
            if (boundary && r < 0.6) {
                t = r < 0.2 ? *boundary - 0.001 : *boundary;
                boundariesHit += t == *boundary;
            } else {
                t = t + uniform() * 6 * 3600.0;
            }
        }
    }
    // 60 rounds of 150 steps make 9000, of which about 3600 land on a boundary if one exists; 1000
    // leaves room for schedules without any.
    EXPECT_GT(boundariesHit, 1000);
}

TEST(ReminderSchedulerSimulation, ADayOfRandomEventsKeepsEveryRule) {
    const Calendar berlin = calendarIn("Europe/Berlin");
    // An ordinary Monday and the two Sundays on which the clocks change.
    const Date starts[] = {localTime(berlin, 2026, 6, 1), localTime(berlin, 2026, 3, 29),
                           localTime(berlin, 2026, 10, 25)};
    std::map<ReminderAction, int> actions;
    int presents = 0, zoneChanges = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        for (const Date start : starts) {
            SCOPED_TRACE(::testing::Message() << "seed " << seed << " from " << start.isoString().toStdString());
            DaySimulation day(seed, start);
            day.run();
            // Stopping at the first failing day leaves a trace with one seed and start to run
            // again, and keeps the totals below from being judged on a part.
            if (::testing::Test::HasFailure()) return;
            for (const auto& [action, count] : day.actions) actions[action] += count;
            presents += day.presents;
            zoneChanges += day.zoneChanges;
        }
    }
    // The days must have reached every path the checks guard.
    std::cout << "simulated " << presents << " presentations, " << zoneChanges << " zone changes\n";
    EXPECT_GT(presents, 1000);
    EXPECT_GT(zoneChanges, 10);
    // An action that was not recorded on any day reads as 0 from the map and fails.
    for (auto action : ReminderActions::allCases)
        EXPECT_GT(actions[action], 50) << toString(action).toStdString();
}

}  // namespace
