/*
 * Replaces real time in tests: the clock stands still until it is advanced, and due timers fire
 * inside that call. Timers enter themselves in the timeline's list and leave it when destroyed, so
 * the timeline must outlive them and stay at one address.
 */
#pragma once

#include "Platform/Clock.h"
#include "Platform/CoordinatorTimer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace whiskerly::testing {

// A clock and the timers on it: `advanceTo` moves time forward and fires every timer that falls
// due on the way, in the order of their deadlines, with the clock at each deadline.
class FakeTimeline {
public:
    explicit FakeTimeline(Date start = Date(800000000)) : clock(start), start_(start) {}

    FixedClock clock;

    std::function<std::unique_ptr<CoordinatorTimer>()> factory() {
        return [this] { return std::make_unique<Timer>(*this); };
    }
    // Seconds since the start.
    double elapsed() const { return clock.now() - start_; }
    void advanceTo(double secondsFromStart) {
        const Date until = start_ + secondsFromStart;
        // Searches afresh after every firing, because an action may start, stop or destroy timers.
        // With a repeating timer of 2 seconds and a single one at 3, advancing from 0 to 4 fires
        // at 2, 3 and 4.
        for (;;) {
            Timer* next = nullptr;
            // Of equal deadlines the timer created first wins, as only an earlier one replaces it.
            for (Timer* timer : timers_)
                if (timer->active && timer->deadline <= until + 1e-9 && (!next || timer->deadline < next->deadline))
                    next = timer;
            if (!next) break;
            // If the clock was set past a deadline by hand, the timer fires at the present time;
            // the clock never runs back.
            clock.set(std::max(clock.now(), next->deadline));
            next->fire();
        }
        clock.set(std::max(clock.now(), until));
    }
    void advanceBy(double seconds) { advanceTo(elapsed() + seconds); }
    int activeCount() const {
        return int(std::count_if(timers_.begin(), timers_.end(), [](Timer* t) { return t->active; }));
    }

private:
    struct Timer final : CoordinatorTimer {
        explicit Timer(FakeTimeline& line) : line(line) { line.timers_.push_back(this); }
        ~Timer() override { std::erase(line.timers_, this); }
        void start(double interval, double, bool repeating, std::function<void()> fire) override {
            // A negative interval counts as zero: due now, but fired only by the next advance.
            this->interval = std::max(0.0, interval);
            repeats = repeating;
            action = std::move(fire);
            deadline = line.clock.now() + this->interval;
            active = true;
        }
        void stop() override { active = false; }
        bool isActive() const override { return active; }
        void fire() {
            // Settled before the action runs, so the action can start a single timer again. A
            // repeating one counts on from its deadline, and the minimum step lets the loop in
            // advanceTo end even with an interval of zero.
            if (repeats)
                deadline += std::max(interval, 1e-6);
            else
                active = false;
            // Runs a copy, since the action may restart or destroy this timer and with it the
            // stored function.
            auto run = action;
            run();
        }
        FakeTimeline& line;
        double interval = 0;
        bool repeats = false;
        bool active = false;
        Date deadline;
        std::function<void()> action;
    };

    std::vector<Timer*> timers_;
    Date start_;
};

}  // namespace whiskerly::testing
