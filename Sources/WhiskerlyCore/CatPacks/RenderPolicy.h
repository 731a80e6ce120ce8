#pragma once

namespace whiskerly {

// When the cat is drawn, and at how many frames per second.
namespace RenderPolicy {

inline constexpr int maxFramesPerSecond = 30;
// The least rate while breathing or a pulse runs.
inline constexpr int motionFramesPerSecond = 12;

bool shouldRender(bool isHidden, bool screenLocked);
bool shouldRender(bool isHidden, bool screenLocked, bool frozen);

// The view's rate for a clip's rate: a small whole multiple of a fractional rate when one lies
// within 0.02 of a whole number (2.5 gives 5), else the rate rounded up; always 1 to 30.
int framesPerSecond(double clipFPS);
// As above, kept within 12 to 30 while the motion layer is active.
int framesPerSecond(double clipFPS, bool motionActive);

}  // namespace RenderPolicy
}  // namespace whiskerly
