#pragma once

#include <QString>

namespace whiskerly {

// The one normaliser every bubble line passes before it is measured or shown.
namespace BubbleText {

// Drops emoji and other pictographs (whole grapheme clusters), folds each run of whitespace
// into one space, puts ". " where a dropped pictograph stood between two sentences, trims
// spaces and tabs, then writes counted number words as digits. Pure; never fails.
QString plain(const QString& line);

}  // namespace BubbleText
}  // namespace whiskerly
