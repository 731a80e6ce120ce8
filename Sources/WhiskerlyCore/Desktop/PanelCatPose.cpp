/*
 * Maps the desktop cat's pose to one a small mirror can show, replacing four poses and passing on
 * the rest.
 */
#include "Desktop/PanelCatPose.h"

namespace whiskerly::PanelCatPose {

CatState state(CatState mirroring) {
    switch (mirroring) {
    case CatState::jump:
    case CatState::land:
    case CatState::dragged: return CatState::idle;
    case CatState::hidden: return CatState::sleep;
    default: return mirroring;
    }
}

}  // namespace whiskerly::PanelCatPose
