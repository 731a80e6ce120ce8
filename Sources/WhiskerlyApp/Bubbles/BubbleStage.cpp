/*
 * Decides which bubble is on screen and queues the rest. Each request carries a closure that
 * repeats it, so a waiting bubble passes through the arbiter again when its turn comes. Turns come
 * from closed() and release(), both after a delay.
 */
#include "Bubbles/BubbleStage.h"

#include "Bubbles/BubbleArbiter.h"

namespace whiskerly {

BubbleStage::BubbleStage(BubbleDelay delay) : delay_(std::move(delay)) {}

std::optional<BubbleKind> BubbleStage::currentKind() const {
    if (!current_) return std::nullopt;
    return current_->kind;
}

// The weak pointer expires with the stage, so a late timer does not run a step that uses `this`.
void BubbleStage::later(double seconds, std::function<void()> step) {
    if (!delay_) return;
    delay_(seconds, [guard = std::weak_ptr<int>(alive_), step = std::move(step)] {
        if (guard.lock()) step();
    });
}

void BubbleStage::request(BubbleKind kind, Owner owner, std::function<void()> show, std::function<void()> dismiss,
                          StillWanted stillWanted) {
    Waiting again{[this, kind, owner, show, dismiss, stillWanted] { request(kind, owner, show, dismiss, stillWanted); },
                  stillWanted};
    if (held_) {
        if (kind != BubbleKind::pet) waiting_.add(kind, owner, std::move(again));
        return;
    }
    const BubbleDecision decision = BubbleArbiter::decide(kind, currentKind());
    switch (decision) {
    case BubbleDecision::drop: return;
    case BubbleDecision::wait: waiting_.add(kind, owner, std::move(again)); return;
    case BubbleDecision::replaceCurrent: {
        // Cleared before the old dismiss runs, so a close reported from inside it changes nothing.
        Current old = std::move(*current_);
        current_.reset();
        if (old.dismiss) old.dismiss();
        // The replaced bubble returns to the queue only if its raw kind value is below the
        // newcomer's; pets and equal kinds are dropped.
        if (old.kind != BubbleKind::pet && rawValue(old.kind) < rawValue(kind))
            waiting_.add(old.kind, old.owner, std::move(old.requestAgain));
        break;
    }
    case BubbleDecision::show: break;
    }
    // Set only after show returns: a close reported from inside show changes nothing either.
    if (show) show();
    current_ = Current{kind, owner, std::move(dismiss), std::move(again)};
}

void BubbleStage::closed(Owner owner) {
    if (!current_ || current_->owner != owner) return;
    current_.reset();
    if (waiting_.isEmpty()) return;
    later(closeGap, [this] {
        // Another bubble may have been shown during the gap; its own close then starts the next
        // turn.
        if (!current_) startNext();
    });
}

void BubbleStage::release(double after) {
    held_ = false;
    later(after, [this] {
        if (!held_ && !current_) startNext();
    });
}

void BubbleStage::withdraw(Owner owner) { waiting_.remove(owner); }

void BubbleStage::startNext() {
    // Skips requests no longer wanted and repeats just one, since only one bubble can show.
    while (auto next = waiting_.next()) {
        if (next->stillWanted && !next->stillWanted()) continue;
        if (next->again) next->again();
        return;
    }
}

}  // namespace whiskerly
