#pragma once

#include <QString>

namespace whiskerly {

// How the owner showed a reminder; a showing in the status menu only counts as a bubble.
enum class PresentationChannel { bubble, notification };

inline QString toString(PresentationChannel channel) {
    return channel == PresentationChannel::bubble ? QStringLiteral("bubble") : QStringLiteral("notification");
}

}  // namespace whiskerly
