#pragma once

#include <functional>
#include <optional>
#include <vector>

namespace whiskerly {

// Semi-axes of a cloud's core ellipse, in points.
struct CloudEllipse {
    double a = 0;
    double b = 0;
    bool operator==(const CloudEllipse&) const = default;
};

// Relative to the ellipse centre, y growing downwards (view coordinates).
struct CloudPoint {
    double x = 0;
    double y = 0;
    bool operator==(const CloudPoint&) const = default;
};

// A button row to fit under the text.
struct CloudContentSize {
    double width = 0;
    double height = 0;
    bool operator==(const CloudContentSize&) const = default;
};

// The text measured at one wrap width.
struct CloudTextSize {
    double width = 0;
    double height = 0;
    int lineCount = 0;
    bool operator==(const CloudTextSize&) const = default;
};

struct CloudFit {
    double wrapWidth = 0;
    double textWidth = 0;
    double contentWidth = 0;
    double contentHeight = 0;
    CloudEllipse ellipse;
    bool operator==(const CloudFit&) const = default;
};

// The shape of a thought cloud drawn in code: an ellipse around the content ringed by equal
// bumps, the smallest such cloud for a text, and the outline the puffs hang from. Pure.
namespace CloudGeometry {

inline constexpr double bumpRadius = 10;
inline constexpr double padding = 10;
inline constexpr double bumpSpacing = 1.7;
inline constexpr double circleAllowance = 0.1;
inline constexpr int maxLines = 4;
inline constexpr int maxLinesWithButtons = 3;
inline constexpr double buttonSpacing = 8;
inline constexpr double tailReach = 0.6;

enum class CircleShape { notAllowed, allowed };

// The smallest ellipse (grown by 2 % steps, at most 200) whose bump valleys all lie outside
// the padded content box; a circle when allowed and not more than 10 % larger.
CloudEllipse ellipse(double contentWidth, double contentHeight, CircleShape circle);
// An even number (at least 4) of centres, evenly spaced by arc length, from (a, 0) onwards.
std::vector<CloudPoint> bumpCentres(const CloudEllipse& ellipse, double bumpRadius);
// The outer meeting point of each pair of neighbouring bumps, the last paired with the first.
std::vector<CloudPoint> valleys(const CloudEllipse& ellipse, double bumpRadius);
// The ellipse's lower half-height at a horizontal offset; 0 at |x| ≥ a.
double bottomY(const CloudEllipse& ellipse, double offset);
// The lowest point of the outline at an offset, downwards from the centre.
double outlineBottom(const CloudEllipse& ellipse, const std::vector<CloudPoint>& bumps, double offset, double bumpRadius);
// The offset kept within ±0.6 a, where the puffs may hang.
double clampedTailOffset(double offset, const CloudEllipse& ellipse);
// Lines of a laid-out text: its height over the line height, halves away from zero, at least 1.
int lineCount(double textHeight, double lineHeight);

using CloudMeasure = std::function<CloudTextSize(double wrapWidth)>;
// Tries the wrap widths from `minWrapWidth` to `maxWrapWidth` by `step` (and the maximum
// itself) and keeps the one with the smallest ellipse area within the line limit (4, or 3 with
// a button row, unless given); ties keep the narrower. None within the limit: the maximum.
// `step` must not be 0.
CloudFit fit(double minWrapWidth, double maxWrapWidth, double step, std::optional<int> maxLineCount,
             std::optional<CloudContentSize> buttonRow, const CloudMeasure& measure);

}  // namespace CloudGeometry
}  // namespace whiskerly
