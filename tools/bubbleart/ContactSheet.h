#pragma once

#include "BubbleArt.h"

#include <QImage>

namespace whiskerly {

// Pictures for looking at the bubble art: every frame of a theme with the text, button and
// tail rects and the tip outlined, and whole bubbles with sample text fitted at their scales.
namespace BubbleContactSheet {

QImage clips(const BubblePalette& palette);
QImage samples(const BubblePalette& palette);

}  // namespace BubbleContactSheet
}  // namespace whiskerly
