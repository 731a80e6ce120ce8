#pragma once

#include "Platform/InputRegion.h"

#include <QHash>

namespace whiskerly::testing {

// Remembers each window's input region; a window without an entry takes clicks everywhere.
class FakeInputRegion final : public InputRegion {
public:
    bool available = true;
    QHash<WId, QRegion> regions;

    bool setInputRegion(WId window, const QRegion& region) override {
        if (!available) return false;
        regions.insert(window, region);
        return true;
    }
    void clearInputRegion(WId window) override { regions.remove(window); }
    bool takesClickAt(WId window, QPoint point) const {
        return !regions.contains(window) || regions.value(window).contains(point);
    }
};

}  // namespace whiskerly::testing
