#pragma once

#include <QFont>

namespace whiskerly {

// The text styles, each a scale of the application font (body).
enum class TextStyle { largeTitle, title2, title3, headline, body, callout, subheadline, caption, caption2 };

namespace TextStyles {

double scale(TextStyle style);
// The application font scaled for `style`; headline is bold, the others regular.
QFont font(TextStyle style);
QFont font(TextStyle style, QFont::Weight weight);
// The style's size in pixels (one point is one logical pixel), for symbols set beside text.
double pixelSize(TextStyle style);
// A fixed size in points (logical pixels) in the rounded face, Quicksand, when it is installed;
// else the application font's family.
QFont rounded(double pointSize, QFont::Weight weight);
// Whether the rounded face is installed.
bool hasRoundedFace();

}  // namespace TextStyles

}  // namespace whiskerly
