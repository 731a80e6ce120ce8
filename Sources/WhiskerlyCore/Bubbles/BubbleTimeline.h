#pragma once

#include "Bubbles/BubbleManifest.h"
#include "CatPacks/MotionEffects.h"

#include <optional>

namespace whiskerly {

// When a drawn bubble's phases start and how long they last, in seconds from the show.
struct BubbleTimeline {
    static constexpr double contentFade = 0.15;
    static constexpr double reducedFade = 0.2;
    static constexpr double growDuration = 0.35;
    static constexpr double growTailStart = 0.25;

    bool playsShow = true;
    double showDuration = 0;
    std::optional<double> tailInStart;  // none: at once
    double contentFadeInStart = 0;
    double contentFadeDuration = 0;
    double leaveDuration = 0;

    bool operator==(const BubbleTimeline&) const = default;

    // Full motion grows the cloud and plays the tail; reduced motion only fades. The theme is
    // read only for its dismiss clip: the tail's start is fixed here, whatever the art says.
    static BubbleTimeline make(const BubbleTheme& theme, MotionLevel level);
};

}  // namespace whiskerly
