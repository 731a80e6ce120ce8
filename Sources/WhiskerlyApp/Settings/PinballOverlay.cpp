#include "Settings/PinballOverlay.h"

#include "Settings/PinballBall.h"
#include "Settings/PinballFlight.h"
#include "Theme/ThemeEnvironment.h"

#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

namespace whiskerly {

namespace {

QRect pinballBallSquare(QPointF centre) {
    const double half = PinballBall::extent / 2;
    return QRectF(centre.x() - half, centre.y() - half, PinballBall::extent, PinballBall::extent).toAlignedRect().adjusted(-1, -1, 1, 1);
}

// Events after which a widget under the ball may draw itself differently.
bool pinballChangesLook(QEvent::Type type) {
    switch (type) {
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::EnabledChange:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
        return true;
    default:
        return false;
    }
}

}  // namespace

PinballOverlay::PinballOverlay(PinballFlight& flight, QWidget* area) : QWidget(area), flight_(flight) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QString());
    area->installEventFilter(this);
    connect(&flight_, &PinballFlight::positionChanged, this, &PinballOverlay::moved);
    connect(&flight_, &PinballFlight::phaseChanged, this, &PinballOverlay::phaseChanged);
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
    const QRect before = geometry();
    if (QWidget* area = parentWidget()) setGeometry(area->rect());
    keepOnTop();
    sync();
    if (!under_.isNull() && geometry() != before) scheduleRetake();
}

void PinballOverlay::keepOnTop() {
    // Raising repaints the whole overlay, even when it is on top already.
    QWidget* area = parentWidget();
    if (!area) return;
    const QObjectList& siblings = area->children();
    for (auto it = siblings.rbegin(); it != siblings.rend(); ++it) {
        if (*it == this) return;
        if ((*it)->isWidgetType()) break;
    }
    raise();
}

void PinballOverlay::phaseChanged() {
    const bool away = flight_.phase() != PinballFlight::Phase::resting;
    if (away && under_.isNull()) {
        takePicture();
        // Opaque: the widgets beneath are not repainted for the ball's squares.
        setAttribute(Qt::WA_OpaquePaintEvent, true);
        qApp->installEventFilter(this);
    } else if (!away && !under_.isNull()) {
        qApp->removeEventFilter(this);
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        under_ = QPixmap();
    }
    update(pinballBallSquare(flight_.position()));
}

void PinballOverlay::takePicture() {
    // From the window, so that the card and page backgrounds behind the content are in it.
    QWidget* top = window();
    taking_ = true;
    under_ = top->grab(QRect(mapTo(top, QPoint(0, 0)), size()));
    taking_ = false;
}

void PinballOverlay::scheduleRetake() {
    if (retakeQueued_) return;
    retakeQueued_ = true;
    // After the widget has handled the event and drawn its new look.
    QMetaObject::invokeMethod(this, [this] {
        retakeQueued_ = false;
        if (under_.isNull()) return;
        takePicture();
        update();
    }, Qt::QueuedConnection);
}

bool PinballOverlay::eventFilter(QObject* watched, QEvent* event) {
    QWidget* area = parentWidget();
    if (watched == area && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        cover();
    // Children added later (the handle, rows) must stay below.
    if (watched == area && event->type() == QEvent::ChildAdded) keepOnTop();
    if (!under_.isNull() && watched != this && watched->isWidgetType() && pinballChangesLook(event->type())) {
        auto* widget = static_cast<QWidget*>(watched);
        const auto type = event->type();
        // A scroll moves an ancestor: the part of the content in view changes.
        const bool ancestorMoved = (type == QEvent::Move || type == QEvent::Resize) && widget->isAncestorOf(this);
        if (area && (area->isAncestorOf(widget) || ancestorMoved)) scheduleRetake();
    }
    return QWidget::eventFilter(watched, event);
}

bool PinballOverlay::event(QEvent* event) {
    if (event->type() == ThemeEnvironment::changedEventType()) {
        sync();
        if (!under_.isNull()) scheduleRetake();
    }
    return QWidget::event(event);
}

void PinballOverlay::moved(QPointF from, QPointF to) {
    update(pinballBallSquare(from));
    update(pinballBallSquare(to));
}

void PinballOverlay::paintEvent(QPaintEvent* event) {
    if (taking_ || flight_.phase() == PinballFlight::Phase::resting) return;
    QPainter painter(this);
    if (!under_.isNull()) {
        const double ratio = under_.devicePixelRatio();
        for (const QRect& square : event->region())
            painter.drawPixmap(square, under_,
                               QRectF(square.x() * ratio, square.y() * ratio, square.width() * ratio, square.height() * ratio));
    }
    const QPixmap ball = PinballBall::pixmap(dark_, devicePixelRatioF());
    const QPointF centre = flight_.position();
    painter.drawPixmap(QPointF(centre.x() - PinballBall::extent / 2, centre.y() - PinballBall::extent / 2), ball);
}

}  // namespace whiskerly
