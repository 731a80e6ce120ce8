#include "Platform/Sprite/SpriteNode.h"

#include "Platform/Sprite/SpriteScene.h"

#include <algorithm>
#include <array>

namespace whiskerly {

SpriteNode::~SpriteNode() {
    for (auto& child : children_) child->parent_ = nullptr;
}

void SpriteNode::addChild(std::shared_ptr<SpriteNode> child) {
    if (!child || child.get() == this) return;
    child->removeFromParent();
    child->parent_ = this;
    children_.push_back(std::move(child));
}

void SpriteNode::removeFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    // Keep this node alive until the parent lets go of it.
    std::shared_ptr<SpriteNode> self;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == this) {
            self = *it;
            siblings.erase(it);
            break;
        }
    }
    parent_ = nullptr;
}

void SpriteNode::run(SpriteActionPtr action, const QString& key) {
    if (!action) return;
    if (!key.isEmpty()) removeAction(key);
    auto entry = std::make_shared<Entry>();
    entry->key = key;
    entry->run = std::make_unique<SpriteActionRun>(std::move(action));
    actions_.push_back(std::move(entry));
    // A view that sleeps until its actions next change something must hear of new ones.
    setNeedsUpdate();
}

void SpriteNode::removeAction(const QString& key) {
    std::erase_if(actions_, [&](const std::shared_ptr<Entry>& entry) {
        if (entry->key != key) return false;
        entry->alive = false;
        return true;
    });
}

void SpriteNode::removeAllActions() {
    for (auto& entry : actions_) entry->alive = false;
    actions_.clear();
}

bool SpriteNode::hasAction(const QString& key) const {
    return std::any_of(actions_.begin(), actions_.end(), [&](const auto& entry) { return entry->key == key; });
}

namespace {

// Calls `f` on each element the list held when the call began, though `f` may change the list.
// This runs for every node on every frame: a few elements are copied on the stack, not the heap.
template <typename T, typename F>
void forEachOfSnapshot(const std::vector<std::shared_ptr<T>>& list, F&& f) {
    constexpr std::size_t kOnStack = 8;
    if (list.size() > kOnStack) {
        const auto copy = list;
        for (const auto& element : copy) f(element);
        return;
    }
    std::array<std::shared_ptr<T>, kOnStack> copy;
    const std::size_t count = list.size();
    std::copy(list.begin(), list.end(), copy.begin());
    for (std::size_t i = 0; i < count; ++i) f(copy[i]);
}

}  // namespace

void SpriteNode::advanceActions(double seconds) { advance(seconds, false); }

void SpriteNode::catchUpActions(double seconds) { advance(seconds, true); }

void SpriteNode::advance(double seconds, bool begunOnly) {
    // Speeds multiply down the tree, so a frozen node freezes everything below it.
    if (!(speed > 0)) return;
    const double own = seconds * speed;
    // Blocks may add or drop actions while this runs: walk a snapshot, skip the dropped ones.
    forEachOfSnapshot(actions_, [&](const std::shared_ptr<Entry>& entry) {
        if (!entry->alive || (begunOnly && !entry->run->isStarted())) return;
        const auto left = entry->run->advance(*this, own, entry->alive);
        if (left && entry->alive) {
            entry->alive = false;
            std::erase(actions_, entry);
        }
    });
    forEachOfSnapshot(children_, [own, begunOnly](const std::shared_ptr<SpriteNode>& child) { child->advance(own, begunOnly); });
}

std::shared_ptr<SpriteNode> SpriteNode::rehearsal(bool* blocked) const {
    auto copy = std::make_shared<SpriteNode>(size);
    copy->position = position;
    copy->anchorPoint = anchorPoint;
    copy->zPosition = zPosition;
    copy->alpha = alpha;
    copy->isHidden = isHidden;
    copy->xScale = xScale;
    copy->yScale = yScale;
    copy->scaleSnapLength = scaleSnapLength;
    copy->speed = speed;
    copy->texture = texture;
    copy->color = color;
    copy->colorBlendFactor = colorBlendFactor;
    copy->takesInput = takesInput;
    for (const auto& entry : actions_) {
        if (!entry->alive) continue;
        auto run = std::make_shared<Entry>();
        run->key = entry->key;
        run->run = entry->run->rehearsal(blocked);
        copy->actions_.push_back(std::move(run));
    }
    for (const auto& child : children_) copy->addChild(child->rehearsal(blocked));
    return copy;
}

double SpriteNode::secondsToChange(double step, double horizon, double devicePerPoint) const {
    // A frozen node changes nothing below it.
    if (!(speed > 0)) return horizon;
    const double ownStep = step * speed;
    double soonest = horizon * speed;
    const double pixels = scaleSnapLength * devicePerPoint;
    for (const auto& entry : actions_) {
        soonest = std::min(soonest, entry->run->secondsToChange(ownStep, soonest, pixels >= 1 ? pixels : 0));
        if (!(soonest > 0)) return 0;
    }
    for (const auto& child : children_) {
        soonest = std::min(soonest, child->secondsToChange(ownStep, soonest, devicePerPoint));
        if (!(soonest > 0)) return 0;
    }
    return soonest / speed;
}

void SpriteNode::setNeedsUpdate() const {
    const SpriteNode* node = this;
    while (node->parent_) node = node->parent_;
    if (node->scene_) node->scene_->setNeedsUpdate();
}

}  // namespace whiskerly
