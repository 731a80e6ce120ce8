#pragma once

#include <QPointF>
#include <array>

namespace whiskerly {

// Everything that changes from frame to frame: where the body, head, legs and tail are and what
// the face does. Canvas pixels, y down, the cat facing right. Poses blend field by field, so a
// clip is a few key poses and the frames between them.
struct CatPose {
    enum class Eyes { open, closed, happy, sad };
    enum class Mouth { smile, open, lick, frown };

    struct Leg {
        qreal rootT = 0;   // attachment along the torso (0 = hip, 1 = chest)
        qreal rootS = 0;   // and across it, in torso radii (positive = belly side)
        QPointF paw;       // centre of the paw
        qreal jointForward = 1;  // 1: the middle joint bends forward, -1: backward
        qreal pawTilt = 0; // degrees, positive = toes down
        qreal stretch = 1; // leg length factor (tucked legs are shorter)
    };

    // Torso: a tube from the hip through the middle to the chest.
    QPointF hip, mid, chest;
    qreal rHip = 60, rMid = 62, rChest = 58;

    // Head: centre, radius, yaw (0 = facing the viewer, 90 = profile to the right), roll
    // (degrees, positive = nose down) and pitch (degrees, positive = looking down).
    QPointF head;
    qreal headR = 80;
    qreal yaw = 45, roll = 0, pitch = 0;

    Eyes eyes = Eyes::open;
    qreal eyeOpen = 1;       // lids: 0 shut, 1 open
    QPointF look;            // pupil offset, -1..1
    Mouth mouth = Mouth::smile;
    qreal mouthOpen = 0;     // 0..1
    qreal tongue = 0;        // 0..1, how far the tongue shows
    qreal earFlat = 0;       // 0 up, 1 flat to the sides
    qreal earTwitch = 0;     // degrees, the near ear only
    qreal blush = 0;         // 0..1

    // nearFront, nearHind, farFront, farHind
    std::array<Leg, 4> legs;

    qreal tailRootT = -0.02, tailRootS = -0.35;
    std::array<qreal, 6> tailAngles{};  // degrees of each segment, 0 = right, -90 = up
    qreal tailSegment = 30;
    bool tailFront = false;  // tail drawn over the body (curled around it)
    bool nearFrontOver = false;  // near legs drawn over the torso, not from under it
    bool nearHindOver = false;
    bool pawOverHead = false;    // the near front leg is raised in front of the face
    qreal haunch = 0;        // 0..1, the folded thigh of a sitting cat

    bool bowl = false;       // a water bowl in front of the cat
    QPointF bowlAt;
    qreal ripple = 0;        // 0..1, the water's ring
    bool scruff = false;     // held up by the neck
    qreal offsetY = 0;       // whole-cat shift, for bobbing
    qreal offsetX = 0;

    static CatPose lerp(const CatPose& a, const CatPose& b, qreal t);
};

}  // namespace whiskerly
