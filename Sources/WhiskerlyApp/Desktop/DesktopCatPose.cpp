/*
 * The pose is stored before the signal, so slots reading state() get the new one.
 */
#include "Desktop/DesktopCatPose.h"

namespace whiskerly {

void DesktopCatPose::update(CatState state) {
    if (state == state_) return;
    state_ = state;
    emit stateChanged(state);
}

}  // namespace whiskerly
