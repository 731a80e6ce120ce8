/*
 * Delivers a daily wrap-up or a weekly recap, as a bubble or a notification, from a repeating
 * tick. A tick first checks that some delivery is possible and that the user is present, then
 * tries the recap and after it the daily line. The daily line is written asynchronously and held
 * in pending_ until delivered, so later ticks can offer it again without writing a new one. Both
 * kinds go through show and end in delivered, which stores the date that stops further offers for
 * that day or week.
 */
#include "Bubbles/WrapUpPresenter.h"

#include "Activity/ShareNudge.h"
#include "Bubbles/WrapUpPolicy.h"
#include "Dashboard/WeeklyProgress.h"
#include "Lines/LineVoiceName.h"
#include "Platform/Clock.h"
#include "Platform/InputIdleTime.h"
#include "Reminders/HistoryStore.h"
#include "Settings/SettingsStore.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <cmath>

namespace whiskerly {

WrapUpPresenter::WrapUpPresenter(SettingsStore& store, const HistoryStore& history, WriteLine lines,
                                 PresenterBubble bubble, std::function<QWidget*()> anchor,
                                 std::function<bool()> canShow, const Calendar& calendar,
                                 UserDefaults& standardDefaults, InputIdleTime& idleTime)
    : beforeShow([](std::function<void()> show) { show(); }),
      wallClock([] { return SystemClock().now(); }),
      makeTimer([] { return std::make_unique<QtCoordinatorTimer>(); }),
      voice([&store] { return lineVoice(store); }),
      store_(store),
      history_(history),
      lines_(std::move(lines)),
      bubble_(std::move(bubble)),
      anchor_(std::move(anchor)),
      canShow_(std::move(canShow)),
      calendar_(calendar),
      memory_(standardDefaults),
      idleTime_(idleTime) {}

WrapUpPresenter::~WrapUpPresenter() = default;

// The limit is exclusive: 299 seconds without input still counts as present, 300 does not.
// Infinite, NaN and negative readings count as present.
bool WrapUpPresenter::isPresent(std::optional<double> secondsSinceInput) {
    if (!secondsSinceInput || !std::isfinite(*secondsSinceInput) || *secondsSinceInput < 0) return true;
    return *secondsSinceInput < presentWithin;
}

void WrapUpPresenter::start() {
    // The timer, the history and the stores are main-thread only: another thread is a bug.
    const auto* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) qFatal("WrapUpPresenter::start must run on the main thread");
    if (timer_) return;
    timer_ = makeTimer();
    timer_->start(tickInterval, tickTolerance, true, [this, guard = std::weak_ptr<int>(alive_)] {
        if (guard.lock()) tick();
    });
    // The timer first fires after a full interval, so this call covers the time until then.
    tick();
}

// Computed afresh on each call, because the anchor, the cat's visibility and the permission can
// change between a tick and the moment its line is ready. Unset callbacks count as false.
WrapUpDelivery WrapUpPresenter::delivery() const {
    const bool canShowBubble = canShow_ && canShow_() && anchor_ && anchor_() != nullptr;
    return WrapUpDeliveries::choose(
        {canShowBubble, catHidden && catHidden(), notificationsAllowed && notificationsAllowed()});
}

void WrapUpPresenter::tick() {
    // Nothing to deliver to: no idle reading and no history read.
    if (delivery() == WrapUpDelivery::wait) return;
    const Date now = wallClock();
    // The idle reading arrives through a callback, so the guard is tested before anything is
    // touched. The tick goes on with the time at which it began.
    idleTime_.sample([this, guard = std::weak_ptr<int>(alive_), now](std::optional<double> seconds) {
        if (guard.lock() && isPresent(seconds)) tickWhilePresent(now);
    });
}

void WrapUpPresenter::tickWhilePresent(Date now) {
    // A recap that is still undelivered is found due again on the next tick and keeps the daily
    // line back until it is delivered or no longer due.
    if (auto recap = weeklyRecapIfDue(now)) {
        // The daily wrap-up waits for a later tick.
        show(*recap, Recorded::weeklyRecap);
        return;
    }
    const AppPreferences prefs = store_.preferences();
    if (!prefs.dailyWrapUpEnabled) return;
    const auto events = history_.recent(dayEventLimit);
    WrapUpCounts counts = WrapUpPolicy::counts(events, now, prefs.schedule, calendar_);
    // The focus count does not come from the history events, so it is filled in before isDue looks
    // at the counts.
    counts.focus = focusCompletedToday ? focusCompletedToday() : 0;
    if (WrapUpPolicy::isDue(now, prefs.schedule, prefs.wrapUpLastShownDay, counts, calendar_)) present(counts);
}

std::optional<QString> WrapUpPresenter::weeklyRecapIfDue(Date now) {
    const AppPreferences prefs = store_.preferences();
    if (!prefs.showFeelings) return std::nullopt;
    const auto isWorking = [&](Date moment) { return prefs.schedule.isWorking(moment, calendar_); };
    if (!WeeklyProgress::recapIsDue(now, memory_.recapLastShown(), isWorking, calendar_)) return std::nullopt;

    // Calendar days rather than fixed seconds: seen from Wednesday the 15th, these are Wednesday
    // the 8th and Wednesday the 1st, each standing for its week.
    const Date lastWeek = calendar_.addingDays(-7, now);
    const Date weekBefore = calendar_.addingDays(-14, now);
    const auto events = history_.recent(recapEventLimit);
    const WeekStats last = WeeklyProgress::stats(lastWeek, events, {}, calendar_);
    const WeekStats before = WeeklyProgress::stats(weekBefore, events, {}, calendar_);
    const int best = WeeklyProgress::bestTaken(lastWeek, events, calendar_);
    // The week number stays the same on every tick of a week, so a recap offered again asks for
    // the same variant.
    const int variant = calendar_.localDay(now).weekNumber();
    auto line = WeeklyProgress::recap(last, before, best, variant);
    // A week with nothing to recap is done with at its first check.
    if (!line) memory_.setRecapLastShown(now);
    return line;
}

void WrapUpPresenter::show(const QString& line, Recorded what) {
    // The voice is applied at each showing, while pending_ keeps the plain line. A retry therefore
    // follows the current voice and never applies it twice.
    const QString voiced = voice ? voice().apply(line) : line;
    // Asked again because writing the line takes time. If nothing can be delivered now, nothing is
    // recorded and a later tick can retry.
    const WrapUpDelivery how = delivery();
    if (how == WrapUpDelivery::wait) return;
    const Date now = wallClock();
    if (how == WrapUpDelivery::notification) {
        if (notify) notify(voiced);
        // A notification has no on-screen callback, so it counts as delivered as soon as it is
        // posted.
        delivered(what, voiced, now);
        return;
    }
    QPointer<QWidget> window = anchor_ ? anchor_() : nullptr;
    if (!window) return;
    bool share = false;
    // The share link is offered with the daily line only, never with a recap.
    if (what == Recorded::dailyWrapUp) {
        const AppPreferences prefs = store_.preferences();
        share = ShareNudge::offers(now, prefs.schedule, calendar_, memory_.shareLastOffered(),
                                   {weekIsGood && weekIsGood(), prefs.showFeelings});
    }
    beforeShow([this, guard = std::weak_ptr<int>(alive_), voiced, window, share, what, now] {
        if (!guard.lock()) return;
        SpeechBubbleRequest request;
        request.text = voiced;
        request.buttonTitle = QStringLiteral("Thanks");
        request.onButton = [this, guard] {
            if (guard.lock()) bubble_.close();
        };
        request.duration = bubbleDuration;
        request.above = window;
        if (share)
            request.link = SpeechBubbleRequest::Link{QStringLiteral("Share your week"), [this, guard] {
                                                         if (guard.lock() && shareWeek) shareWeek();
                                                     }};
        // Delivered only once on screen: a request that waits may be withdrawn (the screen
        // locks, the cat hides) and then a later tick offers it again.
        request.onShown = [this, guard, voiced, share, what] {
            if (!guard.lock()) return;
            // The bubble may have waited in a queue, so the time is read when it appears. One
            // asked for at 18:00 and shown at 18:20 is recorded at 18:20.
            const Date at = wallClock();
            if (share) memory_.setShareLastOffered(at);
            delivered(what, voiced, at);
        };
        // Those later offers may leave a copy waiting behind one that got out first; a copy
        // that outlived its day or week would speak for the wrong one.
        request.stillWanted = [this, guard, what, now] { return guard.lock() && !isDone(what, now); };
        bubble_.request(std::move(request));
    });
}

void WrapUpPresenter::delivered(Recorded what, const QString& voiced, Date at) {
    // Cleared here and not when the request is made, since a request that never reaches the screen
    // must leave the line for a retry.
    pending_.reset();
    switch (what) {
    case Recorded::weeklyRecap:
        memory_.setRecapLastShown(at);
        memory_.setRecapLastLine(voiced);
        return;
    case Recorded::dailyWrapUp:
        store_.update([&](AppPreferences& prefs) {
            prefs.wrapUpLastShownDay = at;
            prefs.wrapUpLastLine = voiced;
        });
        return;
    }
}

// A request made on Monday evening is done once Tuesday begins, even if nothing was shown. One
// made and delivered on Monday makes every waiting copy from that day done too.
bool WrapUpPresenter::isDone(Recorded what, Date askedAt) const {
    const Date now = wallClock();
    switch (what) {
    case Recorded::weeklyRecap: {
        const std::optional<Date> last = memory_.recapLastShown();
        return !calendar_.isSameWeek(askedAt, now) || (last && calendar_.isSameWeek(*last, now));
    }
    case Recorded::dailyWrapUp: {
        const std::optional<Date> last = store_.preferences().wrapUpLastShownDay;
        return !calendar_.isSameDay(askedAt, now) || (last && calendar_.isSameDay(*last, now));
    }
    }
    return true;
}

void WrapUpPresenter::present(const WrapUpCounts& counts) {
    if (isGenerating_) return;
    const Date now = wallClock();
    // A held line is reused only for the same counts on the same day. One more break taken, or a
    // new date, means the old text no longer fits and a new line is requested.
    if (pending_ && pending_->counts == counts && calendar_.isSameDay(pending_->day, now)) {
        // Copied because show can reach delivered directly on the notification path, and that
        // resets pending_ while the reference passed to show is still alive.
        const QString line = pending_->line;
        show(line, Recorded::dailyWrapUp);
        return;
    }
    pending_.reset();
    if (!lines_) return;
    // Set before the call and cleared in lineArrived, so ticks in between do not request a second
    // line.
    isGenerating_ = true;
    lines_(counts, [this, guard = std::weak_ptr<int>(alive_), counts](const QString& line) {
        if (guard.lock()) lineArrived(line, counts);
    });
}

void WrapUpPresenter::lineArrived(const QString& line, const WrapUpCounts& counts) {
    isGenerating_ = false;
    // Kept until delivered, so that a bubble lost while it waited comes back with the same line.
    pending_ = Pending{line, counts, wallClock()};
    // Must follow the assignment to pending_: a notification is delivered within this call and
    // clears it. In the reverse order a delivered line would stay pending.
    show(line, Recorded::dailyWrapUp);
}

}  // namespace whiskerly
