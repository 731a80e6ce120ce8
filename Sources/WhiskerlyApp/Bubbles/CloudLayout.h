#pragma once

#include "Bubbles/CloudGeometry.h"

#include <QFont>
#include <QString>
#include <optional>

namespace whiskerly {

// The bubble text font and the fit of a text into a cloud drawn in code. Drawn bubbles use
// the same font, so both measure text alike. Main thread only (fonts).
namespace CloudLayout {

inline constexpr double minWrapWidth = 80;
inline constexpr double wrapStep = 10;
// Quicksand: the rounded face, used when installed.
inline constexpr char roundedFamily[] = "Quicksand";

// Body size in pixels (one design point is one logical pixel), medium weight, rounded when
// the rounded face is installed; `scale` multiplies the size.
QFont textFont(double scale = 1.0);
// The smallest cloud for `text` with wrap widths from 80 to `maxWrapWidth` by 10, measured with
// the bubble text layout.
CloudFit fit(const QString& text, double maxWrapWidth, std::optional<CloudContentSize> buttonRow);

}  // namespace CloudLayout
}  // namespace whiskerly
