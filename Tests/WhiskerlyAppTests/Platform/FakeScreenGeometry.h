#pragma once

#include "Platform/ScreenGeometry.h"

#include <vector>

namespace whiskerly::testing {

// Screens a test sets by hand, read through the real conversion; every change the test
// reports goes through the same coalescing as the window system's.
class FakeScreenGeometry final : public ScreenGeometry {
public:
    std::vector<ScreenReading> current;

    std::vector<ScreenReading> readings() const override { return current; }

    void setReadings(std::vector<ScreenReading> readings) {
        current = std::move(readings);
        noteReadingsChanged();
    }
    // One change as the window system reports it, e.g. one screen signal.
    void reportChange() { noteReadingsChanged(); }
};

}  // namespace whiskerly::testing
