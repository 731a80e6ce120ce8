/*
 * Replaces real waiting with a virtual clock: the function from delay() files each step under its
 * due time, and advance() runs what falls due. That function captures this, so the object must
 * outlive it.
 */
#pragma once

#include "Bubbles/BubbleDelay.h"

#include <algorithm>
#include <vector>

namespace whiskerly::testing {

// Keeps delayed steps on a virtual clock; advance() runs those that have come due, in order.
class FakeBubbleDelay {
public:
    BubbleDelay delay() {
        return [this](double seconds, std::function<void()> step) {
            steps_.push_back({now_ + seconds, order_++, std::move(step)});
        };
    }

    void advance(double seconds) {
        const double until = now_ + seconds;
        for (;;) {
            auto due = std::min_element(steps_.begin(), steps_.end(), [](const Step& a, const Step& b) {
                return a.at != b.at ? a.at < b.at : a.order < b.order;
            });
            // The tolerance absorbs rounding: a step filed at 0.1 for 0.2 later is due a hair past
            // 0.3, yet advancing to 0.3 runs it.
            if (due == steps_.end() || due->at > until + 1e-9) break;
            // Taken out before it runs, since run() may file further steps and reallocate the
            // vector.
            Step step = std::move(*due);
            steps_.erase(due);
            now_ = std::max(now_, step.at);
            step.run();
        }
        now_ = until;
    }

    size_t pending() const { return steps_.size(); }
    double now() const { return now_; }

private:
    struct Step {
        double at;
        int order;
        std::function<void()> run;
    };
    std::vector<Step> steps_;
    double now_ = 0;
    int order_ = 0;
};

}  // namespace whiskerly::testing
