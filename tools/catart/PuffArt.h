#pragma once

#include <QImage>

namespace whiskerly {

// The little cloud that hides the cat as it appears or leaves: eight frames, growing to full
// cover at the fourth frame (when the cat is swapped behind it), then breaking up and fading.
class PuffArt {
public:
    static constexpr int frameCount = 8;
    static constexpr int canvas = 256;

    static QImage frame(int index);
};

}  // namespace whiskerly
