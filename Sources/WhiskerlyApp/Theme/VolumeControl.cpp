/*
 * Runs a volume row whose visible state is derived in one place. Setters, hover changes, slider
 * input and theme or show events all end in refresh(), which rewrites the slider, opacity,
 * tooltip, accessible texts and label from volume_, muted_ and hovering_. The mute button reports
 * hover to its owner and reads the owner's fields when it paints. Two flags each span a single
 * call: settingSlider_ keeps a programmatic slider move from counting as user input, and
 * animateLabel_ lets the label colour fade.
 */
#include "Theme/VolumeControl.h"

#include "Theme/Symbol.h"
#include "Theme/TextStyle.h"
#include "Theme/Theme.h"
#include "Theme/ThemeAccessibility.h"
#include "Theme/ThemeEnvironment.h"

#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QVariantAnimation>
#include <QtMath>
#include <cmath>

namespace whiskerly {

// The mute button: a symbol in a 24 × 22 frame over a round hover highlight.
class VolumeMuteButton final : public QAbstractButton {
public:
    explicit VolumeMuteButton(VolumeControl* owner) : QAbstractButton(owner), owner_(owner) {
        setFixedSize(24, 22);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    // Hover is kept in the owner, not here, because it also changes the label's words, weight and
    // colour; the owner's refresh() then repaints this button.
    void enterEvent(QEnterEvent* event) override {
        QAbstractButton::enterEvent(event);
        owner_->setHovering(true);
    }
    void leaveEvent(QEvent* event) override {
        QAbstractButton::leaveEvent(event);
        owner_->setHovering(false);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (owner_->hovering_) {
            QColor circle = Theme::textPrimary.resolve(this);
            circle.setAlphaF(0.12f);
            painter.setPen(Qt::NoPen);
            painter.setBrush(circle);
            painter.drawEllipse(QRectF(1, 0, 22, 22));
        }
        // Muted wins over hovered: a muted button keeps the accent colour under the pointer.
        const QColor tint = owner_->muted_    ? Theme::accent.resolve(this)
                            : owner_->hovering_ ? Theme::textPrimary.resolve(this)
                                                : Theme::textSecondary.resolve(this);
        const double side = TextStyles::pixelSize(TextStyle::body);
        Symbol::paint(painter, owner_->muted_ ? QStringLiteral("speaker.slash.fill") : QStringLiteral("speaker.slash"),
                      QRectF((width() - side) / 2, (height() - side) / 2, side, side), tint);
    }

private:
    VolumeControl* owner_;
};

namespace {

// Its own class, so that its accessible interface is ours rather than Qt's stock slider's.
class VolumeSlider final : public QSlider {
public:
    explicit VolumeSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
        ThemeAccessibility::mark(this, ThemeAccessibility::Kind::valueText);
    }
};

// The speaker symbol after the slider; decorative.
class VolumeSpeakerSymbol final : public QWidget {
public:
    explicit VolumeSpeakerSymbol(double side, QWidget* parent) : QWidget(parent), side_(side) {
        setFixedSize(qCeil(side), qCeil(side));
        ThemeAccessibility::mark(this, ThemeAccessibility::Kind::decorative);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        Symbol::paint(painter, QStringLiteral("speaker.wave.3.fill"), QRectF(0, 0, side_, side_),
                      Theme::textSecondary.resolve(this));
    }

private:
    double side_;
};

}  // namespace

VolumeControl::VolumeControl(double volume, bool muted, bool compact, QWidget* parent)
    : QWidget(parent), volume_(qBound(0.0, volume, 1.0)), muted_(muted), compact_(compact) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(compact ? 8 : 10);

    mute_ = new VolumeMuteButton(this);
    // A click changes nothing here: muted_ and the symbol stay as they are until the owner answers
    // with setMuted().
    connect(mute_, &QAbstractButton::clicked, this, [this] {
        if (onToggleMute) onToggleMute();
    });
    row->addWidget(mute_, 0, Qt::AlignVCenter);

    slider_ = new VolumeSlider(this);
    slider_->setRange(0, sliderSteps);
    slider_->setAccessibleName(QStringLiteral("Volume"));
    if (compact) slider_->setMaximumHeight(16);
    sliderOpacity_ = new QGraphicsOpacityEffect(slider_);
    slider_->setGraphicsEffect(sliderOpacity_);
    connect(slider_, &QSlider::valueChanged, this, [this](int value) {
        // refresh() moves the slider too; without this return its rounded position would overwrite
        // volume_ and be reported as a user's change.
        if (settingSlider_) return;
        volume_ = double(value) / sliderSteps;
        if (onVolumeChanged) onVolumeChanged(volume_);
        refresh();
        // Keys, wheel and page clicks change it without a drag: save at once.
        if (!slider_->isSliderDown() && onCommit) onCommit();
    });
    // During a drag valueChanged reports the steps without a commit, so the release saves once for
    // the whole drag.
    connect(slider_, &QSlider::sliderReleased, this, [this] {
        if (onCommit) onCommit();
    });
    row->addWidget(slider_, 1, Qt::AlignVCenter);

    const double speaker = TextStyles::pixelSize(compact ? TextStyle::caption : TextStyle::body);
    row->addWidget(new VolumeSpeakerSymbol(speaker, this), 0, Qt::AlignVCenter);

    label_ = new QLabel(this);
    labelFade_ = new QVariantAnimation(this);
    labelFade_->setDuration(120);
    // The same curve as the CSS ease-out: quick at first, slow towards the end.
    QEasingCurve easeOut(QEasingCurve::BezierSpline);
    easeOut.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    labelFade_->setEasingCurve(easeOut);
    connect(labelFade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        QPalette p = label_->palette();
        p.setColor(QPalette::WindowText, value.value<QColor>());
        label_->setPalette(p);
    });
    label_->setTextFormat(Qt::PlainText);
    // A fixed width keeps the slider, which takes the remaining space, from resizing when the text
    // goes from 5% to Unmute.
    label_->setFixedWidth(compact ? 50 : 58);
    label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ThemeAccessibility::mark(label_, ThemeAccessibility::Kind::decorative);
    row->addWidget(label_, 0, Qt::AlignVCenter);

    // Must come last: refresh() uses the slider, its effect, the button and the label without null
    // checks.
    refresh();
}

int VolumeControl::percent(double volume) { return int(std::lround(volume * 100)); }

void VolumeControl::setVolume(double volume) {
    volume_ = qBound(0.0, volume, 1.0);
    refresh();
}

void VolumeControl::setMuted(bool muted) {
    muted_ = muted;
    refresh();
}

void VolumeControl::setHovering(bool hovering) {
    hovering_ = hovering;
    // The colour eases over 0.12 s when the hover state changes.
    animateLabel_ = true;
    // The flag spans just this refresh, so colour changes from setMuted() or a theme change apply
    // at once.
    refresh();
    animateLabel_ = false;
}

void VolumeControl::setLabelColor(const QColor& color) {
    const auto apply = [this](const QColor& c) {
        QPalette p = label_->palette();
        p.setColor(QPalette::WindowText, c);
        label_->setPalette(p);
    };
    // A repeated refresh with the same target leaves a running fade alone instead of cutting it
    // short.
    if (color == labelColor_) return;
    const QColor from = labelColor_.isValid() ? labelColor_ : color;
    labelColor_ = color;
    // A fade still running would keep writing its old colours over the new one.
    labelFade_->stop();
    if (!animateLabel_ || ThemeEnvironment::reducesMotion(this)) {
        apply(color);
        return;
    }
    labelFade_->setStartValue(from);
    labelFade_->setEndValue(color);
    labelFade_->start();
}

bool VolumeControl::event(QEvent* event) {
    // Colours resolve against this widget, so they are looked up again when the theme environment
    // changes or the widget is shown.
    if (event->type() == ThemeEnvironment::changedEventType() || event->type() == QEvent::Show) refresh();
    return QWidget::event(event);
}

QString VolumeControl::labelText() const {
    // Hovering shows what a click would do, otherwise the current state: unmuted at 0.456 it reads
    // 46%, under the pointer Mute.
    if (hovering_) return muted_ ? QStringLiteral("Unmute") : QStringLiteral("Mute");
    return muted_ ? QStringLiteral("Muted") : QStringLiteral("%1%").arg(percent(volume_));
}

QString VolumeControl::muteToolTip() const {
    return muted_ ? QStringLiteral("Unmute: cat sounds back at %1%").arg(percent(volume_))
                  : QStringLiteral("Mute cat sounds");
}

QString VolumeControl::sliderValueText() const {
    return muted_ ? QStringLiteral("muted") : QStringLiteral("%1 percent").arg(percent(volume_));
}

void VolumeControl::refresh() {
    // volume_ keeps its precision: 0.4567 puts the slider at 457, yet volume_ stays 0.4567 because
    // the guarded setValue() does not write back.
    const int position = int(std::lround(volume_ * sliderSteps));
    // A handle held by the user is not moved from here; the next drag step replaces volume_ again.
    if (slider_->value() != position && !slider_->isSliderDown()) {
        settingSlider_ = true;
        slider_->setValue(position);
        settingSlider_ = false;
    }
    sliderOpacity_->setOpacity(muted_ ? 0.45 : 1.0);
    ThemeAccessibility::setValueText(slider_, sliderValueText());
    mute_->setToolTip(muteToolTip());
    mute_->setAccessibleName(muted_ ? QStringLiteral("Unmute") : QStringLiteral("Mute"));
    label_->setText(labelText());
    label_->setFont(TextStyles::font(compact_ ? TextStyle::caption : TextStyle::body,
                                     hovering_ ? QFont::DemiBold : QFont::Normal));
    setLabelColor((muted_ || hovering_ ? Theme::accent : Theme::textSecondary).resolve(this));
    mute_->update();
}

}  // namespace whiskerly
