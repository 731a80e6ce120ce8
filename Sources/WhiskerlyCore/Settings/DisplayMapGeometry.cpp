/*
 * Fits a set of screen frames into a small map with one common scale, so their relative sizes and
 * positions survive. The bounding box of the non-empty frames sets the scale and offset, and each
 * frame is then placed relative to that box.
 */
#include "Settings/DisplayMapGeometry.h"

#include <algorithm>
#include <cmath>

namespace whiskerly::DisplayMapGeometry {

namespace {

Rect unionOf(const std::vector<Rect>& frames) {
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const Rect& f : frames) {
        if (f.isEmpty()) continue;
        // The first frame with area seeds the box; starting from zeros would stretch it to the
        // origin.
        if (!any) {
            x0 = f.minX(), y0 = f.minY(), x1 = f.maxX(), y1 = f.maxY();
            any = true;
            continue;
        }
        x0 = std::min(x0, f.minX()), y0 = std::min(y0, f.minY());
        x1 = std::max(x1, f.maxX()), y1 = std::max(y1, f.maxY());
    }
    return any ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect();
}

double finiteOrZero(double value) { return std::isfinite(value) ? value : 0; }

}  // namespace

Layout layout(const std::vector<Rect>& frames, double width, double mapHeight) {
    Layout result;
    const Rect u = unionOf(frames);
    if (!u.isEmpty()) {
        // The tighter direction wins. A 1600 by 1000 frame in a map 360 wide and 100 high gets
        // min(0.1, 0.2) = 0.1, so x0 is 100, the face is 150 by 94 at left 105, and the device is
        // 171 wide from 94.5.
        const double s = std::min(mapHeight / u.height(), (width - 2 * sideMargin) / u.width());
        result.scale = std::max(0.0, finiteOrZero(s));
    }
    const double s = result.scale;
    result.x0 = finiteOrZero((width - s * u.width()) * 0.5);
    result.devices.reserve(frames.size());
    for (const Rect& f : frames) {
        Device d;
        d.faceWidth = std::max(0.0, s * f.width() - faceGapX);
        d.faceHeight = std::max(0.0, s * f.height() - faceGapY);
        d.faceLeft = result.x0 + s * (f.minX() - u.minX()) + faceGapX / 2;
        // Measuring down from the box's top edge flips the y axis, so the highest screen gets 0.
        d.faceTop = s * (u.maxY() - f.maxY());
        d.deviceLeft = d.faceLeft - (deviceWidthFactor - 1) / 2 * d.faceWidth;
        d.deviceWidth = deviceWidthFactor * d.faceWidth;
        // The entry is still added, because devices must match frames index for index.
        if (f.isEmpty()) d.faceWidth = d.faceHeight = d.deviceWidth = 0;
        result.devices.push_back(d);
    }
    return result;
}

}  // namespace whiskerly::DisplayMapGeometry
