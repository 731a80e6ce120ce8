#pragma once

#include "CatPacks/AppearMotion.h"

#include <vector>

namespace whiskerly {

class SpriteView;

// Plays entrance and exit keyframes on a sprite view: scale about its bottom centre, then a lift,
// eased in and out between keyframes. One runs per view; a new one replaces it.
namespace AppearAnimation {

// Nothing with fewer than two steps or a last time of 0 or less. With `holdEnd` the last
// keyframe stays applied, else the view returns to no transform at the end.
void play(const std::vector<AppearMotion::Step>& steps, SpriteView& view, bool holdEnd);
// Stops a running or held animation and clears the transform.
void remove(SpriteView& view);
// Whether an animation runs on the view now.
bool isRunning(const SpriteView& view);
// The transform at `time` seconds into the steps: (scaleX, scaleY, lift).
AppearMotion::Step sample(const std::vector<AppearMotion::Step>& steps, double time);

}  // namespace AppearAnimation
}  // namespace whiskerly
