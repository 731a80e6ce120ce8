/*
 * A checkable button that paints itself as a switch and reports changes through onToggled. Clicks
 * and setValue() both end in the toggled signal, and setting_ tells them apart. The drawing is
 * static, so the same switch can be painted inside another widget.
 */
#include "Theme/SmallSwitch.h"

#include "Theme/Theme.h"

#include <QPainter>

namespace whiskerly {

SmallSwitch::SmallSwitch(bool on, QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setChecked(on);
    setFixedSize(width, height);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::toggled, this, [this](bool checked) {
        if (!setting_ && onToggled) onToggled(checked);
    });
}

void SmallSwitch::setValue(bool on) {
    // setChecked() emits toggled before it returns, so the flag is up exactly while the handler
    // runs.
    setting_ = true;
    setChecked(on);
    setting_ = false;
}

void SmallSwitch::paintSwitch(QPainter& painter, const QRectF& box, bool on, const QWidget* widget) {
    // In a 32 × 18 box the track runs from x 2 to 30 and y 1 to 17.
    const QRectF track(box.right() - 30, box.top() + (box.height() - 16) / 2.0, 28, 16);
    QColor off = Theme::textSecondary.resolve(widget);
    off.setAlphaF(0.35f);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(on ? Theme::accent.resolve(widget) : off);
    painter.drawRoundedRect(track, 8, 8);
    painter.setBrush(Qt::white);
    const double knob = 12;
    // The knob keeps 2 points from the track's end: with that track, x is 16 when on and 4 when
    // off.
    const double x = on ? track.right() - knob - 2 : track.left() + 2;
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
    painter.restore();
}

void SmallSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A disabled switch reads as dimmed, as the rest of its row.
    if (!isEnabled()) painter.setOpacity(0.45);
    paintSwitch(painter, QRectF(rect()), isChecked(), this);
    if (hasFocus()) {
        // Set again because paintSwitch() restored the painter's state.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Theme::accent.resolve(this), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
    }
}

}  // namespace whiskerly
