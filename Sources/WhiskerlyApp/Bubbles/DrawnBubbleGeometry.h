#pragma once

#include "Bubbles/BubbleFit.h"
#include "Bubbles/BubbleManifest.h"

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>

namespace whiskerly {

enum class BubbleTrail { none, aimed };

// A drawn bubble laid out in points, in the view's own coordinates (top left, y down) below
// its float headroom. The text box keeps the art's height and place but is centred across
// the cloud. With a trail the cloud sits at the top and the trail may hang 80 % of its height
// below it.
struct DrawnBubbleGeometry {
    QSizeF size;
    QRectF cloud;
    QRectF tail;  // with a trail: its first place, moved later by aiming
    QRectF button;
    QRectF text;
    QPointF tip;
    BubbleTrail trail = BubbleTrail::none;
    QSizeF tailSize;
    QPointF tipInTail;  // from the picture's left and top edges, unmirrored

    static DrawnBubbleGeometry make(const BubbleTheme& spec, QSize canvas, const BubbleFit& fit, BubbleTrail trail);
    bool operator==(const DrawnBubbleGeometry&) const = default;
};

}  // namespace whiskerly
