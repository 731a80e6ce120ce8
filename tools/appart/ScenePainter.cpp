/*
 * Paints a time-of-day picture from back to front: sky, stars, glow, disc and three ridges, each
 * covering the lower part of the one behind it. sceneLook gives the colours and the light's place
 * for the hour, ridge gives the outline of a hill, and paint puts them together, with other
 * positions for a share picture. The functions keep no state between calls, and the stars come
 * from a seed fixed by the scene, so a repeated call places them the same way.
 */
#include "ScenePainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <random>

namespace whiskerly::ScenePainter {

namespace {

struct SceneLook {
    QColor skyTop, skyBottom;
    QColor light;       // the sun's or the moon's glow
    // Read in the home layout only, like lightY; a share picture has a fixed place for its light.
    double lightX;      // across the sky, 0..1
    double lightY;      // down the sky, 0..1
    // Chooses the weaker glow, the smaller disc and the bite that makes it a crescent.
    bool moon;
    double stars;       // 0..1, how many
    QColor hills[3];    // far to near
};

SceneLook sceneLook(HomeScene scene) {
    // Without a default case, compilers can warn when a new scene has no look here.
    switch (scene) {
    case HomeScene::earlyMorning:
        return {QColor(0x7A, 0x8C, 0xC8), QColor(0xF8, 0xC4, 0x9A), QColor(0xFF, 0xD8, 0xA8), 0.12, 0.62, false, 0.1,
                {QColor(0x9A, 0x8C, 0xB4), QColor(0x7C, 0x86, 0x9E), QColor(0x5E, 0x78, 0x74)}};
    case HomeScene::midMorning:
        return {QColor(0x8C, 0xC4, 0xEE), QColor(0xFB, 0xE6, 0xC6), QColor(0xFF, 0xEC, 0xC0), 0.22, 0.42, false, 0,
                {QColor(0xA8, 0xC8, 0xB0), QColor(0x86, 0xB4, 0x8A), QColor(0x62, 0x9A, 0x6A)}};
    case HomeScene::lateMorning:
        return {QColor(0x74, 0xB8, 0xEC), QColor(0xDC, 0xEE, 0xF6), QColor(0xFF, 0xF4, 0xD2), 0.34, 0.26, false, 0,
                {QColor(0xA6, 0xCE, 0xAA), QColor(0x7E, 0xBA, 0x7E), QColor(0x58, 0x9E, 0x5C)}};
    case HomeScene::noon:
        return {QColor(0x5C, 0xAA, 0xEA), QColor(0xCE, 0xEA, 0xFA), QColor(0xFF, 0xFA, 0xE0), 0.5, 0.16, false, 0,
                {QColor(0xA0, 0xD0, 0xA2), QColor(0x78, 0xBE, 0x74), QColor(0x50, 0xA2, 0x52)}};
    case HomeScene::earlyAfternoon:
        return {QColor(0x64, 0xAC, 0xE6), QColor(0xDA, 0xEC, 0xF2), QColor(0xFF, 0xF2, 0xD0), 0.62, 0.22, false, 0,
                {QColor(0xA4, 0xCC, 0x9C), QColor(0x7E, 0xB8, 0x6C), QColor(0x58, 0x9A, 0x4C)}};
    case HomeScene::midAfternoon:
        return {QColor(0x78, 0xB0, 0xDE), QColor(0xF4, 0xE4, 0xC4), QColor(0xFF, 0xE4, 0xB0), 0.72, 0.34, false, 0,
                {QColor(0xB4, 0xC4, 0x98), QColor(0x90, 0xAE, 0x6A), QColor(0x6C, 0x92, 0x4C)}};
    case HomeScene::lateAfternoon:
        return {QColor(0x88, 0x9C, 0xD0), QColor(0xF8, 0xC0, 0x8C), QColor(0xFF, 0xC8, 0x84), 0.82, 0.5, false, 0,
                {QColor(0xB8, 0x98, 0x9C), QColor(0x9A, 0x7E, 0x7C), QColor(0x76, 0x64, 0x5E)}};
    case HomeScene::earlyNight:
        return {QColor(0x2A, 0x2C, 0x5E), QColor(0xE0, 0x86, 0x74), QColor(0xF4, 0xA0, 0x78), 0.9, 0.66, false, 0.3,
                {QColor(0x5E, 0x48, 0x6E), QColor(0x46, 0x38, 0x5A), QColor(0x30, 0x28, 0x44)}};
    case HomeScene::lateNight:
        return {QColor(0x14, 0x1A, 0x3A), QColor(0x3A, 0x32, 0x6A), QColor(0xE8, 0xE4, 0xF8), 0.76, 0.2, true, 0.8,
                {QColor(0x34, 0x30, 0x5A), QColor(0x26, 0x24, 0x46), QColor(0x1A, 0x1A, 0x34)}};
    case HomeScene::midnight:
        return {QColor(0x0A, 0x0E, 0x24), QColor(0x22, 0x1E, 0x46), QColor(0xDC, 0xDC, 0xF4), 0.3, 0.18, true, 1.0,
                {QColor(0x26, 0x24, 0x44), QColor(0x1C, 0x1A, 0x36), QColor(0x12, 0x12, 0x26)}};
    }
    // Reached only by a value that matches no case; noon has one, so the call goes no deeper.
    return sceneLook(HomeScene::noon);
}

// One ridge across the picture: a sum of slow waves around `level`, filled to the bottom.
QPainterPath ridge(const QSizeF& size, double level, double height, double phase, int steps = 96) {
    QPainterPath path;
    path.moveTo(0, size.height());
    // Runs to steps inclusive so that the last point lies exactly on the right edge; steps must be
    // above 0, as it divides.
    for (int i = 0; i <= steps; ++i) {
        const double x = size.width() * i / steps;
        const double t = double(i) / steps * 2 * M_PI;
        // The weights 0.6 and 0.4 add up to 1, so y stays within height of level. The far ridge of
        // a 941 pixel high home picture lies around 0.64 * 941 = 602, give or take 56. Different
        // phases give the ridges different outlines.
        const double y = level - height * (0.6 * std::sin(t * 1.1 + phase) + 0.4 * std::sin(t * 2.3 + phase * 1.7));
        path.lineTo(x, y);
    }
    path.lineTo(size.width(), size.height());
    path.closeSubpath();
    return path;
}

}  // namespace

QImage paint(HomeScene scene, QSize pixels, Layout layout) {
    const SceneLook look = sceneLook(scene);
    const QSizeF size(pixels);
    const bool share = layout == Layout::share;
    QImage image(pixels, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, look.skyTop);
    // Below this stop the gradient goes on in skyBottom, so the sky has reached its lower colour
    // about where the hills begin.
    sky.setColorAt(share ? 0.8 : 0.7, look.skyBottom);
    p.fillRect(QRectF(QPointF(), size), sky);

    // On a share picture the light stays over the header's middle, away from the cat.
    const QPointF lightAt = share ? QPointF(size.width() * 0.42, size.height() * 0.16)
                                  : QPointF(size.width() * look.lightX, size.height() * look.lightY);
    // Sizes of round things follow the shorter side: 1672 by 941 gives 941, and a sun of radius
    // 0.06 * 941 = 56 pixels.
    const double unit = std::min(size.width(), size.height());

    if (look.stars > 0) {
        // Seeded by the scene, so each scene has its own stars and repeats them on the next run.
        std::mt19937 random(1234 + int(scene));
        std::uniform_real_distribution<double> across(0, 1);
        const int count = int(look.stars * 140);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < count; ++i) {
            const QPointF at(across(random) * size.width(), across(random) * size.height() * 0.55);
            const double r = unit * (0.0012 + 0.0022 * across(random));
            const double alpha = 0.35 + 0.6 * across(random);
            // Skipped only after the star's random numbers are drawn. Skipping earlier would shift
            // the numbers of all later stars and move them.
            if (share && at.x() > size.width() * 0.5) continue;  // calm behind the cat
            QColor star(255, 250, 235);
            // A sky with few stars also has faint ones: at 0.1 the brightest get an alpha of 0.95
            // * 0.1 = 0.095.
            star.setAlphaF(alpha * look.stars);
            p.setBrush(star);
            p.drawEllipse(at, r, r);
        }
    }

    QRadialGradient glow(lightAt, unit * 0.45);
    QColor glowColor = look.light;
    glowColor.setAlphaF(look.moon ? 0.25 : 0.55);
    glow.setColorAt(0, glowColor);
    // The outer stop keeps the colour and drops only the alpha. Past the radius the gradient stays
    // at this clear stop, so filling the whole picture changes nothing there.
    glowColor.setAlphaF(0);
    glow.setColorAt(1, glowColor);
    p.fillRect(QRectF(QPointF(), size), glow);
    // Needed again because a scene without stars skips the block that sets it, and the painter's
    // default pen would outline the disc and the hills.
    p.setPen(Qt::NoPen);
    const double r = unit * (look.moon ? 0.045 : 0.06);
    p.setBrush(look.light);
    p.drawEllipse(lightAt, r, r);
    if (look.moon) {
        // A crescent: the sky's colour takes a bite out of the disc.
        QColor bite = look.skyTop;
        p.setBrush(bite);
        // The bite's centre lies about 0.51 r up and right of the disc's, with a radius of 0.85 r,
        // which leaves a crescent at the lower left about two thirds of r thick.
        p.drawEllipse(lightAt + QPointF(r * 0.45, -r * 0.25), r * 0.85, r * 0.85);
    }

    // Larger parts lie further down and smaller heights are flatter, so a share picture has low,
    // calm hills.
    const double levels[3] = {share ? 0.74 : 0.64, share ? 0.8 : 0.74, share ? 0.88 : 0.84};
    const double heights[3] = {share ? 0.03 : 0.06, share ? 0.025 : 0.05, share ? 0.02 : 0.045};
    // Must go from far to near, since each ridge is filled down to the bottom edge and would hide
    // a nearer one drawn before it.
    for (int i = 0; i < 3; ++i) {
        p.setBrush(look.hills[i]);
        p.drawPath(ridge(size, size.height() * levels[i], size.height() * heights[i], 0.9 + i * 1.9));
    }
    return image;
}

}  // namespace whiskerly::ScenePainter
