#pragma once

#include "Platform/InputActivity.h"
#include "Platform/InputIdleTime.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace whiskerly::testing {

// Counts a test sets by hand; clicks it emits by hand.
class FakeInputActivity final : public InputActivity {
public:
    InputCounts value;
    bool available = true;
    int starts = 0;
    int reads = 0;

    void start() override { ++starts; }
    void stop() override {}
    bool isAvailable() const override { return available; }
    InputCounts counts() override {
        ++reads;
        return value;
    }
    void click(QPoint at) { Q_EMIT clickedElsewhere(at); }
};

// Keeps every sample's callback until the test answers it, as a D-Bus source would.
class PendingInputIdleTime final : public InputIdleTime {
public:
    std::deque<std::function<void(std::optional<double>)>> waiting;

    void sample(std::function<void(std::optional<double>)> done) override { waiting.push_back(std::move(done)); }
    // Answers the oldest sample; false when none waits.
    bool answer(std::optional<double> seconds) {
        if (waiting.empty()) return false;
        auto done = std::move(waiting.front());
        waiting.pop_front();
        done(seconds);
        return true;
    }
};

}  // namespace whiskerly::testing
