/*
 * Draws the status icon from shapes at whatever size is asked for, as a paw alone or as a paw
 * inside a progress ring. The drawing helpers work in fixed design coordinates, and
 * `StatusIcon::paint` first sets the transform that fits that design into the slot. The icon
 * engine holds one look and sends both direct painting and pixmap requests through that same
 * function, so the two agree.
 */
#include "StatusItem/StatusIcon.h"

#include "StatusItem/CapsuleOutline.h"
#include "Theme/PawsMark.h"
#include "Theme/Theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace whiskerly {

namespace StatusIcon {

namespace {

constexpr ThemeColor breakGreen{0x37A872, 1, 0x2E9E68, 1};

void paintPaw(QPainter& p, const StatusIconLook& look, const QColor& label) {
    // The mark at 1.15 (19.55 × 16.1) one point in from the left, centred vertically.
    const double scale = 1.15;
    const QPointF origin(1, (pawSize.height() - 14 * scale) / 2);
    PawsMarkDrawing::mark(p, scale, origin, label);
    if (look.state.badged) {
        p.setPen(Qt::NoPen);
        p.setBrush(label);
        p.drawEllipse(QRectF(pawSize.width() - 6, 1, 5, 5));
    }
}

void paintRing(QPainter& p, const StatusIconLook& look, const FocusRing& ring, const QColor& label) {
    // The inset leaves room for the strokes: the widest pen, 1.8, reaches 0.9 beyond the line,
    // within the margins of 1 and 1.5.
    const QRectF track(1, 1.5, ringSize.width() - 2, ringSize.height() - 3);
    QColor trackColor = label;
    trackColor.setAlphaF(0.3f);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(trackColor, 1.4));
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);

    // `end` is the index of the last point to draw, inclusive, so 3 joins four points; at 0 only
    // the faint track shows.
    if (const int end = CapsuleOutline::strokeEnd(ring.fraction()); end > 0) {
        // The outline is laid out with y up; the icon is drawn with y down.
        const auto outline = CapsuleOutline::chipOutline(
            Rect(track.x(), ringSize.height() - track.bottom(), track.width(), track.height()));
        QPolygonF line;
        for (int i = 0; i <= end; ++i) line << QPointF(outline[i].x, ringSize.height() - outline[i].y);
        QPen pen(ringColor(look.dark, ring.isBreak), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        if (ring.paused) {
            // 2 on, 2 off, in the pen's width units; round caps would close the gaps.
            pen.setCapStyle(Qt::FlatCap);
            // Qt counts dashes in pen widths: 2 / 1.8 is about 1.11, which times 1.8 gives 2
            // units.
            pen.setDashPattern({2 / 1.8, 2 / 1.8});
        }
        p.setPen(pen);
        p.drawPolyline(line);
    }

    // Half of the mark's 17 × 14 size at scale 1, which centres it in the track.
    PawsMarkDrawing::mark(p, 1, track.center() - QPointF(8.5, 7), label);
    if (look.state.badged) {
        p.setPen(Qt::NoPen);
        p.setBrush(label);
        // The dot spans 3 to 7.5 units below the track's top, and its right edge stays 3.5 inside
        // the track's.
        p.drawEllipse(QRectF(track.right() - 8, track.top() + 7.5 - 4.5, 4.5, 4.5));
    }
}

}  // namespace

QColor labelColor(bool dark) { return dark ? QColor::fromRgbF(1, 1, 1, 0.9f) : QColor::fromRgbF(0, 0, 0, 0.85f); }

QColor ringColor(bool dark, bool isBreak) {
    const auto mode = dark ? ThemeAppearanceMode::dark : ThemeAppearanceMode::light;
    return (isBreak ? breakGreen : Theme::accent).resolve(mode);
}

void paint(QPainter& painter, const QRectF& slot, const StatusIconLook& look) {
    // An empty slot would give a scale of zero or less.
    if (slot.isEmpty()) return;
    const QSizeF design = look.state.ring ? ringSize : pawSize;
    const double scale = look.state.ring ? slot.width() / design.width()
                                         : qMin(slot.height() / design.height(), slot.width() / design.width());
    // Limiting by height as well makes the ring fit both ways, like the paw. A 20 × 10 design in a
    // 40 × 15 slot could double by width, but height allows 1.5, so it is drawn at 30 × 15.
    const QSizeF drawn = design * qMin(scale, slot.height() / design.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (look.highlighted) {
        QColor backdrop = Theme::accent.resolve(look.dark ? ThemeAppearanceMode::dark : ThemeAppearanceMode::light);
        backdrop.setAlphaF(0.35f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(backdrop);
        const double radius = qMin(slot.width(), slot.height()) * 0.2;
        // Drawn before the transform because it fills the whole slot, in the slot's own
        // coordinates.
        painter.drawRoundedRect(slot, radius, radius);
    }
    // Moves before scaling, so the centring offset is in slot units and not multiplied by the
    // scale.
    painter.translate(slot.center() - QPointF(drawn.width() / 2, drawn.height() / 2));
    painter.scale(drawn.width() / design.width(), drawn.height() / design.height());
    const QColor label = labelColor(look.dark);
    if (look.state.ring)
        paintRing(painter, look, *look.state.ring, label);
    else
        paintPaw(painter, look, label);
    painter.restore();
}

// The icon takes ownership of the engine.
QIcon icon(const StatusIconLook& look) { return QIcon(new StatusIconEngine(look)); }

}  // namespace StatusIcon

// Mode and state are ignored, so a disabled or selected icon looks like a normal one.
void StatusIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) {
    if (painter) StatusIcon::paint(*painter, QRectF(rect), look_);
}

QPixmap StatusIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return scaledPixmap(size, mode, state, 1);
}

QPixmap StatusIconEngine::scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal scale) {
    // `size` is in device pixels; the picture is drawn at that resolution, never scaled.
    if (size.isEmpty()) return {};
    const double ratio = scale > 0 ? scale : 1;
    QPixmap pixmap(size);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap's contents are undefined until filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // The painter works in logical units: 44 pixels at ratio 2 make a slot of 22, which the
    // pixmap's ratio turns back into 44.
    StatusIcon::paint(painter, QRectF(QPointF(0, 0), QSizeF(size) / ratio), look_);
    return pixmap;
}

// Any size can be drawn exactly, so the request is returned unchanged.
QSize StatusIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State) { return size; }

QList<QSize> StatusIconEngine::availableSizes(QIcon::Mode, QIcon::State) { return StatusIcon::offeredSizes; }

QIconEngine* StatusIconEngine::clone() const { return new StatusIconEngine(look_); }

}  // namespace whiskerly
