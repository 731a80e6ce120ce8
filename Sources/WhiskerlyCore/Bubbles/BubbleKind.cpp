/*
 * Maps bubble kinds to raw numbers, names and priorities; both reverse lookups go through
 * `allBubbleKinds`.
 */
#include "Bubbles/BubbleKind.h"

namespace whiskerly {

int rawValue(BubbleKind kind) { return int(kind); }

// Indexing works only while the array lists the kinds in the order of their raw values. The range
// test comes before the cast because a negative number would become a huge index.
std::optional<BubbleKind> bubbleKindFromRaw(int raw) {
    if (raw < 0 || raw >= int(allBubbleKinds.size())) return std::nullopt;
    return allBubbleKinds[size_t(raw)];
}

// Not the raw value: wrap-up is 2 there but ranks 1 here, level with suggestion.
int priority(BubbleKind kind) {
    switch (kind) {
    case BubbleKind::pet: return 0;
    case BubbleKind::suggestion:
    case BubbleKind::wrapUp: return 1;
    case BubbleKind::focus: return 2;
    case BubbleKind::reminder: return 3;
    }
    return 0;
}

QString toString(BubbleKind kind) {
    switch (kind) {
    case BubbleKind::pet: return QStringLiteral("pet");
    case BubbleKind::suggestion: return QStringLiteral("suggestion");
    case BubbleKind::wrapUp: return QStringLiteral("wrapUp");
    case BubbleKind::focus: return QStringLiteral("focus");
    case BubbleKind::reminder: return QStringLiteral("reminder");
    }
    return {};
}

std::optional<BubbleKind> bubbleKindFromString(const QString& text) {
    for (BubbleKind kind : allBubbleKinds)
        if (toString(kind) == text) return kind;
    return std::nullopt;
}

}  // namespace whiskerly
