/*
 * Finds the head in a frame's alpha channel and turns the stored fractions into a screen anchor.
 * headPoint() boxes the opaque pixels, finds the top of the right half, then averages columns
 * there.
 */
#include "Bubbles/CatHead.h"

#include <algorithm>

namespace whiskerly {

std::optional<Point> CatHead::headPoint(const CatHeadFrame& frame) {
    const int w = frame.width, h = frame.height;
    // The last row may lack its padding, so it needs only w * 4 bytes.
    if (w <= 0 || h <= 0 || frame.bytesPerLine < qsizetype(w) * 4 ||
        qsizetype(frame.pixels.size()) < frame.bytesPerLine * (h - 1) + qsizetype(w) * 4)
        return std::nullopt;
    const auto opaque = [&](int row, int column) {
        return frame.pixels[size_t(frame.bytesPerLine * row + qsizetype(column) * 4 + 3)] >= opaqueAlpha;
    };

    int top = -1, bottom = -1, minX = w, maxX = -1;
    for (int row = 0; row < h; ++row) {
        for (int column = 0; column < w; ++column) {
            if (!opaque(row, column)) continue;
            if (top < 0) top = row;
            bottom = row;
            minX = std::min(minX, column);
            maxX = std::max(maxX, column);
        }
    }
    if (top < 0) return std::nullopt;
    // The middle of the figure, not of the frame, so empty margins do not shift it.
    const int mid = (minX + maxX) / 2;

    int headRow = -1;
    // Pixels left of the middle are ignored, so a higher part at the back is not taken for the
    // head.
    for (int row = top; row <= bottom && headRow < 0; ++row)
        for (int column = mid; column < w; ++column)
            if (opaque(row, column)) {
                headRow = row;
                break;
            }
    if (headRow < 0) return std::nullopt;

    // Rows 10 to 110 give a band of 20; under 5 rows of difference it is 0 and only headRow
    // counts.
    const int band = (bottom - top) / 5;
    const int last = std::min(headRow + band, bottom);
    double sum = 0;
    qint64 count = 0;
    for (int row = headRow; row <= last; ++row)
        for (int column = mid; column < w; ++column)
            if (opaque(row, column)) {
                sum += column;
                ++count;
            }
    if (count < 1) return std::nullopt;
    // Flips y to count from the bottom: headRow 20 of 200 gives 0.9.
    return Point{sum / double(count) / w, 1 - double(headRow) / h};
}

bool CatHead::finishMeasurement(int generation, double tallest) {
    // The negated comparison also rejects NaN.
    if (generation != generation_ || !(tallest > fraction_.y)) return false;
    fraction_.y = tallest;
    return true;
}

Rect CatHead::frame(const Rect& catFrame, bool facingLeft) const {
    const double fx = facingLeft ? 1 - fraction_.x : fraction_.x;
    const double headX = catFrame.minX() + catFrame.width() * fx;
    const double top = catFrame.minY() + catFrame.height() * fraction_.y + anchorLift;
    // Keeps the anchor at least 1 point high.
    return Rect(headX - 1, catFrame.minY(), 2, std::max(1.0, top - catFrame.minY()));
}

}  // namespace whiskerly
