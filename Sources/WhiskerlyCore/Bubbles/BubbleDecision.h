#pragma once

#include <QString>
#include <optional>

namespace whiskerly {

// What the stage does with an incoming bubble.
enum class BubbleDecision { show, replaceCurrent, wait, drop };

QString toString(BubbleDecision decision);
std::optional<BubbleDecision> bubbleDecisionFromString(const QString& text);

}  // namespace whiskerly
