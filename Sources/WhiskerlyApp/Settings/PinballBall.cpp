/*
 * Renders the ball once for each pair of appearance and pixel ratio, then reuses that pixmap.
 * Painting takes the ratio from the painter's device and the appearance from the given widget,
 * then offsets the pixmap by half its extent so that the ball is centred on the point. The layers
 * go down as shadow, body, rim and highlight, each covering part of the one before.
 */
#include "Settings/PinballBall.h"

#include "Theme/Theme.h"
#include "Theme/ThemeEnvironment.h"

#include <QPainter>
#include <QRadialGradient>
#include <cmath>
#include <map>
#include <utility>

namespace whiskerly::PinballBall {

namespace {

QColor pinballResolved(const ThemeColor& color, bool dark) {
    return color.resolve(dark ? ThemeAppearanceMode::dark : ThemeAppearanceMode::light);
}

QPixmap pinballDraw(bool dark, double ratio) {
    // Rounded up so a fractional ratio loses no edge: 20 points at 1.33 need 26.6 pixels and get
    // 27. With the ratio set before the painter opens, all drawing below is in points.
    QPixmap pixmap(int(std::ceil(extent * ratio)), int(std::ceil(extent * ratio)));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QPointF centre(extent / 2, extent / 2);
    const double r = diameter / 2;
    // A soft shadow (black at 30 %, about 1.5 points, 1 point down).
    QRadialGradient shadow(centre + QPointF(0, 1), r + 1.5);
    // With r = 6 the stop is 6 / 7.5 * 0.8 = 0.64, so the shadow keeps full strength to 4.8 points
    // from its centre and fades to nothing at 7.5.
    shadow.setColorAt(r / (r + 1.5) * 0.8, QColor(0, 0, 0, 77));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.setBrush(shadow);
    p.drawEllipse(centre + QPointF(0, 1), r + 1.5, r + 1.5);
    // Body: light at the upper left, through the accent, to a deep brown.
    const QPointF focal(centre.x() - r + diameter * 0.35, centre.y() - r + diameter * 0.3);
    // The focal point is 3 points from the centre, so the far edge lies 9 points away, past the
    // 8.4 radius; that last sliver at the lower right is plain brown.
    QRadialGradient body(focal, diameter * 0.7);
    body.setColorAt(0, QColor::fromRgbF(1.0f, 0.8f, 0.6f));
    body.setColorAt(0.5, pinballResolved(Theme::accent, dark));
    body.setColorAt(1, QColor::fromRgbF(0.62f, 0.3f, 0.08f));
    p.setBrush(body);
    p.drawEllipse(centre, r, r);
    // Rim inside the edge.
    QColor rim = pinballResolved(Theme::textPrimary, dark);
    rim.setAlphaF(0.85f);
    p.setPen(QPen(rim, 1.5));
    p.setBrush(Qt::NoBrush);
    // The 1.5-wide pen straddles its path, so an inset of half its width keeps the rim's outer
    // edge on the body's edge.
    p.drawEllipse(centre, r - 0.75, r - 0.75);
    // Highlight.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 191));
    p.drawEllipse(centre + QPointF(-0.17 * diameter, -0.2 * diameter), 0.16 * diameter, 0.11 * diameter);
    return pixmap;
}

}  // namespace

QPixmap pixmap(bool dark, double devicePixelRatio) {
    // Entries stay for the life of the process. The map has no lock, so calls belong on the GUI
    // thread, as QPixmap work does anyway.
    static std::map<std::pair<bool, double>, QPixmap> cache;
    const auto key = std::make_pair(dark, devicePixelRatio);
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, pinballDraw(dark, devicePixelRatio)).first;
    return it->second;
}

void paint(QPainter& painter, QPointF centre, const QWidget* environment) {
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap ball = pixmap(ThemeEnvironment::isDark(environment), ratio);
    painter.drawPixmap(QPointF(centre.x() - extent / 2, centre.y() - extent / 2), ball);
}

}  // namespace whiskerly::PinballBall
