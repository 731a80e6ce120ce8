/*
 * Runs a repeating check that picks one upcoming break and offers it in a bubble with a link to
 * take it at once. Each check reads the scheduler snapshot, the preferences and the clock, lets
 * the picker choose a kind and asks the gate whether to offer it now. An accepted offer passes
 * through beforeShow into a bubble request. The offer is tied to its due time, which is compared
 * with a fresh snapshot when a queued request comes up and again when the link is clicked.
 */
#include "Bubbles/SuggestionBubblePresenter.h"

#include "Platform/Clock.h"
#include "Reminders/ReminderKind.h"
#include "Settings/SettingsStore.h"
#include "Today/SuggestionPicker.h"

#include <QPointer>

namespace whiskerly {

SuggestionBubblePresenter::SuggestionBubblePresenter(std::function<SchedulerSnapshot()> snapshot,
                                                     const SettingsStore& store, PresenterBubble bubble,
                                                     std::function<QString(ReminderKind)> line,
                                                     std::function<QWidget*()> anchor, std::function<bool()> canShow,
                                                     std::function<void(ReminderKind)> doNow, SuggestionBubbleGate gate)
    : beforeShow([](std::function<void()> show) { show(); }),
      wallClock([] { return SystemClock().now(); }),
      makeTimer([] { return std::make_unique<QtCoordinatorTimer>(); }),
      snapshot_(std::move(snapshot)),
      store_(store),
      bubble_(std::move(bubble)),
      line_(std::move(line)),
      anchor_(std::move(anchor)),
      canShow_(std::move(canShow)),
      doNow_(std::move(doNow)),
      gate_(std::move(gate)) {}

SuggestionBubblePresenter::~SuggestionBubblePresenter() = default;

void SuggestionBubblePresenter::start() {
    if (timer_) return;
    timer_ = makeTimer();
    // The closure holds only a weak pointer to alive_. That member is declared last and so
    // destroyed first, which makes the guard fail before any other member goes.
    timer_->start(checkInterval, checkTolerance, true, [this, guard = std::weak_ptr<int>(alive_)] {
        if (guard.lock()) check();
    });
}

void SuggestionBubblePresenter::check() {
    const SchedulerSnapshot snapshot = currentSnapshot();
    const AppPreferences prefs = store_.preferences();
    const Date now = wallClock();

    // Every check that finds the cat occupied counts, whatever follows.
    bool blocked = !(canShow_ && canShow_()) || snapshot.active.has_value();
    if (blocked) gate_.noteOtherBubble(now);

    // Minutes become seconds for the picker: a 45 minute interval is passed as 2700.
    std::map<ReminderKind, double> intervals;
    for (ReminderKind kind : ReminderKinds::allCases) intervals[kind] = double(prefs.reminders[kind].intervalMinutes) * 60;

    const auto kind = SuggestionPicker::pick(snapshot.dueTimes, snapshot.pausedUntil.has_value(),
                                             snapshot.isWithinWorkingHours, now, intervals);
    if (!kind) return;
    const auto due = snapshot.dueTimes.find(*kind);
    if (due == snapshot.dueTimes.end()) return;

    // This comes after noteOtherBubble, so a bubble found here blocks the offer without being
    // noted in the gate.
    blocked = blocked || bubble_.onScreen();

    // Earliest due time among enabled reminders, which may belong to another kind than the one
    // offered. It stays empty if none is enabled.
    std::optional<Date> soonestDue;
    for (const auto& [dueKind, at] : snapshot.dueTimes)
        if (prefs.reminders[dueKind].enabled && (!soonestDue || at < *soonestDue)) soonestDue = at;

    // The gate is asked even when blocked is true, so it also sees the offers that could not be
    // made.
    if (!gate_.offer(*kind, due->second, blocked, now, soonestDue)) return;
    // beforeShow may run its closure later. If the window is destroyed meanwhile, the QPointer
    // turns null instead of dangling.
    QPointer<QWidget> window = anchor_ ? anchor_() : nullptr;
    if (!window) return;  // the offer stays counted as made
    const ReminderKind offered = *kind;
    const Date offeredDue = due->second;
    beforeShow([this, guard = std::weak_ptr<int>(alive_), offered, offeredDue, window] {
        if (guard.lock()) show(offered, offeredDue, window);
    });
}

SchedulerSnapshot SuggestionBubblePresenter::currentSnapshot() const {
    return snapshot_ ? snapshot_() : SchedulerSnapshot{};
}

bool SuggestionBubblePresenter::isStillDue(ReminderKind kind, Date due) const {
    const SchedulerSnapshot snapshot = currentSnapshot();
    const auto now = snapshot.dueTimes.find(kind);
    // Exact equality is intended: a break offered for 10:00 and moved to 10:10 no longer matches,
    // though its kind is still scheduled.
    return now != snapshot.dueTimes.end() && now->second == due;
}

bool SuggestionBubblePresenter::stillWanted(ReminderKind kind, Date due) const {
    return canShow_ && canShow_() && isStillDue(kind, due);
}

void SuggestionBubblePresenter::show(ReminderKind kind, Date due, QWidget* above) {
    SpeechBubbleRequest request;
    request.text = line_ ? line_(kind) : QString();
    request.duration = bubbleDuration;
    request.above = above;
    request.secondaryTitle = QStringLiteral("Not now");
    request.label = QStringLiteral("Today's suggestion");
    // One offer logs at most one break, and none once that break has moved on (done, snoozed
    // or rescheduled some other way): a stale or repeated click does nothing.
    auto taken = std::make_shared<bool>(false);
    request.link = SpeechBubbleRequest::Link{
        SuggestionPicker::buttonTitle(kind), [this, guard = std::weak_ptr<int>(alive_), kind, due, taken] {
            // The shared flag is common to all copies of this closure, and it is set before doNow_
            // so that a click arriving during that call is ignored.
            if (!guard.lock() || *taken || !isStillDue(kind, due)) return;
            *taken = true;
            if (doNow_) doNow_(kind);
        }};
    request.stillWanted = [this, guard = std::weak_ptr<int>(alive_), kind, due] {
        return guard.lock() && stillWanted(kind, due);
    };
    bubble_.request(std::move(request));
}

}  // namespace whiskerly
