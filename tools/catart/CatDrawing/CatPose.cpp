/*
 * Blends two poses into one between them. The nearer pose is copied whole first, then the numeric
 * fields are overwritten with a straight-line mix, so only the flags and enums keep the copied
 * values. A numeric field added to CatPose needs its own line here, or it will jump at the halfway
 * point instead of moving.
 */
#include "CatPose.h"

namespace whiskerly {

namespace {

// t is not clamped, so a value outside 0..1 carries on past the pose at that end.
qreal mix(qreal a, qreal b, qreal t) { return a + (b - a) * t; }
QPointF mix(const QPointF& a, const QPointF& b, qreal t) { return a + (b - a) * t; }

}  // namespace

CatPose CatPose::lerp(const CatPose& a, const CatPose& b, qreal t) {
    CatPose p = t < 0.5 ? a : b;  // discrete choices come from the nearer pose
    p.hip = mix(a.hip, b.hip, t);
    p.mid = mix(a.mid, b.mid, t);
    p.chest = mix(a.chest, b.chest, t);
    p.rHip = mix(a.rHip, b.rHip, t);
    p.rMid = mix(a.rMid, b.rMid, t);
    p.rChest = mix(a.rChest, b.rChest, t);
    p.head = mix(a.head, b.head, t);
    p.headR = mix(a.headR, b.headR, t);
    p.yaw = mix(a.yaw, b.yaw, t);
    p.roll = mix(a.roll, b.roll, t);
    p.pitch = mix(a.pitch, b.pitch, t);
    p.eyeOpen = mix(a.eyeOpen, b.eyeOpen, t);
    p.look = mix(a.look, b.look, t);
    p.mouthOpen = mix(a.mouthOpen, b.mouthOpen, t);
    p.tongue = mix(a.tongue, b.tongue, t);
    p.earFlat = mix(a.earFlat, b.earFlat, t);
    p.earTwitch = mix(a.earTwitch, b.earTwitch, t);
    p.blush = mix(a.blush, b.blush, t);
    p.haunch = mix(a.haunch, b.haunch, t);
    for (size_t i = 0; i < p.legs.size(); ++i) {
        p.legs[i].rootT = mix(a.legs[i].rootT, b.legs[i].rootT, t);
        p.legs[i].rootS = mix(a.legs[i].rootS, b.legs[i].rootS, t);
        p.legs[i].paw = mix(a.legs[i].paw, b.legs[i].paw, t);
        p.legs[i].jointForward = mix(a.legs[i].jointForward, b.legs[i].jointForward, t);
        p.legs[i].pawTilt = mix(a.legs[i].pawTilt, b.legs[i].pawTilt, t);
        p.legs[i].stretch = mix(a.legs[i].stretch, b.legs[i].stretch, t);
    }
    p.tailRootT = mix(a.tailRootT, b.tailRootT, t);
    p.tailRootS = mix(a.tailRootS, b.tailRootS, t);
    // Angles mix as plain numbers with no wrap at 180: 170 and 190 meet at 180, while 170 and -170
    // would meet at 0. The sign a pose uses thus decides which way the tail swings.
    for (size_t i = 0; i < p.tailAngles.size(); ++i) p.tailAngles[i] = mix(a.tailAngles[i], b.tailAngles[i], t);
    p.tailSegment = mix(a.tailSegment, b.tailSegment, t);
    p.bowlAt = mix(a.bowlAt, b.bowlAt, t);
    p.ripple = mix(a.ripple, b.ripple, t);
    p.offsetY = mix(a.offsetY, b.offsetY, t);
    p.offsetX = mix(a.offsetX, b.offsetX, t);
    return p;
}

}  // namespace whiskerly
