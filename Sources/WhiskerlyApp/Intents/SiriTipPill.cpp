/*
 * Shows a tip about voice commands in a capsule: its main part opens the phrases dialog, its cross
 * puts the tip away for good. Each showing by the program asks the model to refresh, and the
 * model's signals bring the text up to date; the first one with motion allowed also plays a glow.
 * The dismissed flag is loaded from the defaults and gates every later setVisible. Glow level and
 * hovering are the two states that paintEvent reads, and a change to either also invalidates the
 * orb's backdrop.
 */
#include "Intents/SiriTipPill.h"

#include "Intents/SiriPhrasesSheet.h"
#include "Intents/VoiceCommands.h"
#include "Intents/VoiceCommandsModel.h"
#include "Intents/VoiceOrb.h"
#include "Platform/UserDefaults.h"
#include "Theme/Symbol.h"
#include "Theme/Theme.h"
#include "Theme/ThemeEnvironment.h"
#include "Theme/ThemeText.h"

#include <QDialog>
#include <cmath>
#include <QEasingCurve>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace whiskerly {

namespace {

// The main button's whole capsule is its clickable area; its look is the pill's.
class TipBody final : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

protected:
    // Draws nothing itself: the capsule is painted by the parent, and the orb and label are child
    // widgets. The override has to exist because QAbstractButton leaves paintEvent pure virtual.
    void paintEvent(QPaintEvent*) override {}
};

// The cross, clickable over its whole square.
class TipCross final : public QAbstractButton {
public:
    explicit TipCross(QWidget* parent) : QAbstractButton(parent) {
        // Rounded up with 4 more for a margin around the glyph: a text size of 10.5 gives 11 + 4 =
        // 15.
        const int side = int(std::ceil(TextStyles::pixelSize(TextStyle::caption2))) + 4;
        setFixedSize(side, side);
        setCursor(Qt::ArrowCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double glyph = TextStyles::pixelSize(TextStyle::caption2);
        const QRectF box(QPointF(width() / 2.0 - glyph / 2, height() / 2.0 - glyph / 2), QSizeF(glyph, glyph));
        QColor tint = Theme::textSecondary.resolve(this);
        // Fading to 60% while pressed is the only press feedback the cross gives.
        if (isDown()) tint.setAlphaF(tint.alphaF() * 0.6);
        Symbol::paint(painter, QStringLiteral("xmark"), box, tint);
    }
};

}  // namespace

SiriTipPill::SiriTipPill(VoiceCommandsModel& model, UserDefaults& defaults, QWidget* parent)
    : QWidget(parent), model_(model), defaults_(defaults), dismissed_(defaults.boolean(dismissedKey)) {
    setObjectName(QStringLiteral("qa.siriTip"));
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto* row = new QHBoxLayout(this);
    // A widget cannot paint outside its own rectangle, so glowMargin is kept free on all sides for
    // the glow. paintEvent takes the same margin off to find the capsule.
    row->setContentsMargins(glowMargin + 12, glowMargin + 7, glowMargin + 12, glowMargin + 7);
    row->setSpacing(10);

    main_ = new TipBody(this);
    main_->setToolTip(toolTipText);
    main_->setCursor(Qt::PointingHandCursor);
    // The pointer enters and leaves the button, not the pill's own area around it; the filter
    // passes those events to setHovering.
    main_->installEventFilter(this);
    auto* label = new QHBoxLayout(main_);
    label->setContentsMargins(0, 0, 0, 0);
    // The orb's shadow margin already counts toward the gap, so it is taken off to leave 8 in
    // total.
    label->setSpacing(8 - VoiceOrb::shadowMargin);
    orb_ = new VoiceOrb(18, main_);
    label->addWidget(orb_);
    label_ = new ThemeLabel(QString(), TextStyles::font(TextStyle::callout, QFont::Medium), Theme::textPrimary, main_);
    label->addWidget(label_);
    row->addWidget(main_);

    hide_ = new TipCross(this);
    hide_->setToolTip(hideToolTip);
    hide_->setAccessibleName(hideAccessibleName);
    row->addWidget(hide_);

    glow_.setDuration(glowEaseMs);
    glow_.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&glow_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        glowLevel_ = value.toDouble();
        orb_->invalidateBackdrop();
        update();
    });
    connect(main_, &QAbstractButton::clicked, this, &SiriTipPill::showPhrases);
    connect(hide_, &QAbstractButton::clicked, this, &SiriTipPill::dismiss);
    connect(&model_, &VoiceCommandsModel::installedChanged, this, &SiriTipPill::updateText);
    connect(&model_, &VoiceCommandsModel::listFailedChanged, this, &SiriTipPill::updateText);
    updateText();
    // The explicit hide matters even before the first showing: without it, Qt would show this
    // child along with its parent.
    if (dismissed_) QWidget::setVisible(false);
}

// show() and hide() come through here as well, so no caller can bring back a dismissed tip; it can
// still be hidden.
void SiriTipPill::setVisible(bool visible) { QWidget::setVisible(visible && !dismissed_); }

QString SiriTipPill::text() const { return label_->text(); }

void SiriTipPill::updateText() {
    // No assistant switch to read on this desktop: the switch stays unknown.
    setLabelText(label_, VoiceCommands::homeTip(model_.addedCount(), std::nullopt));
    label_->setAccessibleName(label_->text());
}

// The flag is set before the callback runs, so a setVisible(true) made from onDismissed leaves the
// tip hidden. Storing it keeps the tip away at the next launch.
void SiriTipPill::dismiss() {
    dismissed_ = true;
    defaults_.set(dismissedKey, true);
    QWidget::setVisible(false);
    if (onDismissed) onDismissed();
}

void SiriTipPill::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window being restored by the window system is no new showing, so it starts neither the
    // glow nor a check of the folder.
    if (event->spontaneous() || dismissed_) return;
    pulseOnce();
    model_.refresh();
}

void SiriTipPill::pulseOnce() {
    // Under Reduce Motion the flag stays unset, so the glow can come at a later showing.
    if (defaults_.boolean(pulsedKey) || ThemeEnvironment::reducesMotion(this)) return;
    // Stored before the timers fire, so another showing during the glow does not schedule a second
    // one.
    defaults_.set(pulsedKey, true);
    glowScheduled_ = true;
    // All four timers start now, so glowSteps holds delays from this moment, not from the step
    // before. Steps 0 and 2 raise the glow, 1 and 3 lower it, which makes two pulses ending at 0.
    // Passing this as context cancels the timers if the pill is destroyed first.
    for (int step = 0; step < 4; ++step)
        QTimer::singleShot(glowSteps[step], this, [this, on = step % 2 == 0] { glowTo(on ? 1 : 0); });
}

void SiriTipPill::glowTo(double level) {
    glow_.stop();
    // Starting from the level last painted avoids a jump when a step comes before the previous
    // easing has finished.
    glow_.setStartValue(glowLevel_);
    glow_.setEndValue(level);
    glow_.start();
}

void SiriTipPill::showPhrases() {
    // While a dialog is open, another click brings it to the front instead of opening a second
    // one.
    if (phrases_) {
        phrases_->raise();
        phrases_->activateWindow();
        return;
    }
    auto* dialog = new QDialog(window(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                             Qt::WindowCloseButtonHint);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setWindowTitle(SiriPhrasesSheet::title);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    // The sheet is the dialog's child, so the pointer captured for "Done" is valid for as long as
    // the button can be pressed.
    auto* sheet = new SiriPhrasesSheet(model_, [dialog] { dialog->accept(); }, dialog);
    layout->addWidget(sheet);
    // The height is read after the sheet has been built, because its rows and wrapped text decide
    // it.
    dialog->setFixedSize(SiriPhrasesSheet::sheetWidth, sheet->contentHeight());
    phrases_ = dialog;
    // open() returns at once, so the caller is not held up while the dialog is on screen.
    dialog->open();
}

bool SiriTipPill::eventFilter(QObject* watched, QEvent* event) {
    if (watched == main_) {
        if (event->type() == QEvent::Enter) setHovering(true);
        if (event->type() == QEvent::Leave) setHovering(false);
    }
    // Enter and Leave are only observed, then passed on, so the button still handles them itself.
    return QWidget::eventFilter(watched, event);
}

void SiriTipPill::setHovering(bool hovering) {
    if (hovering == hovering_) return;
    hovering_ = hovering;
    orb_->invalidateBackdrop();
    update();
}

void SiriTipPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF capsule = QRectF(rect()).adjusted(glowMargin, glowMargin, -glowMargin, -glowMargin);
    if (hovering_ && !ThemeEnvironment::reducesMotion(this)) {
        const QPointF centre = capsule.center();
        // Moving the centre to the origin and back makes the capsule grow evenly on all sides: one
        // 200 wide gains 2 on the left and 2 on the right, which falls within the glow margin.
        painter.translate(centre);
        painter.scale(1.02, 1.02);
        painter.translate(-centre);
    }
    const QColor accent = Theme::accent.resolve(this);

    // The glow: rings of fading accent just outside the capsule.
    if (glowLevel_ > 0) {
        painter.setPen(Qt::NoPen);
        // Drawn from the outermost ring inwards, each one filled, so their colours add up toward
        // the edge. The outer ones are fainter: with a margin of 9 at full glow, ring 9 has an
        // opacity of 0.55 * 0.1 / 2.5 = 0.022 and ring 1 has 0.198.
        for (int ring = glowMargin; ring >= 1; --ring) {
            QColor shade = accent;
            shade.setAlphaF(0.55 * glowLevel_ * (1.0 - double(ring) / (glowMargin + 1)) / 2.5);
            painter.setBrush(shade);
            painter.drawRoundedRect(capsule.adjusted(-ring, -ring, ring, ring), cornerRadius + ring, cornerRadius + ring);
        }
    }

    QPainterPath shape;
    shape.addRoundedRect(capsule, cornerRadius, cornerRadius);
    if (hovering_) {
        QColor tint = accent;
        tint.setAlphaF(0.12);
        painter.fillPath(shape, tint);
    }
    // Painted after the rings, because their fill also covers the inside of the capsule.
    painter.fillPath(shape, Theme::card.resolve(this));

    // Inside the edge: stronger while glowing or under the pointer.
    const double strength = std::max(glowLevel_, hovering_ ? 1.0 : 0.0);
    const double lineWidth = 1 + strength;
    QColor outline = accent;
    outline.setAlphaF(0.35 + (0.9 - 0.35) * strength);
    painter.setPen(QPen(outline, lineWidth));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so moving the path in by half the width keeps the whole line
    // inside the capsule. The radius shrinks by the same amount to keep the corners parallel to
    // the edge.
    const double inset = lineWidth / 2;
    painter.drawRoundedRect(capsule.adjusted(inset, inset, -inset, -inset), cornerRadius - inset, cornerRadius - inset);
}

}  // namespace whiskerly
