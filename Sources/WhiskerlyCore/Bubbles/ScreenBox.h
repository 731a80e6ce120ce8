#pragma once

namespace whiskerly {

// A screen rectangle for the bubble rules, in global points with y growing upwards.
struct ScreenBox {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    double midX() const { return x + width / 2; }
    bool operator==(const ScreenBox&) const = default;
};

}  // namespace whiskerly
