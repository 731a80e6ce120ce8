#pragma once

#include <QString>
#include <optional>
#include <variant>

namespace whiskerly {

// Where the cat goes to clear a keep-clear area. Every x is the cat's centre.
struct OutOfTheWayMove {
    struct Walk {
        double toX = 0;
        bool operator==(const Walk&) const = default;
    };
    struct JumpDown {  // from the Dock to a floor, then a walk on it
        double thenWalkToX = 0;
        bool operator==(const JumpDown&) const = default;
    };
    struct JumpUp {  // onto the Dock's top, then a walk on it
        double thenWalkToX = 0;
        bool operator==(const JumpUp&) const = default;
    };
    struct Stay {
        bool operator==(const Stay&) const = default;
    };

    using Value = std::variant<Walk, JumpDown, JumpUp, Stay>;
    Value value = Stay{};

    static OutOfTheWayMove walk(double toX) { return {Walk{toX}}; }
    static OutOfTheWayMove jumpDown(double thenWalkToX) { return {JumpDown{thenWalkToX}}; }
    static OutOfTheWayMove jumpUp(double thenWalkToX) { return {JumpUp{thenWalkToX}}; }
    static OutOfTheWayMove stay() { return {Stay{}}; }

    // The centre x the move ends at; none for stay.
    std::optional<double> targetX() const;
    // For the log: the case and its labelled value, e.g. "walk(toX: 374.0)".
    QString description() const;

    bool operator==(const OutOfTheWayMove&) const = default;
};

}  // namespace whiskerly
