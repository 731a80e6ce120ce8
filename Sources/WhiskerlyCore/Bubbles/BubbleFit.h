#pragma once

#include "Bubbles/BubbleManifest.h"

namespace whiskerly {

// How a text fits the bubble art: the art's enlargement, the font's reduction, the wrap
// width and the text box, in points.
struct BubbleFit {
    double scale = 1;
    double fontScale = 1;
    double textWidth = 0;
    BubbleRect textBox;
    bool operator==(const BubbleFit&) const = default;
};

}  // namespace whiskerly
