#pragma once

#include <QString>
#include <array>
#include <optional>

namespace whiskerly {

// What a speech bubble is for; the order is the raw value. Suggestion and wrap-up share a
// priority.
enum class BubbleKind { pet = 0, suggestion = 1, wrapUp = 2, focus = 3, reminder = 4 };

inline constexpr std::array<BubbleKind, 5> allBubbleKinds = {BubbleKind::pet, BubbleKind::suggestion,
                                                             BubbleKind::wrapUp, BubbleKind::focus,
                                                             BubbleKind::reminder};

int rawValue(BubbleKind kind);
// Nothing outside 0 to 4.
std::optional<BubbleKind> bubbleKindFromRaw(int raw);
// pet 0, suggestion and wrap-up 1, focus 2, reminder 3.
int priority(BubbleKind kind);

QString toString(BubbleKind kind);
std::optional<BubbleKind> bubbleKindFromString(const QString& text);

}  // namespace whiskerly
