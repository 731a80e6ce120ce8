#pragma once

#include "Dashboard/HomeScene.h"

#include <QImage>
#include <QSize>

namespace whiskerly {

// The time-of-day pictures: the sky of the hour, its sun or moon and light, and rolling hills.
// A share picture keeps the sky over the cat (right of the middle) and the ground under the
// text (bottom left) calm: no sun, moon or stars there, and low hills.
namespace ScenePainter {

enum class Layout { home, share };

QImage paint(HomeScene scene, QSize pixels, Layout layout);

}  // namespace ScenePainter

}  // namespace whiskerly
