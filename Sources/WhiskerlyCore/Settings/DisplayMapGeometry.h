#pragma once

#include "Platform/Geometry.h"

#include <vector>

namespace whiskerly {

// Where the display map draws each screen: the arrangement scaled into the map's height and
// centred in its width, 20 points clear on each side. Map coordinates have the origin at the
// top left, y downwards.
namespace DisplayMapGeometry {

inline constexpr double sideMargin = 20;
inline constexpr double faceGapX = 10;
inline constexpr double faceGapY = 6;
// The device drawing is this many face widths wide, the face centred in it.
inline constexpr double deviceWidthFactor = 1.14;

struct Device {
    double faceLeft = 0;
    double faceTop = 0;
    double faceWidth = 0;
    double faceHeight = 0;
    double deviceLeft = 0;  // the face's left edge less 0.07 face widths
    double deviceWidth = 0;
    // A face without area is neither drawn nor clickable.
    bool hasArea() const { return faceWidth > 0 && faceHeight > 0; }
};

struct Layout {
    double scale = 1;
    double x0 = 0;
    std::vector<Device> devices;  // one per frame, in the frames' order
};

// `frames` in bottom-left points; `width` the map's width and `mapHeight` the height the
// screens are scaled into. A map too small for its margins gets scale 0, never a negative one.
Layout layout(const std::vector<Rect>& frames, double width, double mapHeight);

}  // namespace DisplayMapGeometry

}  // namespace whiskerly
