/*
 * Tries growing art scales at full font size, falls back to smaller fonts at the largest scale,
 * then narrows the wrap width for the chosen pair. All text sizes come from the caller's
 * `measure`.
 */
#include "Bubbles/BubbleLayout.h"

#include <cmath>

namespace whiskerly::BubbleLayout {

namespace {

// The narrowest width that keeps the height `measure` gives at `full`, not below 60 % of it.
double balancedBubbleWidth(double full, double fontScale, const Measure& measure) {
    const double base = measure(full, fontScale).height;
    // Bisection relies on text not getting taller as it gets wider. `hi` always holds a width
    // whose height is within `base`; twelve halvings shrink the gap from 0.4 to about 0.0001 of
    // `full`.
    double lo = 0.6 * full, hi = full;
    for (int i = 0; i < 12; ++i) {
        const double mid = (lo + hi) / 2;
        if (measure(mid, fontScale).height <= base)
            hi = mid;
        else
            lo = mid;
    }
    // Rounding up can pass a fractional `full`, hence the cap.
    return std::min(full, std::ceil(hi));
}

}  // namespace

const std::array<double, 7>& scales() {
    static const std::array<double, 7> values = [] {
        std::array<double, 7> v{};
        size_t n = 0;
        // Stepping adds rounding error (1.15000000000000002); rounding gives the plain values.
        for (double s = 1.0; s <= 1.3001 && n < v.size(); s += 0.05) v[n++] = std::round(s * 100) / 100;
        return v;
    }();
    return values;
}

BubbleFit fit(const BubbleRect& textRectPx, double extraHeight, double minWidth, const Measure& measure) {
    const auto widthAt = [&](double s) { return textRectPx.width * pointsPerPixel * s; };
    const auto heightAt = [&](double s) { return textRectPx.height * pointsPerPixel * s; };
    const auto fits = [&](double s, double fontScale) {
        // Both sides change with the scale: a 200 by 80 pixel rect gives 100 by 40 points at 1.0,
        // and 105 by 42 at 1.05, where the text is measured again at the new width.
        return extraHeight + measure(widthAt(s), fontScale).height <= heightAt(s);
    };

    double scale = scales().back();
    double fontScale = 1.0;
    bool found = false;
    for (const double s : scales()) {
        if (minWidth > widthAt(s)) continue;
        if (fits(s, 1.0)) {
            scale = s;
            found = true;
            break;
        }
    }
    if (!found) {
        // The smallest font is set first, so it stands both when no font fits and when the box is
        // too narrow for `minWidth`.
        fontScale = fontScales.back();
        if (!(minWidth > widthAt(scale))) {
            for (const double f : fontScales) {
                if (fits(scale, f)) {
                    fontScale = f;
                    break;
                }
            }
        }
    }
    const double factor = pointsPerPixel * scale;
    return BubbleFit{scale, fontScale, balancedBubbleWidth(widthAt(scale), fontScale, measure),
                     BubbleRect{textRectPx.x * factor, textRectPx.y * factor, textRectPx.width * factor,
                                textRectPx.height * factor}};
}

}  // namespace whiskerly::BubbleLayout
