/*
 * Shapes a cloud around text: an ellipse with equal circles, the bumps, spaced along its edge.
 * fit() measures the text at several wrap widths and asks ellipse() for each outline; ellipse()
 * grows its shape until the valleys between bumps, found from bumpCentres(), lie outside the
 * padded content box. The outline functions then give the bottom edge and the tail's limits.
 * Coordinates are relative to the ellipse's centre, with y growing downwards.
 */
#include "Bubbles/CloudGeometry.h"

#include <QtGlobal>
#include <array>
#include <cmath>
#include <numbers>

namespace whiskerly::CloudGeometry {

namespace {

// The tables hold one entry more, so the last sample closes the loop at a full turn.
constexpr int kCloudSamples = 2048;
constexpr double kCloudGrowth = 1.02;
// Bounds the loop in ellipse(): 200 steps of 2 % enlarge the axes about 52 times.
constexpr int kCloudMaxGrowths = 200;

struct CloudAngleTable {
    std::array<double, kCloudSamples + 1> cos{};
    std::array<double, kCloudSamples + 1> sin{};
};

// The sample angles never change, and ellipse() may recompute the bumps 200 times.
const CloudAngleTable& cloudAngles() {
    static const CloudAngleTable table = [] {
        CloudAngleTable t;
        for (int i = 0; i <= kCloudSamples; ++i) {
            const double theta = 2 * std::numbers::pi * i / kCloudSamples;
            t.cos[size_t(i)] = std::cos(theta);
            t.sin[size_t(i)] = std::sin(theta);
        }
        return t;
    }();
    return table;
}

// A valley is clear when it lies beyond the box in x or in y. One exactly on the edge counts as
// inside, and so does a NaN.
bool valleysClearBox(const CloudEllipse& e, double hw, double hh) {
    for (const CloudPoint& v : valleys(e, bumpRadius))
        if (!(std::abs(v.x) > hw || std::abs(v.y) > hh)) return false;
    return true;
}

}  // namespace

CloudEllipse ellipse(double contentWidth, double contentHeight, CircleShape circle) {
    const double hw = contentWidth / 2 + padding;
    const double hh = contentHeight / 2 + padding;
    const double r = std::sqrt(hw * hw + hh * hh);
    // These axes put the box's corner exactly on the ellipse, as (hw/a)² + (hh/b)² = 1/2 + 1/2.
    const double a = hw * std::numbers::sqrt2, b = hh * std::numbers::sqrt2;
    // Compares areas without the common factor pi. A square box gives r * r = a * b, so it gets
    // the circle when one is allowed; a long box exceeds the allowance and keeps the ellipse.
    CloudEllipse e = circle == CircleShape::allowed && r * r <= a * b * (1 + circleAllowance) ? CloudEllipse{r, r}
                                                                                                : CloudEllipse{a, b};
    // Both axes grow by the same factor, which keeps the proportions. After the last step the
    // shape is returned without another test.
    for (int i = 0; i < kCloudMaxGrowths; ++i) {
        if (valleysClearBox(e, hw, hh)) return e;
        e = {e.a * kCloudGrowth, e.b * kCloudGrowth};
    }
    return e;
}

// Equal steps of angle would crowd the bumps at the narrow ends, so they are placed at equal steps
// of arc length, read from a running sum of short chords.
std::vector<CloudPoint> bumpCentres(const CloudEllipse& e, double radius) {
    const CloudAngleTable& t = cloudAngles();
    std::array<double, kCloudSamples + 1> length;
    length[0] = 0;
    double px = e.a * t.cos[0], py = e.b * t.sin[0];
    for (size_t i = 1; i <= kCloudSamples; ++i) {
        const double x = e.a * t.cos[i], y = e.b * t.sin[i];
        length[i] = length[i - 1] + std::hypot(x - px, y - py);
        px = x;
        py = y;
    }
    const double perimeter = length[kCloudSamples];
    double raw = std::ceil(perimeter / (bumpSpacing * radius));
    if (!(raw > 3)) raw = 4;  // also a NaN perimeter
    // Capped before the cast, because converting a double beyond int's range is undefined.
    int count = int(std::min(raw, 1e6));
    // A perimeter of 16.2 spacings rounds up to 17 and then to 18; an even count gives each bump a
    // partner half the perimeter away.
    if (count % 2 == 1) ++count;

    std::vector<CloudPoint> centres;
    centres.reserve(size_t(count));
    // The targets only rise, so k is carried over from bump to bump and the table is walked once.
    size_t k = 1;
    for (int j = 0; j < count; ++j) {
        const double target = perimeter * j / count;
        while (target > length[k] && k < kCloudSamples) ++k;
        const double span = length[k] - length[k - 1];
        // Interpolates between samples: a target halfway between samples 4 and 5 gives 4.5. A zero
        // span would divide by zero, so it takes the earlier sample.
        const double t2 = span > 0 ? double(k - 1) + (target - length[k - 1]) / span : double(k - 1);
        const double theta = t2 * 2 * std::numbers::pi / kCloudSamples;
        centres.push_back({e.a * std::cos(theta), e.b * std::sin(theta)});
    }
    return centres;
}

// A valley is the outer crossing point of two neighbouring bump circles.
std::vector<CloudPoint> valleys(const CloudEllipse& e, double radius) {
    const std::vector<CloudPoint> c = bumpCentres(e, radius);
    std::vector<CloudPoint> out;
    out.reserve(c.size());
    for (size_t i = 0; i < c.size(); ++i) {
        // The modulo pairs the last bump with the first.
        const CloudPoint p = c[i], q = c[(i + 1) % c.size()];
        const double d = std::hypot(q.x - p.x, q.y - p.y);
        const CloudPoint m{(p.x + q.x) / 2, (p.y + q.y) / 2};
        // Centres that coincide have no direction to divide by, so the shared point stands in.
        if (!(d > 0)) {
            out.push_back(m);
            continue;
        }
        // The normal to the line between the centres, turned round below if it points towards the
        // cloud's middle.
        double nx = (q.y - p.y) / d, ny = -(q.x - p.x) / d;
        if (m.x * nx + m.y * ny < 0) {
            nx = -nx;
            ny = -ny;
        }
        // Half the distance and the radius form a right triangle: radius 5 and d = 6 give h = 4.
        // Circles too far apart to cross leave the midpoint.
        const double h = d / 2 < radius ? std::sqrt(radius * radius - (d / 2) * (d / 2)) : 0;
        out.push_back({m.x + nx * h, m.y + ny * h});
    }
    return out;
}

double bottomY(const CloudEllipse& e, double offset) {
    // The cap at 1 keeps the square root real; offsets beyond the ellipse's ends give 0.
    const double f = std::min(std::abs(offset) / e.a, 1.0);
    return e.b * std::sqrt(1 - f * f);
}

// Takes the largest y among the bumps that cover this column; where none does, the bare ellipse
// lowered by one radius stands in.
double outlineBottom(const CloudEllipse& e, const std::vector<CloudPoint>& bumps, double offset, double radius) {
    std::optional<double> lowest;
    for (const CloudPoint& c : bumps) {
        const double dx = offset - c.x;
        if (std::abs(dx) > radius) continue;
        const double y = c.y + std::sqrt(radius * radius - dx * dx);
        if (!lowest || y > *lowest) lowest = y;
    }
    return lowest ? *lowest : radius + bottomY(e, offset);
}

double clampedTailOffset(double offset, const CloudEllipse& e) {
    return std::min(std::max(offset, -tailReach * e.a), tailReach * e.a);
}

int lineCount(double textHeight, double lineHeight) {
    const double lines = lineHeight > 0 ? std::round(textHeight / lineHeight) : 1;
    // A height of 41 with lines of 20 gives 2. Zero, negative and NaN results count as one line.
    return lines >= 1 ? int(std::min(lines, 1e6)) : 1;
}

CloudFit fit(double minWrapWidth, double maxWrapWidth, double step, std::optional<int> maxLineCount,
             std::optional<CloudContentSize> buttonRow, const CloudMeasure& measure) {
    Q_ASSERT(step != 0);
    std::vector<double> widths;
    for (int i = 0;; ++i) {
        // Multiplied from the start instead of added up, so rounding errors do not build up.
        const double w = minWrapWidth + step * i;
        const bool inRange = step > 0 ? w <= maxWrapWidth : w >= maxWrapWidth;
        if (!inRange || i > 100000) break;
        widths.push_back(w);
    }
    // With a rising step the maximum is tried too: 100 to 250 by 60 gives 100, 160, 220 and 250.
    if (widths.empty() || widths.back() < maxWrapWidth) widths.push_back(maxWrapWidth);

    const double extraWidth = buttonRow ? buttonRow->width : 0;
    const double extraHeight = buttonRow ? buttonRow->height + buttonSpacing : 0;
    // A limit given by the caller wins over both defaults.
    const int limit = maxLineCount ? *maxLineCount : buttonRow ? maxLinesWithButtons : maxLines;
    const CircleShape circle = buttonRow ? CircleShape::notAllowed : CircleShape::allowed;
    const auto fitAt = [&](double w) {
        const CloudTextSize text = measure(w);
        const double contentWidth = std::max(text.width, extraWidth);
        const double contentHeight = extraHeight + text.height;
        return std::pair{CloudFit{w, text.width, contentWidth, contentHeight, ellipse(contentWidth, contentHeight, circle)},
                         text.lineCount};
    };

    std::optional<CloudFit> best;
    for (const double w : widths) {
        const auto [candidate, lines] = fitAt(w);
        if (lines > limit) continue;
        const double area = candidate.ellipse.a * candidate.ellipse.b;
        // Compares a * b, which orders the areas as well; on a tie the earlier width stays.
        if (!best || area < best->ellipse.a * best->ellipse.b) best = candidate;
    }
    // When every width breaks the line limit, the maximum width is used although its text has too
    // many lines.
    return best ? *best : fitAt(maxWrapWidth).first;
}

}  // namespace whiskerly::CloudGeometry
