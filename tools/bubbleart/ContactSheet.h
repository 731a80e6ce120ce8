#pragma once

#include "BubbleArt.h"

#include <QImage>
#include <vector>

namespace whiskerly {

// Pictures for looking at the bubble art: every frame of a theme with the text, button and
// tail rects and the tip outlined, and whole bubbles with sample text fitted at their scales.
namespace BubbleContactSheet {

QImage clips(const BubblePalette& palette);
// Every sample bubble side by side; `each` also gets them one by one, at full size.
QImage samples(const BubblePalette& palette, std::vector<QImage>* each = nullptr);

}  // namespace BubbleContactSheet
}  // namespace whiskerly
