/*
 * Converts decisions to and from their names; `toString` holds the only table, and the reverse
 * lookup compares against its results.
 */
#include "Bubbles/BubbleDecision.h"

namespace whiskerly {

QString toString(BubbleDecision decision) {
    switch (decision) {
    case BubbleDecision::show: return QStringLiteral("show");
    case BubbleDecision::replaceCurrent: return QStringLiteral("replaceCurrent");
    case BubbleDecision::wait: return QStringLiteral("wait");
    case BubbleDecision::drop: return QStringLiteral("drop");
    }
    return {};
}

// The match is exact, including case. A new decision must also join this list, or its name will
// not be found.
std::optional<BubbleDecision> bubbleDecisionFromString(const QString& text) {
    for (BubbleDecision decision :
         {BubbleDecision::show, BubbleDecision::replaceCurrent, BubbleDecision::wait, BubbleDecision::drop})
        if (toString(decision) == text) return decision;
    return std::nullopt;
}

}  // namespace whiskerly
