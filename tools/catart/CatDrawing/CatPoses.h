#pragma once

#include "CatPose.h"

namespace whiskerly {

// The key poses every clip is built from.
class CatPoses {
public:
    static CatPose stand();
    static CatPose sit();
    static CatPose curl();
    static CatPose crouch();
    static CatPose bow();
    static CatPose leap();
    static CatPose reach();
    static CatPose squash();
    static CatPose hang();
    static CatPose slump();
};

}  // namespace whiskerly
