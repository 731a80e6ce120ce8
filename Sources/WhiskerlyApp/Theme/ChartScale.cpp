/*
 * Chooses round value marks for a chart's axis and shifts labels sideways to stay within its
 * edges.
 */
#include "Theme/ChartScale.h"

#include <cmath>

namespace whiskerly::ChartScale {

std::vector<double> ticks(double top, int maxAbove) {
    std::vector<double> marks{0};
    if (!std::isfinite(top) || top <= 0 || maxAbove < 1) return marks;
    // Starts at the power of ten at or below the ideal step. For top 29 and three marks that is 1;
    // steps 1, 2 and 5 give too many, so the power becomes 10 and the marks are 0, 10, 20.
    double power = std::pow(10.0, std::floor(std::log10(top / maxAbove)));
    double step = power;
    for (int guard = 0; guard < 8; ++guard) {
        bool found = false;
        for (const double factor : {1.0, 2.0, 5.0}) {
            step = factor * power;
            // A hair of slack so that 3 × 0.1 still counts as reaching 0.3.
            if (std::floor(top / step + 1e-9) <= maxAbove) {
                found = true;
                break;
            }
        }
        if (found) break;
        power *= 10;
    }
    for (int i = 1; i <= maxAbove && i * step <= top * (1 + 1e-9); ++i) marks.push_back(i * step);
    return marks;
}

QRectF keptInside(QRectF label, const QRectF& bounds) {
    if (label.right() > bounds.right()) label.moveRight(bounds.right());
    // Checked last, so the left edge wins when both cannot fit.
    if (label.left() < bounds.left()) label.moveLeft(bounds.left());
    return label;
}

}  // namespace whiskerly::ChartScale
