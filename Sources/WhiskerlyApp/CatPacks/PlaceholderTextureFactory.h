#pragma once

#include "CatPacks/CatState.h"
#include "Platform/Sprite/SpriteAction.h"

#include <QColor>
#include <QString>
#include <vector>

namespace whiskerly {

// The pictures shown when a clip has no decoded frames: a coloured box with the pose's name,
// sitting in the lower half of the cat box. Pure; main thread only (it paints text).
namespace PlaceholderTextureFactory {

struct Style {
    QColor color;
    QString label;
    bool operator==(const Style&) const = default;
};

Style style(CatState state);
// max(frameCount, 1) pictures of boxSize × boxSize points at `scale` pixels per point.
std::vector<SpriteTexture> textures(CatState state, int frameCount, double boxSize, double scale = 1);
// For walk the box wiggles: 4 points right on odd frames, 4 left on even ones.
SpriteTexture texture(CatState state, int frameIndex, double boxSize, double scale = 1);

}  // namespace PlaceholderTextureFactory
}  // namespace whiskerly
