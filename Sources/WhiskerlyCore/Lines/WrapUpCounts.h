#pragma once

namespace whiskerly {

// The day's figures for the evening wrap-up line.
struct WrapUpCounts {
    int stand = 0;
    int stretch = 0;
    int water = 0;
    int missed = 0;
    int focus = 0;

    // Breaks done: neither missed reminders nor focus sessions count.
    int completed() const { return stand + stretch + water; }

    bool operator==(const WrapUpCounts&) const = default;
};

}  // namespace whiskerly
