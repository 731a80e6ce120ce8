/*
 * Turns a motion plan into one keyed sequence on the node: back to normal size, then the start
 * pulse, then endless breathing or a step that marks the layer idle. Observers hear only of real
 * changes between active and idle.
 */
#include "CatPacks/MotionLayer.h"

#include <QPointer>

namespace whiskerly {

MotionLayer::MotionLayer() : node(std::make_shared<SpriteNode>()) {}

void MotionLayer::setActive(bool active) {
    if (active == isActive_) return;
    isActive_ = active;
    if (onActiveChanged) onActiveChanged();
}

void MotionLayer::apply(const MotionPlan& plan) {
    // The previous run goes first, and with it its closing step, which could otherwise mark the
    // new plan idle.
    node->removeAction(actionKey);
    std::vector<SpriteActionPtr> steps;
    // A run cut short leaves the node part-way scaled, so it eases back before anything new.
    if (node->xScale != 1 || node->yScale != 1)
        steps.push_back(SpriteAction::scaleTo(1.0, 1.0, 0.15, SpriteTiming::easeOut));
    if (const auto* pulse = std::get_if<MotionEffect::Pulse>(&plan.onStart.value)) {
        steps.push_back(SpriteAction::scaleTo(pulse->x, pulse->y, pulse->inDuration, SpriteTiming::easeOut));
        steps.push_back(SpriteAction::scaleTo(1.0, 1.0, pulse->outDuration, SpriteTiming::easeInEaseOut));
    }
    // Breathing never ends, so no idle step follows it. Period 4 and amplitude 0.03 give 2 s up to
    // 1.03 and 2 s back to 1.
    if (const auto* breathe = std::get_if<MotionEffect::Breathe>(&plan.sustained.value)) {
        // Breathing lifts the height only.
        const double half = breathe->period / 2;
        steps.push_back(SpriteAction::repeatForever(SpriteAction::sequence({
            SpriteAction::scaleTo(std::nullopt, 1 + breathe->amplitude, half, SpriteTiming::easeInEaseOut),
            SpriteAction::scaleTo(std::nullopt, 1.0, half, SpriteTiming::easeInEaseOut),
        })));
    } else if (!plan.onStart.isNone()) {
        // The layer goes idle once the pulse is over.
        QPointer<MotionLayer> self(this);
        steps.push_back(SpriteAction::perform(
            [self] {
                if (self) self->setActive(false);
            },
            this));
    }
    setActive(!plan.onStart.isNone() || !plan.sustained.isNone());
    if (!steps.empty()) node->run(SpriteAction::sequence(std::move(steps)), actionKey);
}

}  // namespace whiskerly
