#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace whiskerly {

// Collapses a burst of calls into the last one, run a fixed delay after it.
// Pending work is held weakly by nothing: releasing the debouncer does not cancel it.
template <typename Token>
class Debouncer {
public:
    using Work = std::function<void()>;
    using Schedule = std::function<Token(Work)>;
    using Cancel = std::function<void(const Token&)>;

    Debouncer(Schedule schedule, Cancel cancel)
        : state_(std::make_shared<State>(State{std::move(schedule), std::move(cancel), std::nullopt})) {}

    void call(Work work) {
        if (state_->pending) {
            state_->cancel(*state_->pending);
            state_->pending.reset();
        }
        std::weak_ptr<State> weak = state_;
        state_->pending = state_->schedule([weak, work = std::move(work)] {
            if (auto state = weak.lock()) state->pending.reset();
            work();
        });
    }

    bool hasPending() const { return state_->pending.has_value(); }

private:
    struct State {
        Schedule schedule;
        Cancel cancel;
        std::optional<Token> pending;
    };
    std::shared_ptr<State> state_;
};

// Work submitted to the main event loop; cancelling it keeps it from running.
struct MainQueueWorkItem {
    std::shared_ptr<bool> cancelled = std::make_shared<bool>(false);
    bool operator==(const MainQueueWorkItem&) const = default;
};

// A debouncer that runs its work on the main thread `delaySeconds` after the last call.
// Main thread only.
Debouncer<MainQueueWorkItem> makeMainQueueDebouncer(double delaySeconds);

}  // namespace whiskerly
