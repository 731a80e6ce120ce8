#pragma once

#include <QString>

namespace whiskerly {

// Shrinks a name so that its longest word fits a column. Pure.
namespace NameFit {

// The piece with the most characters after splitting at spaces (only the space); the first of
// equally long ones; empty when there is none.
QString longestWord(const QString& text);
// `base` while the word fits `available` (or its width is not positive), else the size that
// makes it fit, never below `minimum`.
double pointSize(double base, double longestWordWidth, double available, double minimum);

}  // namespace NameFit

}  // namespace whiskerly
