/*
 * Runs presentations at once, or collects them while the menu is open and replays the batch
 * through the delay.
 */
#include "Bubbles/BubbleGate.h"

namespace whiskerly {

BubbleGate::BubbleGate(BubbleDelay delay) : delay_(std::move(delay)) {}

bool BubbleGate::hold(std::function<void()> presentation) {
    if (!menuOpen_) {
        if (presentation) presentation();
        return false;
    }
    waiting_.push_back(std::move(presentation));
    return true;
}

void BubbleGate::menuClosed() {
    menuOpen_ = false;
    // Moved out so the delayed step owns its batch; the weak guard drops it if the gate is gone.
    std::vector<std::function<void()>> taken = std::move(waiting_);
    waiting_.clear();
    if (taken.empty() || !delay_) return;
    delay_(replayDelay, [guard = std::weak_ptr<int>(alive_), taken = std::move(taken)] {
        if (!guard.lock()) return;
        for (const auto& presentation : taken)
            if (presentation) presentation();
    });
}

}  // namespace whiskerly
