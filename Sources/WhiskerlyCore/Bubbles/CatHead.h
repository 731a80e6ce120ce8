#pragma once

#include "Platform/Geometry.h"

#include <QtGlobal>
#include <optional>
#include <span>

namespace whiskerly {

// One decoded cat frame: 8-bit RGBA, premultiplied, alpha last, row 0 at the top.
struct CatHeadFrame {
    std::span<const uchar> pixels;
    int width = 0;
    int height = 0;
    qsizetype bytesPerLine = 0;
};

// Where the head is inside the cat's sprite, as fractions of a frame (x from the left as the
// art faces right, y from the bottom), and the anchor rectangle bubbles hang from. The
// composition root owns one; main thread only.
class CatHead {
public:
    static constexpr int opaqueAlpha = 25;
    // The anchor's top lies this many points above the top of the head.
    static constexpr double anchorLift = 18;

    // The head point of one frame: the topmost row of the figure's front half and the mean
    // column of the opaque pixels in the band of a fifth of the figure below it. None when the
    // frame has no opaque pixel or the buffer does not match its size.
    static std::optional<Point> headPoint(const CatHeadFrame& frame);

    Point fraction() const { return fraction_; }
    // From the look's first idle frame, or (0.5, 1.0) without one.
    void setFraction(Point fraction) { fraction_ = fraction; }

    // Starts a scan for the tallest head; every older scan's result becomes void.
    int beginMeasurement() { return ++generation_; }
    // Raises the head to `tallest` when `generation` is the newest scan and it is higher;
    // x never changes here. Answers whether it wrote.
    bool finishMeasurement(int generation, double tallest);

    // The anchor in screen coordinates: 2 points wide around the head's x (mirrored when the
    // cat faces left), from the window's bottom to `anchorLift` above the head's top.
    Rect frame(const Rect& catFrame, bool facingLeft) const;

private:
    Point fraction_{0.5, 1.0};
    int generation_ = 0;
};

}  // namespace whiskerly
