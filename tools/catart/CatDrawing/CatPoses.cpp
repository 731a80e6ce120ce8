/*
 * Holds the key poses as coordinates on the painter's 512-unit square. The stand pose fills in the
 * CatPose defaults, slump starts from sit, and the others start from stand and override what
 * differs. A change to stand or sit therefore reaches the fields that a derived pose leaves alone.
 * Paws on the ground use pawY and so follow the painter's ground line and outline width, while
 * torso and head positions are mostly literal numbers.
 */
#include "CatPoses.h"

#include "CatPainter.h"

namespace whiskerly {

namespace {

// Shapes rest on the ground with their outline, so they stop one line width above it.
constexpr qreal G = CatPainter::groundY - CatPainter::outlineWidth;
// With the current constants groundY is 460.8, G is 454.8 and pawY is 443.8, so the lower edge of
// a level paw, 11 units below its centre, lands on G.
constexpr qreal pawY = G - CatPainter::pawHalfHeight;

}  // namespace

CatPose CatPoses::stand() {
    CatPose p;
    p.hip = {192, 338};
    p.mid = {252, 336};
    p.chest = {310, 334};
    p.rHip = 62;
    p.rMid = 63;
    p.rChest = 58;
    p.head = {370, 262};
    p.headR = 80;
    p.yaw = 32;
    // Slots 0 and 1 are the near front and hind legs, 2 and 3 the far pair. The far paws stand 22
    // and 24 units further back, which keeps them visible beside the near ones.
    p.legs[0] = {0.95, 0.35, {320, pawY}, 1, 0, 1};
    p.legs[1] = {0.05, 0.25, {188, pawY}, -1, 0, 1};
    p.legs[2] = {0.9, 0.3, {298, pawY}, 1, 0, 1};
    p.legs[3] = {0.0, 0.2, {164, pawY}, -1, 0, 1};
    p.tailAngles = {-170, -140, -112, -95, -82, -70};
    return p;
}

CatPose CatPoses::sit() {
    CatPose p = stand();
    // The hip centre is one hip radius above G, so the rump rests on the ground line; this 64 and
    // rHip have to change together.
    p.hip = {226, G - 64};
    p.mid = {254, 356};
    p.chest = {282, 318};
    p.rHip = 64;
    p.rMid = 58;
    p.rChest = 52;
    p.head = {314, 254};
    p.yaw = 26;
    p.haunch = 1;
    p.nearFrontOver = true;
    p.legs[0] = {0.92, 0.3, {304, pawY}, 1, 0, 1.1};
    p.legs[2] = {0.88, 0.25, {284, pawY}, 1, 0, 1.1};
    p.legs[1] = {0.1, 0.3, {268, pawY}, -1, 0, 0.95};
    p.legs[3] = {0.05, 0.2, {246, pawY}, -1, 0, 0.95};
    p.tailRootT = -0.42;
    p.tailRootS = -0.52;
    p.tailAngles = {95, 25, 0, -5, -20, -50};
    p.tailSegment = 27;
    p.tailFront = true;
    return p;
}

CatPose CatPoses::curl() {
    CatPose p = stand();
    // Each torso centre plus its radius stops just short of G, as with 396 + 58 = 454 against
    // 454.8, so the body lies on the ground without sinking into it.
    p.hip = {214, 396};
    p.mid = {252, 385};
    p.chest = {292, 395};
    p.rHip = 58;
    p.rMid = 66;
    p.rChest = 58;
    p.head = {326, 384};
    p.headR = 72;
    p.yaw = 14;
    p.roll = 14;
    p.pitch = 8;
    p.eyes = CatPose::Eyes::closed;
    p.legs[0] = {0.9, 0.6, {350, pawY}, 1, 0, 0.55};
    p.legs[2] = {0.9, 0.5, {330, pawY}, 1, 0, 0.55};
    // Both hind paw centres are under 30 units from the hip centre, inside its radius of 58, so
    // these paws are tucked into the body instead of standing at pawY.
    p.legs[1] = {0.2, 0.2, {230, 420}, -1, 0, 0.5};
    p.legs[3] = {0.2, 0.2, {220, 420}, -1, 0, 0.5};
    p.tailRootT = -0.63;
    p.tailRootS = 0.19;
    p.tailAngles = {75, 5, 0, -4, -12, -40};
    p.tailSegment = 30;
    p.tailFront = true;
    return p;
}

CatPose CatPoses::crouch() {
    CatPose p = stand();
    p.hip = {196, 364};
    p.mid = {256, 372};
    p.chest = {310, 384};
    p.rHip = 60;
    p.rMid = 60;
    p.rChest = 54;
    p.head = {386, 358};
    p.headR = 76;
    p.yaw = 38;
    p.roll = 22;
    p.pitch = 8;
    p.eyeOpen = 0.5;
    p.legs[0] = {0.92, 0.3, {334, pawY}, 1, 0, 1};
    p.legs[2] = {0.88, 0.25, {316, pawY}, 1, 0, 1};
    p.legs[1] = {0.05, 0.25, {196, pawY}, -1, 0, 1};
    p.legs[3] = {0.0, 0.2, {174, pawY}, -1, 0, 1};
    // The angles run on past 180 instead of switching to negatives. 260 points the same way as
    // -100, but lerp mixes the raw numbers, so the two forms give different in-between frames.
    p.tailAngles = {170, 178, 186, 200, 230, 260};
    p.tailRootS = 0.0;
    p.bowl = true;
    p.bowlAt = {424, G + 2};
    return p;
}

CatPose CatPoses::bow() {
    CatPose p = stand();
    // The chest is 74 units lower than the hip, which raises the rump; its underside, at 392 + 50
    // = 442, still clears G.
    p.hip = {182, 318};
    p.mid = {248, 350};
    p.chest = {312, 392};
    p.rHip = 58;
    p.rMid = 56;
    p.rChest = 50;
    p.head = {368, 366};
    p.headR = 76;
    p.yaw = 36;
    p.roll = -6;
    p.eyes = CatPose::Eyes::closed;
    // The front paws lie ahead of the head centre at x 368, and the stretch of 1.15 lengthens the
    // legs for that reach.
    p.legs[0] = {0.95, 0.2, {414, pawY}, 1, 0, 1.15};
    p.legs[2] = {0.9, 0.15, {396, pawY}, 1, 0, 1.15};
    p.legs[1] = {0.05, 0.25, {190, pawY}, -1, 0, 1.05};
    p.legs[3] = {0.0, 0.2, {166, pawY}, -1, 0, 1.05};
    p.tailAngles = {-130, -105, -90, -80, -66, -50};
    return p;
}

CatPose CatPoses::leap() {
    CatPose p = stand();
    p.hip = {172, 322};
    p.mid = {248, 304};
    p.chest = {318, 284};
    p.rHip = 56;
    p.rMid = 56;
    p.rChest = 52;
    p.head = {372, 230};
    p.headR = 78;
    p.yaw = 34;
    p.roll = -8;
    // No paw uses pawY here: the lowest centre is at 378, about 66 units above its standing
    // height. The front joints bend the opposite way from stand.
    p.legs[0] = {0.95, 0.3, {398, 338}, -1, 50, 1};
    p.legs[2] = {0.9, 0.3, {384, 352}, -1, 50, 1};
    p.legs[1] = {0.05, 0.3, {98, 366}, -1, 70, 1.1};
    p.legs[3] = {0.0, 0.2, {110, 378}, -1, 70, 1.1};
    p.tailAngles = {-166, -152, -140, -128, -114, -100};
    p.offsetX = 14;
    return p;
}

CatPose CatPoses::reach() {
    CatPose p = stand();
    p.hip = {180, 302};
    p.mid = {246, 318};
    p.chest = {310, 338};
    p.head = {366, 276};
    p.roll = 8;
    // The near front paw is already down, the far one is 8 units short of the ground and the hind
    // paws still trail in the air, so the front feet land first.
    p.legs[0] = {0.95, 0.35, {340, pawY}, 1, 10, 1.05};
    p.legs[2] = {0.9, 0.3, {324, pawY - 8}, 1, 20, 1.05};
    p.legs[1] = {0.05, 0.3, {140, 398}, -1, 40, 1};
    p.legs[3] = {0.0, 0.2, {128, 390}, -1, 40, 1};
    p.tailAngles = {-160, -150, -140, -128, -116, -104};
    return p;
}

CatPose CatPoses::squash() {
    CatPose p = stand();
    // Against stand, the torso centres drop by 42 to 48 units and the radii grow by 2 to 4 while
    // the paws stay at pawY, so the body flattens onto its legs.
    p.hip = {190, 380};
    p.mid = {252, 384};
    p.chest = {312, 382};
    p.rHip = 64;
    p.rMid = 67;
    p.rChest = 61;
    p.head = {368, 318};
    p.eyeOpen = 0.35;
    p.legs[0] = {0.95, 0.35, {330, pawY}, 1, 0, 1};
    p.legs[2] = {0.9, 0.3, {306, pawY}, 1, 0, 1};
    p.legs[1] = {0.05, 0.25, {182, pawY}, -1, 0, 1};
    p.legs[3] = {0.0, 0.2, {158, pawY}, -1, 0, 1};
    p.tailAngles = {-175, -165, -150, -135, -120, -105};
    return p;
}

CatPose CatPoses::hang() {
    CatPose p = stand();
    // The line from hip to chest now runs upwards, so a positive rootS, the belly side, points to
    // the right.
    p.hip = {258, 312};
    p.mid = {258, 266};
    p.chest = {262, 220};
    p.rHip = 54;
    p.rMid = 55;
    p.rChest = 50;
    p.head = {268, 150};
    p.headR = 76;
    p.yaw = 16;
    p.eyeOpen = 1;
    p.look = {0, 0.35};
    p.earFlat = 0.25;
    p.scruff = true;
    // Everything hangs: paws limp and pointing down, the tail straight below.
    p.legs[0] = {0.78, 0.55, {302, 334}, -1, 80, 1};
    p.legs[2] = {0.74, 0.45, {288, 326}, -1, 80, 1};
    p.nearFrontOver = true;
    p.legs[1] = {0.12, 0.45, {290, 404}, -1, 85, 1};
    p.legs[3] = {0.06, 0.35, {270, 398}, -1, 85, 1};
    p.tailRootT = -0.12;
    p.tailRootS = -0.1;
    p.tailAngles = {96, 92, 90, 100, 130, 170};
    // Six segments of 19 give a tail of 114 units, against 180 with the default segment in stand.
    p.tailSegment = 19;
    return p;
}

CatPose CatPoses::slump() {
    CatPose p = sit();
    p.mid = {256, 366};
    p.chest = {290, 336};
    p.head = {330, 282};
    p.roll = 14;
    p.earFlat = 0.9;
    p.eyes = CatPose::Eyes::sad;
    p.look = {0.2, 0.8};
    p.mouth = CatPose::Mouth::frown;
    // The flag is inherited as true from sit, where the tail curls over the body; here the tail
    // lies out behind, so it has to be cleared.
    p.tailFront = false;
    p.tailAngles = {120, 160, 178, 182, 180, 172};
    return p;
}

}  // namespace whiskerly
