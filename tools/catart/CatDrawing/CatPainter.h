#pragma once

#include "CatLook.h"
#include "CatPose.h"

#include <QImage>

class QPainter;

namespace whiskerly {

// Draws one frame of the cat: a round cat seen from the side, clean outlines, soft shading.
class CatPainter {
public:
    // Frames are drawn on a square of `design` units and stored at `canvas` pixels: the cat at
    // its largest on screen (200 points on a 2x display) is drawn one to one.
    static constexpr int canvas = 400;
    static constexpr int design = 512;
    static constexpr qreal pixelsPerUnit = qreal(canvas) / design;
    // The foot line, 10% of the canvas above its bottom edge.
    static constexpr qreal footAnchorY = 0.1;
    static constexpr qreal groundY = design * (1 - footAnchorY);
    // Centre of the stance, on the foot anchor.
    static constexpr qreal footAnchorX = 0.5;

    // Leg shapes shared by every pose: lengths of the two bones and radii along the leg.
    static constexpr qreal frontUpper = 50, frontLower = 44;
    static constexpr qreal hindUpper = 54, hindLower = 48;
    static constexpr qreal pawHalfHeight = 11;
    // Width of the line around the cat, outside its shapes; the line itself rests on the ground.
    static constexpr qreal outlineWidth = 6;

    static QImage render(const CatLook& look, const CatPose& pose);
    static void paint(QPainter& painter, const CatLook& look, const CatPose& pose);
};

}  // namespace whiskerly
