#pragma once

#include "Bubbles/BubbleManifest.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QString>
#include <vector>

namespace whiskerly {

// The colours of one theme of the bubble art, and the text colours its fills must carry.
struct BubblePalette {
    QString theme;
    QColor fillTop;
    QColor fillBottom;
    QColor outline;
    QColor text;  // the bubble text drawn over the art
    QColor link;  // the title line and links
    QColor button;
    QColor buttonPressed;
};

// Draws the bubble art: a thought cloud of 520 by 340 pixels (half a point each), a trail of
// three puffs in a 128-pixel square that hangs under it, and the two button pictures.
namespace BubbleArt {

inline constexpr int canvasWidth = 520;
inline constexpr int canvasHeight = 340;
inline constexpr int tailSide = 128;
inline constexpr int buttonSide = 160;
inline constexpr double outlineWidth = 5;

const std::vector<BubblePalette>& palettes();

// The manifest entry of a theme: frame names, rates, rects and the tip.
BubbleTheme theme();
BubbleManifest manifest();

// Frame `index` of a clip ("show", "idle", "dismiss", "tailIn", "tailIdle", "tailOut").
QImage frame(const BubblePalette& palette, const QString& clip, int index);
QImage button(const BubblePalette& palette, bool pressed);

// WCAG contrast ratio of two opaque colours.
double contrast(const QColor& a, const QColor& b);

}  // namespace BubbleArt
}  // namespace whiskerly
