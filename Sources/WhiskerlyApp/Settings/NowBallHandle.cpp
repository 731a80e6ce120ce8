/*
 * Draws the resting ball and turns a mouse drag on it into locations for the flight. A left press
 * only records where it began, moves past a small threshold feed the flight, and the release is
 * passed on only if a drag started, so a plain click never reaches the flight. While the flight is
 * in any other phase the handle paints nothing but still takes the mouse.
 */
#include "Settings/NowBallHandle.h"

#include "Platform/Log.h"
#include "Settings/PinballBall.h"
#include "Settings/PinballFlight.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

namespace whiskerly {

NowBallHandle::NowBallHandle(PinballFlight& flight, QWidget* space) : QWidget(space), flight_(flight), space_(space) {
    setFixedSize(side, side);
    // A hit area 4 points wider in radius than the ball.
    setMask(QRegion(0, 0, side, side, QRegion::Ellipse));
    setCursor(Qt::OpenHandCursor);
    setToolTip(QStringLiteral("Now"));
    setFocusPolicy(Qt::NoFocus);
    // Painting depends on the phase, so each change needs a repaint: the ball disappears here as a
    // drag begins and returns when the flight rests.
    connect(&flight_, &PinballFlight::phaseChanged, this, [this] { update(); });
}

QPointF NowBallHandle::inSpace(QPointF local) const {
    return QPointF(mapTo(space_, QPoint(0, 0))) + local;
}

QPointF NowBallHandle::centreInSpace() const { return inSpace(QPointF(side / 2.0, side / 2.0)); }

void NowBallHandle::placeCentre(QPointF centre) {
    // Widgets sit on whole pixels, so the corner is rounded: a centre at x 100.4 gives a left edge
    // of 90. A move of less than a pixel often ends at the same corner and is dropped.
    const QPoint topLeft(qRound(centre.x() - side / 2.0), qRound(centre.y() - side / 2.0));
    if (topLeft == pos()) return;
    move(topLeft);
    if (isVisible()) logHome();
}

void NowBallHandle::logHome() const {
    // Where a pointer finds the ball on the screen, for scripted checks.
    const QPoint global = mapToGlobal(QPoint(side / 2, side / 2));
    qCDebug(Log::settings).noquote() << QStringLiteral("Now ball home at %1,%2").arg(global.x()).arg(global.y());
}

void NowBallHandle::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    logHome();
}

void NowBallHandle::paintEvent(QPaintEvent*) {
    if (flight_.phase() != PinballFlight::Phase::resting) return;
    QPainter painter(this);
    PinballBall::paint(painter, QPointF(side / 2.0, side / 2.0), this);
}

void NowBallHandle::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressedAt_ = event->position();
    dragging_ = false;
    event->accept();
}

void NowBallHandle::mouseMoveEvent(QMouseEvent* event) {
    if (!pressedAt_) return QWidget::mouseMoveEvent(event);
    const QPointF offset = event->position() - *pressedAt_;
    // The threshold is a straight-line distance: an offset of (1, 1) is about 1.4 and is ignored,
    // while (2, 0) starts the drag. Once started, coming back near the press does not end it.
    if (!dragging_ && std::hypot(offset.x(), offset.y()) < dragStart) return;
    if (!dragging_) {
        dragging_ = true;
        setCursor(Qt::ClosedHandCursor);
    }
    flight_.drag(inSpace(event->position()));
    event->accept();
}

void NowBallHandle::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressedAt_) return QWidget::mouseReleaseEvent(event);
    // Cleared after a plain click too, so that later moves without a press are not taken for a
    // drag.
    pressedAt_.reset();
    if (dragging_) {
        dragging_ = false;
        setCursor(Qt::OpenHandCursor);
        flight_.release();
    }
    event->accept();
}

}  // namespace whiskerly
