/*
 * Keeps the on/off state in the checkable button base and draws it by hand. Changes arrive through
 * the toggled signal, which passes them to onToggled unless setValue() has raised setting_. The
 * drawing is a static function that needs no switch instance, so other widgets can share the same
 * look.
 */
#include "Theme/ThemeSwitch.h"

#include <QPainter>

namespace whiskerly {

ThemeSwitch::ThemeSwitch(bool on, QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setChecked(on);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::toggled, this, [this](bool checked) {
        if (!setting_ && onToggled) onToggled(checked);
    });
}

void ThemeSwitch::setValue(bool on) {
    // setChecked() emits toggled before it returns, so the flag covers exactly that signal.
    setting_ = true;
    setChecked(on);
    setting_ = false;
}

void ThemeSwitch::setTint(const ThemeColor& tint) {
    if (tint_ == tint) return;
    tint_ = tint;
    update();
}

QSize ThemeSwitch::sizeHint() const { return {bareWidth, bareHeight}; }

void ThemeSwitch::paintSwitch(QPainter& painter, const QRectF& rect, bool on, bool enabled, const ThemeColor& tint,
                              const QWidget* widget) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A disabled switch keeps showing its value, only fainter.
    if (!enabled) painter.setOpacity(painter.opacity() * 0.45);
    const QRectF track(rect.center().x() - trackWidth / 2.0, rect.center().y() - trackHeight / 2.0, trackWidth,
                       trackHeight);
    QColor off = Theme::textSecondary.resolve(widget);
    off.setAlphaF(0.35f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(on ? tint.resolve(widget) : off);
    painter.drawRoundedRect(track, trackHeight / 2.0, trackHeight / 2.0);
    painter.setBrush(Qt::white);
    const double inset = (trackHeight - knobSize) / 2.0;
    // In the widget's own 32 by 18 rectangle the track runs from x 2 to 30 and the inset is 2, so
    // the knob starts at 4 when off and at 16 when on.
    const double x = on ? track.right() - knobSize - inset : track.left() + inset;
    painter.drawEllipse(QRectF(x, track.top() + inset, knobSize, knobSize));
    painter.restore();
}

void ThemeSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintSwitch(painter, rect(), isChecked(), isEnabled(), tint_, this);
    if (hasFocus()) {
        // paintSwitch() restored the painter, so antialiasing must be turned on again. The
        // half-point inset below keeps the one-point pen inside the widget.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(tint_.resolve(this), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
    }
}

}  // namespace whiskerly
