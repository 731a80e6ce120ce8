#include "CatPacks/PlaceholderTextureFactory.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace whiskerly::PlaceholderTextureFactory {

namespace {

// The desktop's familiar system colours, so the boxes read the same everywhere.
const QColor kPlaceholderBlue(0, 122, 255);
const QColor kPlaceholderOrange(255, 149, 0);
const QColor kPlaceholderGreen(52, 199, 89);
const QColor kPlaceholderTeal(48, 176, 199);
const QColor kPlaceholderPurple(175, 82, 222);
const QColor kPlaceholderYellow(255, 204, 0);
const QColor kPlaceholderPink(255, 45, 85);
const QColor kPlaceholderIndigo(88, 86, 214);
const QColor kPlaceholderCyan(50, 173, 230);
const QColor kPlaceholderRed(255, 59, 48);
const QColor kPlaceholderGray(142, 142, 147);

}  // namespace

Style style(CatState state) {
    switch (state) {
    case CatState::idle: return {kPlaceholderBlue, QStringLiteral("IDLE")};
    case CatState::walk: return {kPlaceholderOrange, QStringLiteral("WALK")};
    case CatState::sit: return {kPlaceholderGreen, QStringLiteral("SIT")};
    case CatState::groom: return {kPlaceholderTeal, QStringLiteral("GROOM")};
    case CatState::sleep: return {kPlaceholderPurple, QStringLiteral("ZZZ")};
    case CatState::wake: return {kPlaceholderYellow, QStringLiteral("WAKE")};
    case CatState::jump: return {kPlaceholderPink, QStringLiteral("JUMP")};
    case CatState::land: return {kPlaceholderPink, QStringLiteral("LAND")};
    case CatState::stretch: return {kPlaceholderIndigo, QStringLiteral("STRETCH")};
    case CatState::drink: return {kPlaceholderCyan, QStringLiteral("DRINK")};
    case CatState::happy: return {kPlaceholderRed, QStringLiteral("<3")};
    case CatState::dragged: return {kPlaceholderGray, QStringLiteral("DRAG")};
    case CatState::hidden: return {QColor(Qt::transparent), QString()};
    case CatState::sad: return {kPlaceholderBlue, QStringLiteral("SAD")};
    }
    // Reached only by a value outside the enumerators; it paints as blank as the hidden pose.
    return {QColor(Qt::transparent), QString()};
}

SpriteTexture texture(CatState state, int frameIndex, double boxSize, double scale) {
    // Written as a negation so that NaN falls back to 1 as well as zero and negative scales.
    if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
    const double b = std::isfinite(boxSize) && boxSize > 0 ? boxSize : 1;
    // Rounded up so that the whole square fits: 33 points at scale 1.5 make 49.5, hence 50 pixels.
    // The minimum keeps the image from being empty.
    const int pixels = std::max(1, int(std::ceil(b * scale)));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const Style s = style(state);
    {
        // The painter lives in its own block because it must finish with the image before the
        // image is moved away below.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(scale, scale);
        // For b = 100 the box spans x 15 to 85 and y 40 to 90, which leaves 10 points under it.
        // Walking shifts x to 11 on frame 0 and to 19 on frame 1.
        double x = 0.15 * b;
        if (state == CatState::walk) x += (frameIndex % 2 != 0) ? 4 : -4;
        // The picture is y-up in the scene: its box sits 0.1 b above the bottom edge.
        const QRectF box(x, b - 0.1 * b - 0.5 * b, 0.7 * b, 0.5 * b);
        QColor fill = s.color;
        // Multiplying keeps a transparent colour at alpha 0, so the hidden pose stays invisible,
        // while the opaque colours come out at 0.85.
        fill.setAlphaF(float(fill.alphaF() * 0.85));
        QPainterPath path;
        path.addRoundedRect(box, 16, 16);
        painter.fillPath(path, fill);
        if (!s.label.isEmpty()) {
            QFont font;
            font.setBold(true);
            // Points of the box, not of the paint device's resolution.
            font.setPixelSize(12);
            painter.setFont(font);
            painter.setPen(Qt::white);
            painter.drawText(box, Qt::AlignCenter, s.label);
        }
    }
    return std::make_shared<const SpriteImage>(std::move(image));
}

std::vector<SpriteTexture> textures(CatState state, int frameCount, double boxSize, double scale) {
    std::vector<SpriteTexture> pictures;
    // A count of zero or less still yields one picture, so callers never get an empty list.
    const int count = std::max(frameCount, 1);
    pictures.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) pictures.push_back(texture(state, i, boxSize, scale));
    return pictures;
}

}  // namespace whiskerly::PlaceholderTextureFactory
