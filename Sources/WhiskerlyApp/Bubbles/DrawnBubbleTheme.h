#pragma once

#include "Bubbles/BubbleManifest.h"
#include "Platform/Sprite/SpriteImage.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace whiskerly {

// One theme of the bubble art with every frame decoded. QImage only, so it may be made off the
// main thread. Frames are kept trimmed to their ink (a cloud leaves a fifth of the canvas
// empty, the last dismiss frame all of it) and handed out whole.
struct DrawnBubbleTheme {
    BubbleTheme spec;
    QSize canvas;
    QImage buttonNormal;
    QImage buttonPressed;
    std::map<QString, SpriteImage> imagesByName;  // every frame of the six clips and both buttons

    // A clip's frames in its order, each on its whole canvas; names without a picture are skipped.
    std::vector<QImage> images(const BubbleClip& clip) const;

    // Decodes the theme's pictures from `root`/`name`, each distinct one once, as the cats'
    // frames are decoded (no picture over their canvas bound). Each file must lie inside `root`
    // once symbolic links are resolved and have the size its use requires. Nothing when any
    // picture fails. Any thread.
    static std::optional<DrawnBubbleTheme> decode(const BubbleTheme& spec, const QString& root, const QString& name,
                                                  QSize canvas);
};

}  // namespace whiskerly
