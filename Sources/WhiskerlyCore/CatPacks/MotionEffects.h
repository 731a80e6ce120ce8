#pragma once

#include "CatPacks/CatState.h"

#include <optional>
#include <variant>

namespace whiskerly {

// How much the cat may move: everything, or the calm form for Reduce Motion.
enum class MotionLevel { full, reduced };

// The scale motion that goes with a pose.
struct MotionEffect {
    struct Breathe {
        double amplitude = 0;  // fraction of the cat's height added at the top of a breath
        double period = 0;     // seconds of one whole breath
        bool operator==(const Breathe&) const = default;
    };
    struct Pulse {
        double x = 1;  // scale reached; 1 is unchanged
        double y = 1;
        double inDuration = 0;
        double outDuration = 0;
        bool operator==(const Pulse&) const = default;
    };
    struct None {
        bool operator==(const None&) const = default;
    };

    std::variant<Breathe, Pulse, None> value = None{};

    static MotionEffect breathe(double amplitude, double period) { return {Breathe{amplitude, period}}; }
    static MotionEffect pulse(double x, double y, double in, double out) { return {Pulse{x, y, in, out}}; }
    static MotionEffect none() { return {None{}}; }
    bool isNone() const { return std::holds_alternative<None>(value); }

    bool operator==(const MotionEffect&) const = default;
};

// Played once on entering a pose, and kept while it lasts.
struct MotionPlan {
    MotionEffect onStart;
    MotionEffect sustained;

    static MotionPlan none() { return {}; }
    bool isEmpty() const { return onStart.isNone() && sustained.isNone(); }
    bool operator==(const MotionPlan&) const = default;
};

// Whether the pose's own frames draw breathing, so no breathing is added.
enum class DrawnBreathing { no, yes };

namespace MotionEffects {

MotionPlan plan(CatState state, std::optional<CatState> previous, MotionLevel level, DrawnBreathing drawnBreathing);

}  // namespace MotionEffects
}  // namespace whiskerly
