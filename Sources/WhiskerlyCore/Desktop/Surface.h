#pragma once

#include "Desktop/SurfaceKind.h"
#include "Platform/ClosedRange.h"

#include <QString>
#include <optional>

namespace whiskerly {

// A horizontal line the cat's feet can rest on, in bottom-left points. The cat's position on
// it is always the x of its centre.
struct Surface {
    QString id;        // the screen id plus ".bottom", ".bottom.left", ".bottom.right" or ".dockTop"
    QString screenID;  // the screen the line belongs to
    SurfaceKind kind = SurfaceKind::screenBottom;
    double minX = 0;
    double maxX = 0;
    double y = 0;             // where the bottom of the cat's box rests
    double confidence = 1.0;  // 1.0 for floors, 0.8 for the Dock top

    // The cat of width w fits with room to move: minX + w/2 < maxX - w/2. A line whose ends or
    // height are not finite numbers never fits.
    bool isValid(double catWidth) const;
    // The centre positions the cat can take, or none when it does not fit.
    std::optional<ClosedRange<double>> walkableRange(double catWidth) const;

    bool operator==(const Surface&) const = default;
};

}  // namespace whiskerly
