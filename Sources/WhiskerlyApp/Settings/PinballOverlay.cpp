#include "Settings/PinballOverlay.h"

#include "Settings/PinballBall.h"
#include "Settings/PinballFlight.h"
#include "Theme/ThemeEnvironment.h"

#include <QEvent>
#include <QPainter>

namespace whiskerly {

namespace {

QRect pinballBallSquare(QPointF centre) {
    const double half = PinballBall::extent / 2;
    return QRectF(centre.x() - half, centre.y() - half, PinballBall::extent, PinballBall::extent).toAlignedRect().adjusted(-1, -1, 1, 1);
}

}  // namespace

PinballOverlay::PinballOverlay(PinballFlight& flight, QWidget* area) : QWidget(area), flight_(flight) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QString());
    area->installEventFilter(this);
    connect(&flight_, &PinballFlight::positionChanged, this, &PinballOverlay::moved);
    connect(&flight_, &PinballFlight::phaseChanged, this, [this] { update(pinballBallSquare(flight_.position())); });
    flight_.refreshHome = [self = QPointer<PinballOverlay>(this)] {
        if (!self || !self->homeProvider) return;
        if (const auto home = self->homeProvider()) self->flight_.setHome(*home);
    };
    cover();
}

void PinballOverlay::sync() {
    flight_.setBounds(size());
    if (homeProvider)
        if (const auto home = homeProvider()) flight_.setHome(*home);
    flight_.setReduceMotion(ThemeEnvironment::reducesMotion(this));
    dark_ = ThemeEnvironment::isDark(this);
}

void PinballOverlay::cover() {
    if (QWidget* area = parentWidget()) setGeometry(area->rect());
    keepOnTop();
    sync();
}

void PinballOverlay::keepOnTop() {
    // Raising repaints the whole overlay and every widget under it, even when it is on top already.
    QWidget* area = parentWidget();
    if (!area) return;
    const QObjectList& siblings = area->children();
    for (auto it = siblings.rbegin(); it != siblings.rend(); ++it) {
        if (*it == this) return;
        if ((*it)->isWidgetType()) break;
    }
    raise();
}

bool PinballOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        cover();
    // Children added later (the handle, rows) must stay below.
    if (watched == parentWidget() && event->type() == QEvent::ChildAdded) keepOnTop();
    return QWidget::eventFilter(watched, event);
}

bool PinballOverlay::event(QEvent* event) {
    if (event->type() == ThemeEnvironment::changedEventType()) sync();
    return QWidget::event(event);
}

void PinballOverlay::moved(QPointF from, QPointF to) {
    update(pinballBallSquare(from));
    update(pinballBallSquare(to));
}

void PinballOverlay::paintEvent(QPaintEvent*) {
    if (flight_.phase() == PinballFlight::Phase::resting) return;
    QPainter painter(this);
    // The appearance is looked up on theme changes, not every frame.
    const QPixmap ball = PinballBall::pixmap(dark_, devicePixelRatioF());
    const QPointF centre = flight_.position();
    painter.drawPixmap(QPointF(centre.x() - PinballBall::extent / 2, centre.y() - PinballBall::extent / 2), ball);
}

}  // namespace whiskerly
