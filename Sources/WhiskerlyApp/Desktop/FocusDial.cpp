/*
 * Paints a round button from the focus controller's state and turns clicks into calls on that
 * controller. The controller's change signal leads to `refresh()`, which rewrites the help text
 * and sends the arc towards the new progress, while painting reads the phase and the remaining
 * time afresh. Static functions map phase, pause and hover to a face, a text and a tint, so they
 * need no widget. The hover flag lives here and swaps the minutes for the action a tap would take.
 */
#include "Desktop/FocusDial.h"

#include "Desktop/CatMenuFocus.h"
#include "Focus/FocusCycleColors.h"
#include "Theme/Symbol.h"

#include <QEnterEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QtMath>
#include <cmath>

namespace whiskerly {

namespace {

// Scales the colour's own alpha instead of replacing it: 0.5 scaled by 0.25 gives 0.125.
QColor dialWithAlpha(QColor color, double alpha) {
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

}  // namespace

FocusDial::FocusDial(CatMenuFocus& focus, double size, QWidget* parent)
    : QAbstractButton(parent), focus_(focus), size_(size), progressAnimation_(new QVariantAnimation(this)) {
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    progressAnimation_->setDuration(300);
    progressAnimation_->setEasingCurve(QEasingCurve::Linear);
    connect(progressAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        shownProgress_ = value.toDouble();
        update();
    });
    connect(this, &QAbstractButton::clicked, this, &FocusDial::tap);
    connect(&focus_, &CatMenuFocus::changed, this, &FocusDial::refresh);
    // Both values start at the current progress, so the `refresh()` below finds no change and the
    // arc does not sweep up from 0 when the dial first appears.
    shownProgress_ = progressTarget_ = qBound(0.0, focus_.progress(), 1.0);
    refresh();
}

bool FocusDial::isRunning(FocusPhase phase) { return phase == FocusPhase::focus || isBreak(phase); }

int FocusDial::minutesLeft(double remaining) {
    // Converting NaN or infinity to int is undefined, so such a value gets the minimum instead.
    if (!std::isfinite(remaining)) return 1;
    // 61 s gives 2 and 60 s gives 1; zero or a negative rest still reads 1.
    return qMax(1, int(std::ceil(remaining / 60)));
}

QString FocusDial::helpText(FocusPhase phase, bool paused, double remaining) {
    switch (phase) {
    case FocusPhase::focus:
        if (paused) return QStringLiteral("Resume focus");
        return QStringLiteral("Pause focus, %1 min left").arg(minutesLeft(remaining));
    case FocusPhase::shortBreak:
    case FocusPhase::longBreak: return QStringLiteral("Skip break, %1 min left").arg(minutesLeft(remaining));
    case FocusPhase::idle:
    case FocusPhase::ready: return QStringLiteral("Start focus");
    }
    // Reached only with a value outside the enum; without a `default`, the compiler can warn about
    // a phase the switch lacks.
    return QStringLiteral("Start focus");
}

FocusDial::Face FocusDial::face(FocusPhase phase, bool paused, bool hovering) {
    if (!isRunning(phase)) return Face::start;
    // Tested before hovering, so a paused focus keeps offering resume under the pointer instead of
    // changing to pause.
    if (phase == FocusPhase::focus && paused) return Face::resume;
    if (hovering) return isBreak(phase) ? Face::skip : Face::pause;
    return Face::minutes;
}

QString FocusDial::glyph(Face face) {
    switch (face) {
    case Face::start:
    case Face::resume: return QStringLiteral("play.fill");
    case Face::pause: return QStringLiteral("pause.fill");
    case Face::skip: return QStringLiteral("forward.end.fill");
    case Face::minutes: return {};
    }
    return {};
}

ThemeColor FocusDial::tint(FocusPhase phase) {
    switch (phase) {
    case FocusPhase::shortBreak: return FocusCycleColors::color(FocusCycle::Kind::shortBreak);
    case FocusPhase::longBreak: return FocusCycleColors::color(FocusCycle::Kind::longBreak);
    default: return Theme::accent;
    }
}

QString FocusDial::roundedFamily() {
    // The font list is searched on the first call and the answer kept, so a family added later is
    // not noticed.
    static const QString family = [] {
        const QString quicksand = QStringLiteral("Quicksand");
        return QFontDatabase::families().contains(quicksand) ? quicksand : QFont().family();
    }();
    return family;
}

FocusDial::Face FocusDial::currentFace() const { return face(focus_.phase(), focus_.isPaused(), hovering_); }

void FocusDial::refresh() {
    const QString help = helpText(focus_.phase(), focus_.isPaused(), focus_.remaining());
    setToolTip(help);
    setAccessibleName(help);
    const double target = qBound(0.0, focus_.progress(), 1.0);
    // `qFuzzyCompare` does not work near 0, so both sides are shifted by 1. An unchanged target
    // leaves a running animation alone instead of restarting it at each change signal.
    if (!qFuzzyCompare(1 + target, 1 + progressTarget_)) {
        progressTarget_ = target;
        progressAnimation_->stop();
        // A visible dial animates from the value now drawn, not from the old target, so a change
        // in mid-animation causes no jump. A hidden one takes the target at once.
        if (isVisible()) {
            progressAnimation_->setStartValue(shownProgress_);
            progressAnimation_->setEndValue(target);
            progressAnimation_->start();
        } else {
            shownProgress_ = target;
        }
    }
    update();
}

QSize FocusDial::sizeHint() const {
    const int side = qCeil(size_);
    return {side, side};
}

bool FocusDial::hitButton(const QPoint& pos) const {
    // Clicks count inside the disc, not in the corners of the square widget. The 0.5 measures from
    // the pixel's middle: in a 44-pixel dial, pixel (0, 22) gives 462.5 against 484 and hits,
    // while (0, 0) gives 924.5 and misses.
    const QPointF centre = QRectF(rect()).center();
    const double dx = pos.x() + 0.5 - centre.x();
    const double dy = pos.y() + 0.5 - centre.y();
    return dx * dx + dy * dy <= (size_ / 2) * (size_ / 2);
}

void FocusDial::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    hovering_ = true;
    update();
}

void FocusDial::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    hovering_ = false;
    update();
}

void FocusDial::tap() {
    // A paused focus is still in the focus phase, so one call serves both pausing and resuming.
    switch (focus_.phase()) {
    case FocusPhase::idle:
    case FocusPhase::ready: focus_.start(); break;
    case FocusPhase::focus: focus_.pauseOrResume(); break;
    case FocusPhase::shortBreak:
    case FocusPhase::longBreak: focus_.skipBreak(); break;
    }
}

void FocusDial::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const FocusPhase phase = focus_.phase();
    const QColor tintColor = tint(phase).resolve(this);
    const QRectF box(QRectF(rect()).center() - QPointF(size_ / 2, size_ / 2), QSizeF(size_, size_));
    constexpr double lineWidth = 4;
    if (isRunning(phase)) {
        // The pen straddles its path, so the ring is inset by half the line width to keep its
        // outer edge inside the box.
        const QRectF ring = box.adjusted(lineWidth / 2, lineWidth / 2, -lineWidth / 2, -lineWidth / 2);
        painter.setPen(QPen(dialWithAlpha(tintColor, 0.25), lineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(ring);
        // A quarter done gives a span of -1440 sixteenths, which ends the arc at three o'clock.
        if (shownProgress_ > 0) {
            painter.setPen(QPen(tintColor, lineWidth, Qt::SolidLine, Qt::RoundCap));
            // From twelve o'clock, clockwise; Qt counts angles counter-clockwise in 16ths.
            painter.drawArc(ring, 90 * 16, -qRound(shownProgress_ * 360 * 16));
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(dialWithAlpha(tintColor, hovering_ ? 0.28 : 0.16));
        // The ring fills the outer 4 pixels, so an inset of 6 leaves a gap of 2 between it and the
        // disc.
        painter.drawEllipse(box.adjusted(6, 6, -6, -6));
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(tintColor);
        painter.drawEllipse(box);
    }

    const Face f = currentFace();
    if (f == Face::minutes) {
        paintMinutes(painter, box);
        return;
    }
    const double glyphSize = f == Face::start ? 16 : 15;
    // The start face lies on a disc filled with the tint itself, where a glyph in the tint would
    // vanish.
    const QColor glyphColor = f == Face::start ? Theme::onAccent.resolve(this) : tintColor;
    // Nudges the play triangle right by one pixel, since it looks off-centre when its box is
    // centred.
    const double shift = f == Face::start || f == Face::resume ? 1 : 0;
    const QRectF glyphBox(box.center() - QPointF(glyphSize / 2 - shift, glyphSize / 2), QSizeF(glyphSize, glyphSize));
    Symbol::paint(painter, glyph(f), glyphBox, glyphColor);
}

void FocusDial::paintMinutes(QPainter& painter, const QRectF& box) {
    QFont number(roundedFamily());
    number.setPixelSize(14);
    number.setWeight(QFont::Bold);
    QFont unit(roundedFamily());
    unit.setPixelSize(9);
    unit.setWeight(QFont::Medium);
    const QFontMetricsF numberMetrics(number);
    const QFontMetricsF unitMetrics(unit);
    // Qt has no tabular figures: each digit sits centred in a cell of the widest digit.
    double cell = 0;
    for (char d = '0'; d <= '9'; ++d) cell = qMax(cell, numberMetrics.horizontalAdvance(QChar(d)));
    const QString digits = QString::number(minutesLeft(focus_.remaining()));
    const double numberHeight = numberMetrics.ascent() + numberMetrics.descent();
    const double unitHeight = unitMetrics.ascent() + unitMetrics.descent();
    // The unit moves up by one pixel towards the number; the same 1 is taken off its baseline
    // below, so the pair stays centred.
    const double total = numberHeight - 1 + unitHeight;
    const double top = box.center().y() - total / 2;
    painter.setFont(number);
    painter.setPen(Theme::textPrimary.resolve(this));
    const double left = box.center().x() - cell * digits.size() / 2;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const double advance = numberMetrics.horizontalAdvance(digits.at(i));
        // Text is placed by its baseline, hence the added ascent. A digit 5 wide in a cell of 9
        // gets 2 on either side.
        painter.drawText(QPointF(left + i * cell + (cell - advance) / 2, top + numberMetrics.ascent()), QString(digits.at(i)));
    }
    painter.setFont(unit);
    painter.setPen(Theme::textSecondary.resolve(this));
    const QString min = QStringLiteral("min");
    painter.drawText(QPointF(box.center().x() - unitMetrics.horizontalAdvance(min) / 2,
                             top + numberHeight - 1 + unitMetrics.ascent()),
                     min);
}

}  // namespace whiskerly
