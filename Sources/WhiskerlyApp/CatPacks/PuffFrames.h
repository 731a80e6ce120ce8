#pragma once

#include "Platform/Sprite/SpriteAction.h"
#include "Platform/Sprite/SpriteImage.h"

#include <QImage>
#include <QStringList>
#include <vector>

namespace whiskerly {

// The eight frames of the puff cloud, "puff_000.png" to "puff_007.png", from the first folder
// that has all eight; none when no folder has them. Loaded once by the owner and shared, each
// frame trimmed to its ink (the first puffs fill a fraction of the square).
class PuffFrames {
public:
    static constexpr int frameCount = 8;

    PuffFrames() = default;
    static PuffFrames load(const QStringList& folders);

    bool isEmpty() const { return frames_.empty(); }
    const std::vector<SpriteImage>& frames() const { return frames_; }
    // The same frames for sprite scenes.
    const std::vector<SpriteTexture>& textures() const { return textures_; }
    // The folder the frames came from; empty when none.
    const QString& folder() const { return folder_; }

private:
    std::vector<SpriteImage> frames_;
    std::vector<SpriteTexture> textures_;
    QString folder_;
};

}  // namespace whiskerly
