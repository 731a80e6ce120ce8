#include "Theme/Popover.h"

#include "Theme/Theme.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWindow>

namespace whiskerly {

Popover::Popover(const QString& objectName, const QString& accessibleName, QWidget* parent) : ThemeBackground(parent) {
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    setObjectName(objectName);
    setAccessibleName(accessibleName);
    // Qt 6.4 on X11 drops the press that closes a popup; it is handed on below instead, and
    // Qt's own replay stays off so that no platform gets it twice.
    setAttribute(Qt::WA_NoMouseReplay, true);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->setSizeConstraint(QLayout::SetFixedSize);
}

Popover::~Popover() { stopFiltering(); }

QRect Popover::placeAbove(QPointF point, QSize size, const QRect& available) {
    double x = point.x() - size.width() / 2.0;
    double y = point.y() - size.height();
    if (y < available.top()) y = point.y();
    const double maxX = available.left() + available.width() - size.width();
    const double maxY = available.top() + available.height() - size.height();
    x = qMax<double>(available.left(), qMin(x, maxX));
    y = qMax<double>(available.top(), qMin(y, maxY));
    return {qRound(x), qRound(y), size.width(), size.height()};
}

QRect Popover::placeBeside(const QRectF& anchor, QSize size, const QRect& screen, const QRect& available) {
    double x = anchor.center().x() - size.width() / 2.0;
    const bool below = anchor.center().y() < screen.top() + screen.height() / 2.0;
    double y = below ? anchor.bottom() : anchor.top() - size.height();
    const double maxX = available.left() + available.width() - size.width();
    const double maxY = available.top() + available.height() - size.height();
    x = qMax<double>(available.left(), qMin(x, maxX));
    y = qMax<double>(available.top(), qMin(y, maxY));
    return {qRound(x), qRound(y), size.width(), size.height()};
}

void Popover::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    ThemeBackground::paint(painter, rect(), this);
    // A hairline edge keeps the popup apart from a desktop of the same colour.
    painter.setPen(QPen(Theme::cardBorder.resolve(this), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void Popover::mousePressEvent(QMouseEvent* event) {
    if (rect().contains(event->position().toPoint())) {
        ThemeBackground::mousePressEvent(event);
        return;
    }
    event->accept();
    const QPointF global = event->globalPosition();
    close();
    if (swallowsPress && swallowsPress(global)) return;
    // A press on another of our windows closes the popup and still acts there; a press on
    // another program's window never reaches us while the popup holds the pointer.
    QWidget* target = QApplication::widgetAt(global.toPoint());
    if (!target || target->window() == this) return;
    QWindow* window = target->window()->windowHandle();
    if (!window) return;
    const QPointF local = window->mapFromGlobal(global);
    QCoreApplication::postEvent(window, new QMouseEvent(QEvent::MouseButtonPress, local, local, global,
                                                        event->button(), event->buttons(), event->modifiers(),
                                                        event->pointingDevice()));
}

void Popover::showEvent(QShowEvent* event) {
    ThemeBackground::showEvent(event);
    if (!filtering_) {
        qApp->installEventFilter(this);
        filtering_ = true;
    }
}

void Popover::hideEvent(QHideEvent* event) {
    ThemeBackground::hideEvent(event);
    stopFiltering();
    if (onHidden) onHidden();
}

void Popover::stopFiltering() {
    if (!filtering_) return;
    qApp->removeEventFilter(this);
    filtering_ = false;
}

bool Popover::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::ShortcutOverride) && isVisible() &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        if (type == QEvent::ShortcutOverride) {
            // Claimed here, so no shortcut takes it; the key press that follows closes.
            event->accept();
            return true;
        }
        close();
        return true;
    }
    return ThemeBackground::eventFilter(watched, event);
}

}  // namespace whiskerly
