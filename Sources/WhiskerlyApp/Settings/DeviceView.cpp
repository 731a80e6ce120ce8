/*
 * Paints one screen as a small device that can be chosen: its face with the wallpaper, a laptop
 * base or a monitor stand, and its name below. All measures derive from the face size, and
 * sizeHint and paintEvent have to agree on them because the widget resizes itself to the hint. The
 * checked state of the button doubles as the chosen state and decides the edge, the cat mark, the
 * name's style and the tooltip. The scaled wallpaper is kept between paints.
 */
#include "Settings/DeviceView.h"

#include "Theme/Symbol.h"
#include "Theme/TextStyle.h"
#include "Theme/Theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace whiskerly {

namespace {

// A rectangle whose top and bottom corners round differently.
QPainterPath roundedShape(const QRectF& r, double top, double bottom) {
    // Runs clockwise from the end of the top left corner. Each curve uses the rectangle's corner
    // as its control point. With a radius of 0 the straight line already reaches the corner, so
    // the curve is left out.
    QPainterPath path;
    path.moveTo(r.left() + top, r.top());
    path.lineTo(r.right() - top, r.top());
    if (top > 0) path.quadTo(r.right(), r.top(), r.right(), r.top() + top);
    path.lineTo(r.right(), r.bottom() - bottom);
    if (bottom > 0) path.quadTo(r.right(), r.bottom(), r.right() - bottom, r.bottom());
    path.lineTo(r.left() + bottom, r.bottom());
    if (bottom > 0) path.quadTo(r.left(), r.bottom(), r.left(), r.bottom() - bottom);
    path.lineTo(r.left(), r.top() + top);
    if (top > 0) path.quadTo(r.left(), r.top(), r.left() + top, r.top());
    path.closeSubpath();
    return path;
}

QFont nameFont(bool chosen) {
    QFont font = TextStyles::font(TextStyle::caption2);
    font.setWeight(chosen ? QFont::DemiBold : QFont::Normal);
    return font;
}

}  // namespace

DeviceView::DeviceView(Screen screen, QSizeF face, bool chosen, QImage wallpaper, QWidget* parent)
    : QAbstractButton(parent), screen_(std::move(screen)), face_(face), wallpaper_(std::move(wallpaper)) {
    // Has to come before setChecked, which QAbstractButton ignores on a button that isn't
    // checkable.
    setCheckable(true);
    setChecked(chosen);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(screen_.name);
    updateTexts();
    resize(sizeHint());
}

void DeviceView::setFaceSize(QSizeF face) {
    if (face == face_) return;
    face_ = face;
    resize(sizeHint());
    update();
}

void DeviceView::setChosen(bool chosen) {
    if (chosen == isChecked()) return;
    setChecked(chosen);
    updateTexts();
    update();
}

void DeviceView::updateTexts() {
    setToolTip((isChecked() ? QStringLiteral("Your cat is on ") : QStringLiteral("Show your cat on ")) + screen_.name);
}

// In bounding-box coordinates 0 to 1 spans whatever shape is filled, so this one gradient runs
// from light at the top to dark at the bottom of the base, the neck and the foot alike.
const QLinearGradient& DeviceView::silver() {
    static const QLinearGradient gradient = [] {
        QLinearGradient g(0, 0, 0, 1);
        g.setCoordinateMode(QGradient::ObjectBoundingMode);
        g.setColorAt(0, QColor::fromRgbF(0.86f, 0.86f, 0.86f));
        g.setColorAt(1, QColor::fromRgbF(0.62f, 0.62f, 0.62f));
        return g;
    }();
    return gradient;
}

QSize DeviceView::sizeHint() const {
    // Measured in the heavier font of a chosen device, whether or not this one is chosen, so
    // choosing it doesn't change the hint.
    const QFontMetrics metrics(nameFont(true));
    // The stand is 1.14 times as wide as the face, which leaves 0.07 on each side: a face 100 wide
    // gives a widget 114 wide.
    return {int(std::ceil(1.14 * face_.width())),
            int(std::ceil(face_.height() + standHeight() + nameGap + metrics.height()))};
}

QPixmap DeviceView::wallpaperFor(QSize size, double ratio) {
    const QSize pixels = size * ratio;
    if (scaled_.isNull() || scaled_.size() != pixels) {
        // Fill and crop, once per size: the picture is large and shared by every device.
        const QImage filled = wallpaper_.scaled(pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        // Cuts equal parts from both overhanging sides. A square picture filled into 200 x 100
        // pixels becomes 200 x 200, and the crop starts at y = (200 - 100) / 2 = 50.
        const QRect crop((filled.width() - pixels.width()) / 2, (filled.height() - pixels.height()) / 2,
                         pixels.width(), pixels.height());
        scaled_ = QPixmap::fromImage(filled.copy(crop));
        // Tells the painter how dense the pixmap is. Without it, a pixmap made for a ratio of 2
        // would be drawn at twice the intended width and height.
        scaled_.setDevicePixelRatio(ratio);
    }
    return scaled_;
}

void DeviceView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool chosen = isChecked();
    const double w = face_.width(), h = face_.height();
    const QRectF face(0.07 * w, 0, w, h);

    QPainterPath bezel;
    bezel.addRoundedRect(face, 5, 5);
    painter.fillPath(bezel, Qt::black);

    const QRectF picture = face.adjusted(3, 3, -3, -3);
    // A face of 6 or less in either direction has no room inside the bezel, so there is no picture
    // to scale or draw.
    if (picture.width() > 0 && picture.height() > 0) {
        QPainterPath clip;
        clip.addRoundedRect(picture, 3, 3);
        // Saving and restoring limits the clip to the picture; the edge, stand and name drawn
        // later lie outside it.
        painter.save();
        painter.setClipPath(clip);
        if (!wallpaper_.isNull()) {
            painter.drawPixmap(picture.topLeft(), wallpaperFor(picture.size().toSize(), devicePixelRatioF()));
        } else {
            QLinearGradient fallback(picture.topLeft(), picture.bottomRight());
            fallback.setColorAt(0, Theme::accent.resolve(this));
            fallback.setColorAt(1, Theme::level.resolve(this));
            painter.fillRect(picture, fallback);
        }
        painter.restore();
    }

    if (screen_.isBuiltIn) {
        // A face 100 wide gets a notch of 12, one 50 wide the minimum of 8. Its square top meets
        // the black bezel, so the two look like one piece.
        const double notchWidth = std::max(8.0, 0.12 * w);
        painter.fillPath(roundedShape(QRectF(face.center().x() - notchWidth / 2, face.top() + 3, notchWidth, 3), 0, 2),
                         Qt::black);
    }

    if (chosen) {
        // The mark follows the face's height within limits: 64 gives 15.36, 40 would give 9.6 and
        // is raised to 12, and 100 would give 24 and is held at 20.
        const double side = std::clamp(0.24 * h, 12.0, 20.0);
        const QRectF mark(face.center().x() - side / 2, face.bottom() - 4 - side, side, side);
        // A translucent black copy half a pixel lower goes first and acts as a shadow under the
        // accent mark.
        Symbol::paint(painter, QStringLiteral("cat.fill"), mark.translated(0, 0.5), QColor(0, 0, 0, 84));
        Symbol::paint(painter, QStringLiteral("cat.fill"), mark, Theme::accent.resolve(this));
    }

    const double stroke = chosen ? 2.5 : 1;
    QColor edge = chosen ? Theme::accent.resolve(this) : QColor(255, 255, 255, 38);
    painter.setPen(QPen(edge, stroke));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so the path moves in by half the stroke, 1.25 for a chosen
    // device, to keep the line within the face.
    painter.drawRoundedRect(face.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2), 5, 5);
    if (hasFocus() && !chosen) {
        painter.setPen(QPen(Theme::accent.resolve(this), 1, Qt::DashLine));
        painter.drawRoundedRect(face.adjusted(-1, -1, 1, 1), 6, 6);
    }

    const double deviceWidth = 1.14 * w;
    // Starts at the bottom of the face and grows by the stand's height: 6 for the laptop base, or
    // 11 for a neck of 8 and a foot of 3. standHeight() has to give the same values, or the name
    // no longer fits the height from sizeHint.
    double nameTop = h;
    if (screen_.isBuiltIn) {
        const QRectF base(0, h, deviceWidth, 6);
        painter.fillPath(roundedShape(base, 1, 4), silver());
        const double groove = 0.16 * w;
        painter.fillPath(roundedShape(QRectF((deviceWidth - groove) / 2, h, groove, 2), 0, 2),
                         QColor::fromRgbF(0.5f, 0.5f, 0.5f));
        nameTop += 6;
    } else {
        const double neck = std::max(6.0, 0.08 * w);
        painter.fillRect(QRectF((deviceWidth - neck) / 2, h, neck, 8), silver());
        const double foot = std::max(18.0, 0.3 * w);
        QPainterPath capsule;
        capsule.addRoundedRect(QRectF((deviceWidth - foot) / 2, h + 8, foot, 3), 1.5, 1.5);
        painter.fillPath(capsule, silver());
        nameTop += 11;
    }

    // The font drawn is also the one measured for eliding, since a chosen device's heavier name
    // needs more width.
    const QFont font = nameFont(chosen);
    painter.setFont(font);
    painter.setPen((chosen ? Theme::textPrimary : Theme::textSecondary).resolve(this));
    // The name may be wider than its device: it stays on one line, centred, elided at the map's edge.
    const QFontMetrics metrics(font);
    const QRectF nameBox(0, nameTop + nameGap, width(), metrics.height());
    painter.drawText(nameBox, Qt::AlignHCenter | Qt::AlignTop,
                     metrics.elidedText(screen_.name, Qt::ElideRight, width()));
}

}  // namespace whiskerly
