/*
 * Draws a still or a frame as a transparent picture of a cat with its shadow, prop and mark. The
 * constructor measures the cat over the given poses with catBounds and fixes scale_, offset_,
 * catRect_ and ground_ once. paint then uses these for whichever pose it is given, so the frames
 * of a sequence line up. Props are placed from the cat's rectangle and ground line, marks from the
 * cat or from the picture's own edges. The drawing methods change no member, so one painter can
 * serve several threads.
 */
#include "StillPainter.h"

#include "CatPainter.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace whiskerly {

namespace {

// Side of the square on which a cat is measured; the bounds are exact to one of its pixels, and
// the work grows with its square.
constexpr int boundsCanvas = 256;

QPainterPath heartPath(const QPointF& c, double r) {
    // Two mirrored curves between the tip, 0.9 r below c, and the notch, 0.45 r above it.
    QPainterPath path;
    path.moveTo(c + QPointF(0, r * 0.9));
    path.cubicTo(c + QPointF(-r * 1.4, -r * 0.1), c + QPointF(-r * 0.7, -r * 1.2), c + QPointF(0, -r * 0.45));
    path.cubicTo(c + QPointF(r * 0.7, -r * 1.2), c + QPointF(r * 1.4, -r * 0.1), c + QPointF(0, r * 0.9));
    return path;
}

QPainterPath sparklePath(const QPointF& c, double r) {
    QPainterPath path;
    path.moveTo(c + QPointF(0, -r));
    // The centre is the control point of all four curves, which pulls the sides inwards and leaves
    // four sharp points at distance r.
    path.quadTo(c, c + QPointF(r, 0));
    path.quadTo(c, c + QPointF(0, r));
    path.quadTo(c, c + QPointF(-r, 0));
    path.quadTo(c, c + QPointF(0, -r));
    return path;
}

// A "z" drawn as a stroke, so that no font is needed.
void sleepLetter(QPainter& p, const QPointF& topLeft, double size, const QColor& color) {
    QPainterPath z;
    z.moveTo(topLeft);
    z.lineTo(topLeft + QPointF(size, 0));
    z.lineTo(topLeft + QPointF(0, size));
    z.lineTo(topLeft + QPointF(size, size));
    // The width has a floor so that small pictures keep a visible letter: at 180 pixels high the
    // smaller letter is 9 pixels and 9 * 0.16 = 1.44 is raised to 1.5. The pen and the empty brush
    // stay set for whatever is drawn next.
    p.setPen(QPen(color, std::max(1.5, size * 0.16), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(z);
}

}  // namespace

// Finds the drawn extent by painting the pose and scanning its pixels, and returns it in design
// units, as the constructor expects.
QRectF StillPainter::catBounds(const CatLook& look, const CatPose& pose) {
    QImage image(boundsCanvas, boundsCanvas, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter p(&image);
        p.scale(double(boundsCanvas) / CatPainter::design, double(boundsCanvas) / CatPainter::design);
        CatPainter::paint(p, look, pose);
    }
    // Starts inside out, so the first pixel that counts sets all four edges, and a right still at
    // -1 means that none did.
    int left = boundsCanvas, top = boundsCanvas, right = -1, bottom = -1;
    for (int y = 0; y < boundsCanvas; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < boundsCanvas; ++x) {
            // Leaves out nearly clear pixels, below 16 of 255, so faint edges do not widen the
            // box.
            if (qAlpha(row[x]) < 16) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    const double unit = double(CatPainter::design) / boundsCanvas;
    // A pose that draws nothing gets the whole design square; the untouched edges would give a box
    // of negative size.
    if (right < 0) return QRectF(0, 0, CatPainter::design, CatPainter::design);
    // The edge pixels both belong to the cat, hence the + 1: left = right = 10 is one pixel wide,
    // not zero.
    return QRectF(left * unit, top * unit, (right - left + 1) * unit, (bottom - top + 1) * unit);
}

StillPainter::StillPainter(const AppArt& art, const CatLook& look, const QVector<CatPose>& poses) : art_(art), look_(look) {
    QRectF bounds;
    // The union over the poses gives one scale and one place for the whole sequence; measured
    // frame by frame, the cat would change size as it moves.
    for (const CatPose& pose : poses) bounds = bounds.isNull() ? catBounds(look, pose) : bounds.united(catBounds(look, pose));
    // The cat always stands on the design's ground line; the box below it is only the outline.
    bounds.setBottom(std::max(bounds.bottom(), CatPainter::groundY));
    const QSizeF px(art.pixels);
    const QRectF box(art.catLeft * px.width(), art.catTop * px.height(), art.catWidth * px.width(), art.catHeight * px.height());
    // The smaller ratio keeps the cat's proportions and fits it both ways. In home-hero's box of
    // 504 by 744 pixels, bounds of 252 by 248 units would give min(2, 3) = 2.
    scale_ = std::min(box.width() / bounds.width(), box.height() / bounds.height());
    // Centred across the box, standing on its bottom.
    const QSizeF drawn = bounds.size() * scale_;
    const QPointF at(box.left() + (box.width() - drawn.width()) / 2, box.bottom() - drawn.height());
    // Solved so that a design point d lands on offset_ + d * scale_, which brings the bounds' top
    // left corner to `at`. paintCat relies on this same mapping.
    offset_ = at - bounds.topLeft() * scale_;
    catRect_ = QRectF(at, drawn);
    // Can lie above catRect_'s bottom, because the bounds may reach below the ground line; props
    // and shadow go by this value and not by the rectangle.
    ground_ = offset_.y() + CatPainter::groundY * scale_;
}

QImage StillPainter::paintCat(const CatPose& pose, const ArtPalette& palette) const {
    QImage cat(art_.pixels, QImage::Format_ARGB32_Premultiplied);
    cat.fill(Qt::transparent);
    {
        QPainter p(&cat);
        // Must come before the scaling: offset_ is in picture pixels, and after scale it would be
        // multiplied by scale_ too.
        p.translate(offset_);
        p.scale(scale_, scale_);
        CatPainter::paint(p, look_, pose);
    }
    // The light palette never sets rim, and a default QColor is invalid, so light pictures end
    // here.
    if (!palette.rim.isValid()) return cat;
    // A light rim on the cat's upper left edge: the cat's shape minus itself moved down right.
    const double width = std::max(1.5, art_.pixels.height() / 160.0);
    QImage rim(cat.size(), QImage::Format_ARGB32_Premultiplied);
    rim.fill(Qt::transparent);
    {
        QPainter p(&rim);
        p.drawImage(0, 0, cat);
        // SourceIn keeps the fill only where the copied cat is, which turns it into a flat shape
        // in the rim's colour.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(rim.rect(), palette.rim);
        // DestinationOut then erases what the shifted cat covers. Moved right and down by width,
        // it leaves a band along the edges that face up and left.
        p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        p.drawImage(QPointF(width, width), cat);
    }
    QPainter p(&cat);
    // Partly clear, so the cat's own outline still shows through the rim.
    p.setOpacity(0.75);
    p.drawImage(0, 0, rim);
    return cat;
}

// Widths follow the cat and thicknesses mostly the picture's height, so a prop stays under the cat
// when its box in the table changes.
void StillPainter::paintProp(QPainter& p, const ArtPalette& palette) const {
    const QRectF c = catRect_;
    const double h = art_.pixels.height();
    p.setPen(Qt::NoPen);
    switch (art_.prop) {
    case ArtProp::cushion: {
        const QRectF top(c.left() - c.width() * 0.04, ground_ - h * 0.05, c.width() * 1.08, h * 0.1);
        // Starts at the middle of the top ellipse, on the ground line, and ends 0.04 h below it.
        // The ellipse painted afterwards hides the upper part, which leaves the visible thickness
        // of the cushion.
        const QRectF side = top.adjusted(0, top.height() / 2, 0, h * 0.04);
        p.setBrush(palette.propShade);
        p.drawRoundedRect(side, side.height() / 2, side.height() / 2);
        p.setBrush(palette.prop);
        p.drawEllipse(top);
        p.setPen(QPen(palette.propLine, std::max(1.0, h / 200), Qt::DotLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Inset so that the dots run inside the edge like a seam.
        p.drawEllipse(top.adjusted(top.width() * 0.08, top.height() * 0.22, -top.width() * 0.08, -top.height() * 0.22));
        break;
    }
    case ArtProp::bed: {
        const QRectF rim(c.left() - c.width() * 0.06, ground_ - h * 0.1, c.width() * 1.12, h * 0.2);
        p.setBrush(palette.propShade);
        p.drawEllipse(rim);
        p.setBrush(palette.prop);
        // The inset is larger below than above, which makes the front lip thicker: at 374 pixels
        // high the rim is 74.8 high, with about 9 pixels behind and 22 in front.
        p.drawEllipse(rim.adjusted(rim.width() * 0.05, rim.height() * 0.12, -rim.width() * 0.05, -rim.height() * 0.3));
        break;
    }
    case ArtProp::mat: {
        const QRectF mat(c.left(), ground_ - h * 0.015, c.width(), h * 0.05);
        p.setBrush(palette.prop);
        p.drawRoundedRect(mat, mat.height() / 2, mat.height() / 2);
        p.setBrush(palette.propShade);
        // The rolled end: a circle twice as high as the mat, centred on its thickness and reaching
        // 0.4 of that thickness past its right end.
        p.drawEllipse(QRectF(mat.right() - mat.height() * 1.6, mat.top() - mat.height() * 0.5, mat.height() * 2, mat.height() * 2));
        break;
    }
    case ArtProp::rug: {
        const QRectF rug(c.left() - c.width() * 0.02, ground_ - h * 0.03, c.width() * 1.04, h * 0.07);
        p.setBrush(palette.prop);
        p.drawEllipse(rug);
        p.setPen(QPen(palette.propShade, std::max(1.0, h / 150)));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(rug.adjusted(rug.width() * 0.1, rug.height() * 0.25, -rug.width() * 0.1, -rug.height() * 0.25));
        break;
    }
    case ArtProp::desk: {
        const double top = ground_;
        p.setBrush(palette.propShade);
        // The legs run down to the picture's lower edge and are drawn before the table top, which
        // covers their upper ends.
        p.drawRect(QRectF(c.left() + c.width() * 0.1, top, c.width() * 0.05, h - top));
        p.drawRect(QRectF(c.right() - c.width() * 0.15, top, c.width() * 0.05, h - top));
        p.setBrush(palette.prop);
        p.drawRoundedRect(QRectF(c.left() - c.width() * 0.05, top - h * 0.01, c.width() * 1.1, h * 0.045), h * 0.01, h * 0.01);
        break;
    }
    case ArtProp::none:
        break;
    }
}

void StillPainter::paintMark(QPainter& p, const ArtPalette& palette) const {
    const QSizeF px(art_.pixels);
    const QRectF c = catRect_;
    const double u = px.height() / 100;  // one hundredth of the picture's height
    // The filled shapes below count on having no outline; a case that needs a pen sets its own.
    p.setPen(Qt::NoPen);
    switch (art_.mark) {
    case ArtMark::sparkles:
        p.setBrush(palette.mark);
        p.drawPath(sparklePath(QPointF(c.right() - c.width() * 0.05, c.top() + c.height() * 0.12), 5 * u));
        p.setBrush(palette.markSoft);
        p.drawPath(sparklePath(QPointF(c.left() + c.width() * 0.08, c.top() + c.height() * 0.3), 3.2 * u));
        p.drawPath(sparklePath(QPointF(c.right() + c.width() * 0.02, c.top() + c.height() * 0.45), 2.4 * u));
        break;
    case ArtMark::hearts:
        p.setBrush(palette.mark);
        p.drawPath(heartPath(QPointF(c.right() - c.width() * 0.06, c.top() + c.height() * 0.12), 5.5 * u));
        p.setBrush(palette.markSoft);
        p.drawPath(heartPath(QPointF(c.right() + c.width() * 0.08, c.top() + c.height() * 0.32), 3.5 * u));
        p.drawPath(heartPath(QPointF(c.left() + c.width() * 0.04, c.top() + c.height() * 0.2), 3 * u));
        break;
    case ArtMark::sleep:
        sleepLetter(p, QPointF(c.right() - c.width() * 0.2, c.top() - 2 * u), 7 * u, palette.mark);
        // The second letter is smaller and higher, as if drifting up. It needs 12 u above the cat:
        // empty-state's box starts at 16 u, so it stays inside the picture.
        sleepLetter(p, QPointF(c.right() - c.width() * 0.02, c.top() - 12 * u), 5 * u, palette.markSoft);
        break;
    case ArtMark::bubble: {
        // Placed by the picture and not by the cat, so the cat's box in the table has to leave the
        // upper right corner mostly free.
        const QRectF bubble(px.width() * 0.68, px.height() * 0.06, px.width() * 0.28, px.height() * 0.2);
        p.setBrush(palette.accentSoft);
        p.setPen(QPen(palette.mark, std::max(1.0, u * 0.8)));
        p.drawRoundedRect(bubble, bubble.height() / 2, bubble.height() / 2);
        p.setPen(Qt::NoPen);
        p.setBrush(palette.mark);
        for (int i = -1; i <= 1; ++i)
            p.drawEllipse(bubble.center() + QPointF(i * bubble.width() * 0.24, 0), 1.8 * u, 1.8 * u);
        p.setBrush(palette.accentSoft);
        // The small circle below the left end leads from the bubble towards the cat.
        p.drawEllipse(QPointF(bubble.left() + bubble.width() * 0.1, bubble.bottom() + 3 * u), 2.2 * u, 2.2 * u);
        break;
    }
    case ArtMark::clock: {
        // Also fixed to the picture: in schedule-cat the centre is at 68 and the radius is 49, so
        // the disc ends at 117, about where the cat's box begins at 0.3 * 400 = 120.
        const QPointF centre(px.width() * 0.17, px.height() * 0.3);
        const double r = px.height() * 0.13;
        p.setBrush(palette.accentSoft);
        p.setPen(QPen(palette.mark, std::max(1.5, r * 0.12)));
        p.drawEllipse(centre, r, r);
        p.setPen(QPen(palette.propLine, std::max(1.5, r * 0.1), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(centre, centre + QPointF(0, -r * 0.62));
        p.drawLine(centre, centre + QPointF(r * 0.45, r * 0.12));
        break;
    }
    case ArtMark::yarn: {
        // The centre is 0.08 of the height above the ground and the radius 0.075, so the ball all
        // but touches the ground line.
        const QPointF centre(c.right() - c.width() * 0.02, ground_ - px.height() * 0.08);
        const double r = px.height() * 0.075;
        p.setBrush(palette.mark);
        p.drawEllipse(centre, r, r);
        p.setPen(QPen(palette.markSoft, std::max(1.0, r * 0.12)));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree: each thread starts at 20 degrees and
        // spans 140, and lies 0.4 r below the one before.
        for (int i = 0; i < 3; ++i) p.drawArc(QRectF(centre.x() - r * 0.8, centre.y() - r * (0.9 - 0.4 * i), r * 1.6, r * 1.6), 20 * 16, 140 * 16);
        p.drawLine(centre + QPointF(r * 0.6, r * 0.8), centre + QPointF(r * 2.2, r * 1.0));
        break;
    }
    case ArtMark::bars: {
        const double base = ground_ - px.height() * 0.02;
        const double w = px.width() * 0.05;
        const double heights[] = {0.22, 0.36, 0.3, 0.5};
        for (int i = 0; i < 4; ++i) {
            p.setBrush(i == 3 ? palette.mark : palette.markSoft);
            const double bh = px.height() * heights[i];
            // A step of 1.5 w leaves gaps of half a bar. The fourth ends at 0.72 + 0.225 + 0.05 =
            // 0.995 of the width, so a fifth would not fit.
            p.drawRoundedRect(QRectF(px.width() * 0.72 + i * w * 1.5, base - bh, w, bh), w / 3, w / 3);
        }
        break;
    }
    case ArtMark::sun: {
        const QPointF centre(px.width() * 0.84, px.height() * 0.16);
        const double r = px.height() * 0.07;
        p.setBrush(palette.mark);
        p.drawEllipse(centre, r, r);
        p.setPen(QPen(palette.markSoft, std::max(1.0, r * 0.2), Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            const QPointF d(std::cos(a), std::sin(a));
            // Eight rays, 45 degrees apart, start clear of the disc and end at 1.9 r, or 0.133 of
            // the height, which stays below the top edge since the centre is at 0.16.
            p.drawLine(centre + d * r * 1.4, centre + d * r * 1.9);
        }
        break;
    }
    case ArtMark::drop: {
        const QPointF tip(px.width() * 0.84, px.height() * 0.1);
        const double r = px.height() * 0.06;
        QPainterPath drop;
        drop.moveTo(tip);
        // Both curves meet at the round lower end, 2.6 r below the tip; the second mirrors the
        // first back up.
        drop.cubicTo(tip + QPointF(r * 1.2, r * 1.6), tip + QPointF(r * 1.1, r * 2.6), tip + QPointF(0, r * 2.6));
        drop.cubicTo(tip + QPointF(-r * 1.1, r * 2.6), tip + QPointF(-r * 1.2, r * 1.6), tip);
        p.setBrush(palette.water);
        p.drawPath(drop);
        break;
    }
    case ArtMark::stars:
        // Kept to the cat's side: the welcome window sets its text over the rest.
        p.setBrush(palette.mark);
        p.drawPath(sparklePath(QPointF(c.right() + c.width() * 0.1, c.top() + c.height() * 0.08), 2.6 * u));
        p.setBrush(palette.markSoft);
        p.drawPath(sparklePath(QPointF(c.left() + c.width() * 0.05, c.top() + c.height() * 0.02), 1.8 * u));
        p.drawPath(sparklePath(QPointF(c.right() + c.width() * 0.18, c.top() + c.height() * 0.42), 1.4 * u));
        break;
    case ArtMark::none:
        break;
    }
}

QImage StillPainter::paint(const CatPose& pose, const ArtPalette& palette) const {
    QImage image(art_.pixels, QImage::Format_ARGB32_Premultiplied);
    // Nothing fills the background later, so the finished picture stays clear around the cat.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // A soft shadow on the ground under the cat, then the prop, the cat, and the mark above all.
    QColor shadow = palette.dark ? QColor(0, 0, 0, 90) : QColor(110, 60, 30, 40);
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawEllipse(QRectF(catRect_.left(), ground_ - art_.pixels.height() * 0.02, catRect_.width(), art_.pixels.height() * 0.06));
    paintProp(p, palette);
    // The cat comes as a picture of its own because the rim's composition works on whole images;
    // done here, it would also cut into the shadow and the prop.
    p.drawImage(0, 0, paintCat(pose, palette));
    paintMark(p, palette);
    return image;
}

}  // namespace whiskerly
