#pragma once

namespace whiskerly {

// How look previews are framed: drawn in a square of `box` points and scaled about its
// bottom edge so the cat shows at its desktop size.
namespace CatPreviewScale {

inline constexpr double box = 320;
inline constexpr double drawnShare = 0.76;
// The largest allowed desktop size (200 points) times the drawn share.
inline constexpr double areaHeight = 200 * drawnShare;

constexpr double scale(double desktopSize) { return desktopSize / box; }

}  // namespace CatPreviewScale
}  // namespace whiskerly
