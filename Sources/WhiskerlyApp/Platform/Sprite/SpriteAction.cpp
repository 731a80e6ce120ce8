/*
 * Describes sprite animations as shared action trees and plays them on a node tick by tick. A
 * SpriteAction holds only the recipe; a SpriteActionRun holds the progress of one playing and
 * makes a run for each child as its turn comes. advance() answers nothing while the action goes
 * on, and the unused seconds once it ends, so the next action starts without losing time.
 * secondsToChange() estimates how long ticks can be skipped, and rehearsal() copies a run to play
 * ahead without its blocks.
 */
#include "Platform/Sprite/SpriteAction.h"

#include "Platform/Sprite/SpriteNode.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace whiskerly {


SpriteActionPtr SpriteAction::animate(std::vector<SpriteTexture> textures, double timePerFrame, bool restore) {
    auto action = std::shared_ptr<SpriteAction>(new SpriteAction);
    action->kind_ = Kind::textures;
    action->textures_ = std::move(textures);
    // With 0 seconds a frame, advance() goes straight to the last texture and finishes in the same
    // tick.
    action->seconds_ = timePerFrame > 0 && std::isfinite(timePerFrame) ? timePerFrame : 0;
    action->restore_ = restore;
    return action;
}

SpriteActionPtr SpriteAction::wait(double seconds) {
    auto action = std::shared_ptr<SpriteAction>(new SpriteAction);
    action->kind_ = Kind::wait;
    // Written so that NaN fails the test too and counts as 0.
    action->seconds_ = seconds > 0 ? seconds : 0;
    return action;
}

SpriteActionPtr SpriteAction::perform(std::function<void()> block, const QObject* owner) {
    auto action = std::shared_ptr<SpriteAction>(new SpriteAction);
    action->kind_ = Kind::block;
    action->block_ = std::move(block);
    // Kept apart from owner_ so that a block made without an owner still runs, while one whose
    // owner_ has become null is skipped.
    action->hasOwner_ = owner != nullptr;
    action->owner_ = owner;
    return action;
}

SpriteActionPtr SpriteAction::sequence(std::vector<SpriteActionPtr> actions) {
    auto action = std::shared_ptr<SpriteAction>(new SpriteAction);
    action->kind_ = Kind::sequence;
    // duration() and advanceChildren() use the children without a null test, so nulls must go
    // here.
    std::erase(actions, nullptr);
    action->children_ = std::move(actions);
    return action;
}

SpriteActionPtr SpriteAction::repeat(SpriteActionPtr child, int count) {
    auto action = std::shared_ptr<SpriteAction>(new SpriteAction);
    action->kind_ = Kind::repeat;
    if (child) action->children_.push_back(std::move(child));
    // A negative count repeats without end; 0 finishes at once without running the child.
    action->count_ = count;
    return action;
}

SpriteActionPtr SpriteAction::scaleTo(std::optional<double> x, std::optional<double> y, double seconds,
                                      SpriteTiming timing) {
    auto action = std::shared_ptr<SpriteAction>(new SpriteAction);
    action->kind_ = Kind::scale;
    // An axis without a value keeps the node's own scale throughout.
    action->x_ = x;
    action->y_ = y;
    action->seconds_ = seconds > 0 ? seconds : 0;
    action->timing_ = timing;
    return action;
}

SpriteActionPtr SpriteAction::fadeAlphaTo(double alpha, double seconds, SpriteTiming timing) {
    auto action = std::shared_ptr<SpriteAction>(new SpriteAction);
    action->kind_ = Kind::fade;
    action->alpha_ = alpha;
    action->seconds_ = seconds > 0 ? seconds : 0;
    action->timing_ = timing;
    return action;
}

double SpriteAction::duration() const {
    switch (kind_) {
    case Kind::textures: return seconds_ * double(textures_.size());
    case Kind::wait:
    case Kind::scale:
    case Kind::fade: return seconds_;
    case Kind::block: return 0;
    case Kind::sequence: {
        double total = 0;
        for (const auto& child : children_) total += child->duration();
        return total;
    }
    case Kind::repeat:
        if (children_.empty() || count_ == 0) return 0;
        // Infinite even when the child takes no time. A counted repeat multiplies: three passes of
        // a 0.4 s child take 1.2 s.
        if (count_ < 0) return std::numeric_limits<double>::infinity();
        return children_.front()->duration() * count_;
    }
    return 0;
}

double SpriteAction::eased(double t, SpriteTiming timing) {
    // A late tick can pass the end, and the clamp makes it land exactly on the target. At t = 0.25
    // easeIn gives 0.0625, easeOut 0.4375 and easeInEaseOut 0.15625.
    t = std::clamp(t, 0.0, 1.0);
    switch (timing) {
    case SpriteTiming::linear: return t;
    case SpriteTiming::easeIn: return t * t;
    case SpriteTiming::easeOut: return t * (2 - t);
    case SpriteTiming::easeInEaseOut: return t * t * (3 - 2 * t);
    }
    return t;
}

SpriteActionRun::SpriteActionRun(SpriteActionPtr action) : action_(std::move(action)) {}
SpriteActionRun::~SpriteActionRun() = default;

void SpriteActionRun::begin(SpriteNode& node) {
    // Read at the first advance(), not when the run is made, so an action late in a sequence
    // starts from what the earlier ones left on the node.
    startX_ = node.xScale;
    startY_ = node.yScale;
    startAlpha_ = node.alpha;
    restoreTexture_ = node.texture;
}

std::optional<double> SpriteActionRun::advance(SpriteNode& node, double seconds, const bool& alive) {
    // Negative and NaN times count as 0, so progress never runs backwards.
    if (!(seconds >= 0)) seconds = 0;
    if (!started_) {
        begin(node);
        started_ = true;
    }
    const SpriteAction& a = *action_;
    using Kind = SpriteAction::Kind;
    switch (a.kind_) {
    case Kind::textures: {
        elapsed_ += seconds;
        const auto count = a.textures_.size();
        if (count == 0) return elapsed_;
        // With four frames of 0.1 s, 0.25 s elapsed shows frame 2. A tick that reaches 0.45 s
        // shows frame 3, ends the action at 0.4 s and passes on 0.05 s.
        const double total = a.seconds_ * double(count);
        // The frame follows the time passed, so a late tick skips frames rather than slowing them.
        const auto frame = a.seconds_ > 0 ? std::min<std::size_t>(count - 1, std::size_t(elapsed_ / a.seconds_)) : count - 1;
        // Most ticks land on the frame already shown; spare the shared count's atomics.
        if (node.texture != a.textures_[frame]) node.texture = a.textures_[frame];
        if (elapsed_ < total) return std::nullopt;
        if (a.restore_) node.texture = restoreTexture_;
        return elapsed_ - total;
    }
    case Kind::wait:
        elapsed_ += seconds;
        if (elapsed_ < a.seconds_) return std::nullopt;
        return elapsed_ - a.seconds_;
    case Kind::block:
        // In a rehearsal the block is not run: the flag reports that one was reached, and the run
        // stays there unfinished.
        if (blocked_) {
            *blocked_ = true;
            return std::nullopt;
        }
        if ((!a.hasOwner_ || a.owner_) && a.block_) a.block_();
        // A block takes no time, so the whole tick goes on to what follows.
        return seconds;
    case Kind::scale:
    case Kind::fade: {
        elapsed_ += seconds;
        // An action without length jumps to its target in its first tick.
        const double fraction = a.seconds_ > 0 ? elapsed_ / a.seconds_ : 1.0;
        const double e = SpriteAction::eased(fraction, a.timing_);
        if (a.kind_ == Kind::scale) {
            if (a.x_) node.xScale = startX_ + (*a.x_ - startX_) * e;
            if (a.y_) node.yScale = startY_ + (*a.y_ - startY_) * e;
        } else {
            node.alpha = startAlpha_ + (a.alpha_ - startAlpha_) * e;
        }
        if (elapsed_ < a.seconds_) return std::nullopt;
        return elapsed_ - a.seconds_;
    }
    case Kind::sequence:
    case Kind::repeat: return advanceChildren(node, seconds, alive);
    }
    return seconds;
}

// Estimates the seconds until a tick may show something new, at most `horizon`. 0 means that no
// tick can be skipped. `step` is the spacing of the ticks tried and `pixels` turns a scale factor
// into a size in pixels.
double SpriteActionRun::secondsToChange(double step, double horizon, double pixels) const {
    // Not begun yet: its first tick sets the node up.
    if (!started_) return 0;
    const SpriteAction& a = *action_;
    using Kind = SpriteAction::Kind;
    switch (a.kind_) {
    case Kind::textures: {
        const auto count = a.textures_.size();
        if (count == 0 || !(a.seconds_ > 0)) return 0;
        const double total = a.seconds_ * double(count);
        // With frames of 0.1 s and 0.25 s elapsed, the next frame is due at 0.3 s, so the answer
        // is 0.05.
        const double frame = std::floor(elapsed_ / a.seconds_);
        // The next frame, or the end, where a restore or the next action of a sequence follows.
        const double next = frame + 1 < double(count) ? (frame + 1) * a.seconds_ : total;
        return std::clamp(next - elapsed_, 0.0, horizon);
    }
    case Kind::wait: return std::clamp(a.seconds_ - elapsed_, 0.0, horizon);
    case Kind::block: return 0;
    case Kind::scale: {
        const double left = a.seconds_ - elapsed_;
        if (!(pixels > 0) || !(step > 0) || !(left > 0)) return 0;
        // Snapped to whole pixels, a slow scale shows a new size only now and then: find the
        // first tick on which either axis lands on another pixel.
        const auto shown = [&](double at) {
            const double e = SpriteAction::eased(at / a.seconds_, a.timing_);
            const double x = a.x_ ? startX_ + (*a.x_ - startX_) * e : 0;
            const double y = a.y_ ? startY_ + (*a.y_ - startY_) * e : 0;
            return std::make_pair(std::round(x * pixels), std::round(y * pixels));
        };
        // A linear scale from 1 to 1.02 over 1 s at 100 pixels starts at 100. Steps of 0.1 s give
        // 100.2, 100.4 and 100.6; the third rounds to 101, so the answer is 0.3 if the horizon
        // allows it.
        const auto now = shown(elapsed_);
        const double until = std::min(left, horizon);
        for (double ahead = step; ahead < until; ahead += step)
            if (shown(elapsed_ + ahead) != now) return ahead;
        return until;
    }
    // Alpha is not snapped to steps as the scale is, so each tick may show a change.
    case Kind::fade: return 0;
    case Kind::sequence:
    case Kind::repeat:
        // Between passes of a repeat that takes no time the child is not kept.
        return child_ ? child_->secondsToChange(step, horizon, pixels) : 0;
    }
    return 0;
}

// Copies the progress down through the current child, while the action itself is shared and this
// run stays as it is. `blocked` must outlive the copy; if it is null, the copy runs its blocks for
// real.
std::unique_ptr<SpriteActionRun> SpriteActionRun::rehearsal(bool* blocked) const {
    auto copy = std::make_unique<SpriteActionRun>(action_);
    copy->started_ = started_;
    copy->elapsed_ = elapsed_;
    copy->startX_ = startX_;
    copy->startY_ = startY_;
    copy->startAlpha_ = startAlpha_;
    copy->restoreTexture_ = restoreTexture_;
    copy->index_ = index_;
    copy->passes_ = passes_;
    copy->blocked_ = blocked;
    if (child_) copy->child_ = child_->rehearsal(blocked);
    return copy;
}

std::optional<double> SpriteActionRun::advanceChildren(SpriteNode& node, double seconds, const bool& alive) {
    const SpriteAction& a = *action_;
    if (a.kind_ == SpriteAction::Kind::sequence) {
        // One tick can cross several children. For waits of 0.1 s and 0.2 s, a tick of 0.15 s ends
        // the first and puts the remaining 0.05 s into the second.
        while (index_ < a.children_.size()) {
            if (!child_) {
                child_ = std::make_unique<SpriteActionRun>(a.children_[index_]);
                child_->blocked_ = blocked_;
            }
            const auto left = child_->advance(node, seconds, alive);
            // `alive` is tested before any member is touched again, because the child may have run
            // a block that ended this run.
            if (!alive || !left) return std::nullopt;
            seconds = *left;
            child_.reset();
            ++index_;
        }
        return seconds;
    }
    if (a.children_.empty()) return seconds;
    const SpriteActionPtr& child = a.children_.front();
    // For a child of 0.1 s, a tick of 0.25 s completes two passes and goes 0.05 s into the third.
    // Each pass gets a new run, so it reads its start values from the node again.
    while (a.count_ < 0 || passes_ < a.count_) {
        if (!child_) {
            child_ = std::make_unique<SpriteActionRun>(child);
            child_->blocked_ = blocked_;
        }
        const auto left = child_->advance(node, seconds, alive);
        if (!alive || !left) return std::nullopt;
        child_.reset();
        ++passes_;
        // A pass that takes no time runs once per frame, not without end.
        if (a.count_ < 0 && !(child->duration() > 0)) return std::nullopt;
        seconds = *left;
    }
    return seconds;
}

}  // namespace whiskerly
