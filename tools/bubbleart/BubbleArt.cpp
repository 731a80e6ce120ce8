/*
 * Paints the bubble's cloud, trail and buttons from geometry and a palette, and describes the same
 * pictures in a manifest. frame() turns a clip name and index into scale, opacity and growth
 * values, which cloudFrame and trailFrame draw through the shared paintShape. theme() lists the
 * frame names, rates and rectangles, so its frame counts have to agree with the tables in frame().
 * No state is kept except the palette list, which is built once.
 */
#include "BubbleArt.h"

#include "Bubbles/CloudGeometry.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace whiskerly::BubbleArt {

namespace {

// The cloud: an ellipse ringed by bumps, centred low on the canvas so that its bottom reaches
// close to the lower edge, where the trail tucks under it.
constexpr double kCloudX = 260;
// With bumps centred on the ellipse the cloud reaches 124 + 34 = 158 below its centre, to y = 332
// of 340. At the largest scale, 1.02, and with half the outline it comes to about 337.7, still
// inside the canvas.
constexpr double kCloudY = 174;
constexpr CloudEllipse kCloudEllipse{214, 124};
constexpr double kCloudBump = 34;

// The trail's puffs in the tail square: centre and radius, from the cloud down to the tip.
struct TrailPuff {
    double x, y, r;
};
// The last puff has to cover the tip below: from (100, 106) to (105, 112) is about 7.8, just
// within its radius of 8.
constexpr TrailPuff kTrail[] = {{44, 40, 17}, {76, 78, 12}, {100, 106, 8}};
constexpr double kTailX = 270;
// 340 - 0.2 * 128 = 314.4, so the tail square starts 25.6 pixels above the canvas's lower edge.
constexpr double kTailY = canvasHeight - 0.2 * tailSide;  // the top fifth overlaps the canvas
constexpr QPointF kTipInTail{105, 112};

QColor srgb(int r, int g, int b) { return QColor(r, g, b); }

// Scales the cloud about its own centre. The bumps are placed on the full-size ellipse and scaled
// afterwards, so each frame has the same bumps in the same directions. Winding fill keeps overlaps
// solid, and simplified() merges the circles, so the outline follows the outer edge instead of
// crossing the inside.
QPainterPath cloudPath(double scale) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    const CloudEllipse e{kCloudEllipse.a * scale, kCloudEllipse.b * scale};
    path.addEllipse(QPointF(kCloudX, kCloudY), e.a, e.b);
    for (const CloudPoint& c : CloudGeometry::bumpCentres(kCloudEllipse, kCloudBump))
        path.addEllipse(QPointF(kCloudX + c.x * scale, kCloudY + c.y * scale), kCloudBump * scale, kCloudBump * scale);
    return path.simplified();
}

// The gradient spans the given bounds, not the path, so the colours stay in place while a shape
// grows or shrinks, and a puff takes the shade of its height.
void paintShape(QPainter& p, const QPainterPath& path, const BubblePalette& palette, double opacity, const QRectF& bounds) {
    p.save();
    p.setOpacity(opacity);
    QLinearGradient fill(bounds.topLeft(), bounds.bottomLeft());
    fill.setColorAt(0, palette.fillTop);
    fill.setColorAt(1, palette.fillBottom);
    p.setPen(QPen(palette.outline, outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(path);
    p.restore();
}

QImage blank(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before painting.
    image.fill(Qt::transparent);
    return image;
}

QImage cloudFrame(const BubblePalette& palette, double scale, double opacity, double burst) {
    QImage image = blank(canvasWidth, canvasHeight);
    // Keeps the last dismiss frame empty: at opacity 0 and burst 1 the puffs below would still be
    // drawn at 0.2 * 0.4 = 0.08.
    if (opacity <= 0) return image;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The half sizes are the ellipse's plus one bump: 214 + 34 = 248 and 124 + 34 = 158.
    const QRectF bounds(kCloudX - 248, kCloudY - 158, 496, 316);
    paintShape(p, cloudPath(scale), palette, opacity, bounds);
    if (burst > 0) {
        // Leaving, the cloud lets go of small puffs that drift outwards and fade.
        const auto bumps = CloudGeometry::bumpCentres(kCloudEllipse, kCloudBump);
        // Every second bump releases a puff. The puffs ignore the cloud's scale, so a gap opens as
        // it shrinks. At burst 0.9 a bump at (214, 0) would send its puff to 214 * 1.054 + 5.4,
        // about 231 from the centre, with radius 4.95.
        for (size_t i = 0; i < bumps.size(); i += 2) {
            const double len = std::hypot(bumps[i].x, bumps[i].y);
            const double out = 1 + 0.06 * burst;
            const double r = 9 * (1 - 0.5 * burst);
            const double x = kCloudX + bumps[i].x * out + bumps[i].x / len * 6 * burst;
            const double y = kCloudY + bumps[i].y * out + bumps[i].y / len * 6 * burst;
            QPainterPath puff;
            puff.addEllipse(QPointF(x, y), r, r);
            paintShape(p, puff, palette, std::min(1.0, opacity + 0.2) * (1 - 0.6 * burst), bounds);
        }
    }
    return image;
}

// `grown`: how far each puff has come in (0 to 1) for this frame.
QImage trailFrame(const BubblePalette& palette, const double (&grown)[3]) {
    QImage image = blank(tailSide, tailSide);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(0, 0, tailSide, tailSide);
    for (int i = 0; i < 3; ++i) {
        // A puff that has not begun must be skipped, because the formulas below start at 0.55 of
        // the radius and 0.35 opacity, not at nothing.
        if (grown[i] <= 0) continue;
        QPainterPath puff;
        const TrailPuff& t = kTrail[i];
        // At 0.4 the first puff has radius 17 * 0.73 = 12.41 and opacity 0.61.
        puff.addEllipse(QPointF(t.x, t.y), t.r * (0.55 + 0.45 * grown[i]), t.r * (0.55 + 0.45 * grown[i]));
        paintShape(p, puff, palette, std::min(1.0, 0.35 + 0.65 * grown[i]), bounds);
    }
    return image;
}

std::vector<QString> frameNames(const QString& clip, int count) {
    std::vector<QString> names;
    // The number is padded to three digits: the second frame of "show" is "show_001".
    for (int i = 0; i < count; ++i) names.push_back(QStringLiteral("%1_%2").arg(clip).arg(i, 3, 10, QLatin1Char('0')));
    return names;
}

}  // namespace

const std::vector<BubblePalette>& palettes() {
    // Text and link colours are the bubble text view's; the fills keep both well readable.
    static const std::vector<BubblePalette> all = {
        {QStringLiteral("light"), srgb(255, 253, 248), srgb(246, 243, 238), srgb(116, 136, 172), srgb(35, 57, 91),
         srgb(59, 92, 143), srgb(232, 240, 252), srgb(206, 220, 242)},
        {QStringLiteral("dark"), srgb(48, 55, 76), srgb(38, 44, 62), srgb(150, 170, 210), srgb(242, 246, 255),
         srgb(185, 204, 240), srgb(64, 76, 104), srgb(84, 100, 136)},
    };
    return all;
}

// Names and geometry are the same for each theme; only the colours differ. Both rectangles are
// centred on the cloud: 100 + 160 and 195 + 65 are both 260.
BubbleTheme theme() {
    BubbleTheme t;
    t.show = {frameNames(QStringLiteral("show"), 3), 24};
    t.idle = {frameNames(QStringLiteral("idle"), 1), 24};
    t.dismiss = {frameNames(QStringLiteral("dismiss"), 6), 24};
    t.tailIn = {frameNames(QStringLiteral("tailIn"), 4), 24};
    t.tailIdle = {frameNames(QStringLiteral("tailIdle"), 1), 24};
    t.tailOut = {frameNames(QStringLiteral("tailOut"), 4), 24};
    t.buttonNormal = QStringLiteral("button_normal");
    t.buttonPressed = QStringLiteral("button_pressed");
    t.textRect = {100, 78, 320, 144};
    t.buttonRect = {195, 230, 130, 56};
    t.tailRect = {kTailX, kTailY, tailSide, tailSide};
    t.tailTip = {kTailX + kTipInTail.x(), kTailY + kTipInTail.y()};
    t.tailInStart = 0.25;
    return t;
}

BubbleManifest manifest() {
    BubbleManifest m;
    m.schemaVersion = 1;
    m.canvasWidth = canvasWidth;
    m.canvasHeight = canvasHeight;
    for (const BubblePalette& palette : palettes()) m.themes[palette.theme] = theme();
    return m;
}

// Indexes wrap around the clip's table, so a count in theme() above the table's length would
// repeat drawings. "show" overshoots to 1.02 before "idle" rests at 1. A name that matches no
// branch is drawn as "tailOut".
QImage frame(const BubblePalette& palette, const QString& clip, int index) {
    if (clip == QLatin1String("show")) {
        const double scales[] = {0.55, 0.88, 1.02};
        const double opacity[] = {0.45, 0.85, 1};
        return cloudFrame(palette, scales[index % 3], opacity[index % 3], 0);
    }
    if (clip == QLatin1String("idle")) return cloudFrame(palette, 1, 1, 0);
    if (clip == QLatin1String("dismiss")) {
        const double scales[] = {1.02, 0.98, 0.9, 0.8, 0.7, 0.6};
        const double opacity[] = {1, 0.85, 0.62, 0.4, 0.2, 0};
        const double burst[] = {0, 0.2, 0.45, 0.7, 0.9, 1};
        return cloudFrame(palette, scales[index % 6], opacity[index % 6], burst[index % 6]);
    }
    if (clip == QLatin1String("tailIn")) {
        // Each row is a frame and each column a puff, from the cloud to the tip. The last row
        // equals the resting trail, so the change to "tailIdle" does not jump.
        const double grown[4][3] = {{0.4, 0, 0}, {1, 0.4, 0}, {1, 1, 0.4}, {1, 1, 1}};
        return trailFrame(palette, grown[index % 4]);
    }
    if (clip == QLatin1String("tailIdle")) {
        const double all[3] = {1, 1, 1};
        return trailFrame(palette, all);
    }
    // The growth in reverse, tip first, ending with an empty picture.
    const double gone[4][3] = {{1, 1, 0.4}, {1, 0.4, 0}, {0.4, 0, 0}, {0, 0, 0}};
    return trailFrame(palette, gone[index % 4]);
}

QImage button(const BubblePalette& palette, bool pressed) {
    QImage image = blank(buttonSide, buttonSide);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The pill is centred in the 160-pixel square (12 + 136 + 12 across, 52 + 56 + 52 down) and
    // moves down 3 when pressed. The corner radius of 28 is half its height, which makes the ends
    // round.
    const QRectF pill(12, 52 + (pressed ? 3 : 0), 136, 56);
    p.setPen(QPen(palette.outline, 4));
    p.setBrush(pressed ? palette.buttonPressed : palette.button);
    p.drawRoundedRect(pill, 28, 28);
    return image;
}

// The order of the colours does not matter, since the lighter one is always divided by the darker.
// The 0.05 keeps black from dividing by zero: white on black gives 1.05 / 0.05 = 21.
double contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace whiskerly::BubbleArt
