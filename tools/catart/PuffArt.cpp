#include "PuffArt.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>

namespace whiskerly {

namespace {

struct Ball {
    qreal x, y, r;  // at full size, relative to the cloud's centre, in canvas pixels
    qreal drift;    // how far it flies out as the cloud breaks up
};

// The cloud's balls, bottom row wider so it sits on the ground like the cat.
constexpr std::array<Ball, 11> kBalls{{
    {0, -10, 52, 0.2},   {-50, 8, 40, 1.0},   {50, 8, 40, 1.0},  {-28, -44, 38, 0.8},
    {30, -46, 36, 0.8},  {-82, 30, 28, 1.3},  {82, 30, 28, 1.3}, {-20, 36, 36, 0.7},
    {24, 36, 34, 0.7},   {0, -70, 26, 1.1},   {-60, -22, 26, 1.2},
}};

// Size and opacity of the cloud over the eight frames: it swells to cover at frame 3.
constexpr std::array<qreal, 8> kScale{0.35, 0.62, 0.88, 1.0, 1.04, 1.02, 0.96, 0.88};
constexpr std::array<qreal, 8> kAlpha{0.9, 1.0, 1.0, 1.0, 0.92, 0.72, 0.45, 0.2};
constexpr std::array<qreal, 8> kSpread{0, 0, 0, 0, 0.25, 0.55, 0.85, 1.1};

}  // namespace

QImage PuffArt::frame(int index) {
    index = std::clamp(index, 0, frameCount - 1);
    QImage image(canvas, canvas, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(canvas / 2.0, canvas * 0.58);
    const qreal scale = kScale[index];
    const qreal spread = kSpread[index];
    p.setOpacity(kAlpha[index]);

    QPainterPath cloud;
    QVector<QPair<QPointF, qreal>> balls;
    for (const Ball& b : kBalls) {
        const QPointF dir = QPointF(b.x, b.y) / std::max<qreal>(1, std::hypot(b.x, b.y));
        // Breaking up: balls fly outward and shrink.
        const QPointF at = centre + QPointF(b.x, b.y) * scale + dir * (spread * b.drift * 36);
        const qreal r = b.r * scale * (1 - 0.45 * spread / 1.1);
        balls.append({at, r});
        cloud.addEllipse(at, r, r);
    }
    cloud.setFillRule(Qt::WindingFill);
    const QPainterPath outline = cloud.simplified();

    const QColor line(150, 150, 186);
    p.strokePath(outline, QPen(line, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QRadialGradient fill(centre + QPointF(-20, -40) * scale, 150 * scale);
    fill.setColorAt(0, QColor(255, 255, 255));
    fill.setColorAt(0.7, QColor(240, 240, 252));
    fill.setColorAt(1, QColor(214, 214, 236));
    p.fillPath(outline, fill);
    // Soft shading under each ball gives the cloud its lumps.
    p.save();
    p.setClipPath(outline);
    for (const auto& [at, r] : balls) {
        QPainterPath shade;
        shade.addEllipse(at + QPointF(0, r * 0.35), r * 0.9, r * 0.6);
        QPainterPath top;
        top.addEllipse(at + QPointF(-r * 0.1, -r * 0.15), r * 0.85, r * 0.7);
        p.fillPath(shade.subtracted(top), QColor(200, 200, 228, 90));
    }
    p.restore();
    // A few sparkles around the cloud while it is whole.
    if (index >= 1 && index <= 5) {
        const QColor spark(255, 214, 110);
        const std::array<QPointF, 4> at{QPointF(-100, -60), QPointF(96, -74), QPointF(-92, 64), QPointF(104, 44)};
        for (size_t i = 0; i < at.size(); ++i) {
            if ((index + int(i)) % 2) continue;
            const QPointF c = centre + at[i] * (0.8 + 0.05 * index);
            const qreal s = 9 + 2 * ((index + int(i)) % 3);
            QPainterPath star;
            star.moveTo(c + QPointF(0, -s));
            star.quadTo(c, c + QPointF(s, 0));
            star.quadTo(c, c + QPointF(0, s));
            star.quadTo(c, c + QPointF(-s, 0));
            star.quadTo(c, c + QPointF(0, -s));
            p.fillPath(star, spark);
        }
    }
    p.end();
    return image;
}

}  // namespace whiskerly
