#include "Settings/PinballOverlay.h"

#include "Settings/PinballBall.h"
#include "Settings/PinballFlight.h"
#include "Theme/ThemeEnvironment.h"
#include "Theme/WindowBackdrop.h"

#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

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
    connect(&flight_, &PinballFlight::phaseChanged, this, &PinballOverlay::phaseChanged);
    flight_.refreshHome = [self = QPointer<PinballOverlay>(this)] {
        if (!self || !self->homeProvider) return;
        if (const auto home = self->homeProvider()) self->flight_.setHome(*home);
    };
    cover();
}

PinballOverlay::~PinballOverlay() {
    if (paintsOpaque()) qApp->removeEventFilter(this);
}

void PinballOverlay::setFramePresenter(FramePresenter presenter) { presenter_ = std::move(presenter); }

void PinballOverlay::catchUpToolkit() {
    toolkitBehind_ = false;
    update();
}

void PinballOverlay::sync() {
    flight_.setBounds(size());
    if (homeProvider)
        if (const auto home = homeProvider()) flight_.setHome(*home);
    flight_.setReduceMotion(ThemeEnvironment::reducesMotion(this));
    dark_ = ThemeEnvironment::isDark(this);
    ball_ = QPixmap();
    // A tick, a new layout or new settings change the content: the next frame copies it again.
    dropBackdrop();
}

void PinballOverlay::cover() {
    if (QWidget* area = parentWidget()) setGeometry(area->rect());
    keepOnTop();
    sync();
}

bool PinballOverlay::backdropCurrent(QPoint origin) const {
    // A new pixel ratio comes with a screen change, which drops the copy; asking the screen for
    // it every frame would cost more than the frame's painting.
    return !backdrop_.isNull() && backdrop_.deviceIndependentSize().toSize() == size() && origin == backdropAt_;
}

bool PinballOverlay::backdropCurrent() const { return backdropCurrent(mapTo(window(), QPoint(0, 0))); }

bool PinballOverlay::contentCopies() const {
    const QWidget* area = parentWidget();
    if (!area || !isVisible() || width() <= 0 || height() <= 0) return false;
    if (contentMoving && contentMoving()) return false;
    // `render` leaves out what a graphics effect draws: such content is painted live.
    const auto children = area->findChildren<QWidget*>();
    return std::none_of(children.cbegin(), children.cend(),
                        [this](const QWidget* w) { return w != this && w->graphicsEffect() && w->isVisible(); });
}

void PinballOverlay::makeBackdrop() {
    if (!contentCopies()) return;
    // The window as it is under the overlay, the overlay left out (its own paint returns).
    backdrop_ = WindowBackdrop::under(*this, capturing_);
    backdropAt_ = mapTo(window(), QPoint(0, 0));
    place_ = {window(), backdropAt_};
    ++backdropsMade_;
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    // Qt drops what the content beneath asks to repaint while the overlay is opaque; the
    // content's own input, which may change how it looks, makes a new copy.
    qApp->installEventFilter(this);
    // The screen shows exactly the copy from here on (the handle's ball at home goes).
    update();
}

void PinballOverlay::dropBackdrop() {
    backdrop_ = QImage();
    place_.reset();
    if (!paintsOpaque()) return;
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    qApp->removeEventFilter(this);
    // Painted from the content itself again, with whatever changed beneath meanwhile.
    catchUpToolkit();
}

void PinballOverlay::refreshBackdrop() {
    refreshQueued_ = false;
    if (!paintsOpaque()) return;
    dropBackdrop();
    makeBackdrop();
}

void PinballOverlay::queueRefresh() {
    if (std::exchange(refreshQueued_, true)) return;
    // After the content has handled the event that changes it.
    QMetaObject::invokeMethod(
        this, [self = QPointer<PinballOverlay>(this)] {
            if (self) self->refreshBackdrop();
        },
        Qt::QueuedConnection);
}

void PinballOverlay::phaseChanged() {
    if (flight_.phase() == PinballFlight::Phase::resting)
        // Home: the handle beneath draws the ball again.
        dropBackdrop();
    else if (!paintsOpaque())
        // Made outside any paint, before the first frame away from home; the handle beneath
        // already paints nothing.
        makeBackdrop();
    update(pinballBallSquare(flight_.position()));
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
    // Marked dirty before Qt answers the expose, so that it flushes the ball where it is rather
    // than its older copy.
    if (presentedWindow_.is(watched) && event->type() == QEvent::Expose && toolkitBehind_ && isVisible())
        catchUpToolkit();
    // The overlay or one of its parents moved (a scroll, a new layout) or changed window: where it
    // lies is found again at the next frame.
    if (place_ && (event->type() == QEvent::Move || event->type() == QEvent::ParentChange) &&
        watched->isWidgetType() && (watched == this || static_cast<QWidget*>(watched)->isAncestorOf(this)))
        place_.reset();
    if (paintsOpaque() && watched != this && watched->isWidgetType()) {
        switch (event->type()) {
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
        case QEvent::Wheel:
        case QEvent::EnabledChange:
        case QEvent::Show:
        case QEvent::Hide:
            if (parentWidget() && parentWidget()->isAncestorOf(static_cast<QWidget*>(watched))) queueRefresh();
            break;
        default: break;
        }
    }
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        cover();
    // Children added later (the handle, rows) must stay below.
    if (watched == parentWidget() && event->type() == QEvent::ChildAdded) keepOnTop();
    return QWidget::eventFilter(watched, event);
}

bool PinballOverlay::event(QEvent* event) {
    if (event->type() == ThemeEnvironment::changedEventType()) {
        // The content beneath looks different now.
        sync();
    } else if (event->type() == QEvent::ScreenChangeInternal) {
        dropBackdrop();
    }
    return QWidget::event(event);
}

void PinballOverlay::moved(QPointF from, QPointF to) {
    if (flight_.phase() != PinballFlight::Phase::resting && !paintsOpaque()) makeBackdrop();
    const QRect before = pinballBallSquare(from);
    const QRect after = pinballBallSquare(to);
    if (presentDirectly(before, after)) return;
    // Qt's copy may still hold the ball where it last painted it: all of it goes out again.
    if (toolkitBehind_)
        catchUpToolkit();
    else
        update(QRegion(before) + after);
}

bool PinballOverlay::presentDirectly(QRect from, QRect to) {
    if (!presenter_ || !paintsOpaque() || !isVisible() || flight_.phase() == PinballFlight::Phase::resting)
        return false;
    // Where the overlay lies in its window, kept while nothing above it moves: walking up the
    // tree each frame cost more than drawing the frame.
    if (!place_) place_ = {window(), mapTo(window(), QPoint(0, 0))};
    const QPoint origin = place_->second;
    if (!place_->first || !backdropCurrent(origin) || !presentedWindow_.exposed(*this, *place_->first)) return false;
    // Near squares go as one picture, one request and one write to the server; far apart, as two.
    std::array<QRect, 2> areas{from.united(to), QRect()};
    const auto pixels = [](QRect r) { return qint64(r.width()) * r.height(); };
    if (pixels(areas[0]) > 2 * (pixels(from) + pixels(to))) areas = {from, to};
    const double ratio = backdrop_.devicePixelRatio();
    for (const QRect& area : areas) {
        const QRect shown = canvasFor(area & rect());
        if (shown.isEmpty()) continue;
        const QImage& picture = composed(shown, ratio);
        const QPointF at = QPointF(origin + shown.topLeft()) * ratio;
        if (!presenter_(picture, picture.rect(), QPoint(int(std::lround(at.x())), int(std::lround(at.y())))))
            return false;
    }
    toolkitBehind_ = true;
    ++framesPresented_;
    return true;
}

QRect PinballOverlay::canvasFor(QRect area) const {
    // As large as the largest frame so far, in steps, and kept inside the overlay, so that the
    // frames reuse one picture; the extra pixels are drawn like the rest, so showing them is harmless.
    if (area.isEmpty()) return area;
    const QSize kept = canvas_.isNull() ? QSize() : canvas_.deviceIndependentSize().toSize();
    const auto grown = [](int length, int keptLength, int room) {
        return std::min(room, std::max(keptLength, (length + canvasStep - 1) / canvasStep * canvasStep));
    };
    QRect canvas(area.topLeft(),
                 QSize(grown(area.width(), kept.width(), width()), grown(area.height(), kept.height(), height())));
    canvas.moveLeft(std::max(0, std::min(canvas.left(), width() - canvas.width())));
    canvas.moveTop(std::max(0, std::min(canvas.top(), height() - canvas.height())));
    return canvas;
}

const QImage& PinballOverlay::composed(QRect area, double ratio) {
    // What paintEvent would put in Qt's copy for `area`: the backdrop, the ball over it. The
    // picture and its paint engine are kept between frames.
    const QSize size = (QSizeF(area.size()) * ratio).toSize();
    if (canvas_.size() != size || canvas_.devicePixelRatio() != ratio) {
        canvas_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
        canvas_.setDevicePixelRatio(ratio);
    }
    QPainter painter(&canvas_);
    painter.translate(-QPointF(area.topLeft()));
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(area, backdrop_, QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (ball_.isNull() || ball_.devicePixelRatio() != ratio) ball_ = PinballBall::pixmap(dark_, ratio);
    const QPointF centre = flight_.position();
    painter.drawPixmap(QPointF(centre.x() - PinballBall::extent / 2, centre.y() - PinballBall::extent / 2), ball_);
    return canvas_;
}

void PinballOverlay::paintEvent(QPaintEvent* event) {
    if (capturing_ || (flight_.phase() == PinballFlight::Phase::resting && !paintsOpaque())) return;
    QPainter painter(this);
    if (paintsOpaque()) {
        // The content moved within the window (a scroll) or onto another screen: copied anew
        // right after this frame.
        if (!backdropCurrent()) queueRefresh();
        const qreal ratio = backdrop_.devicePixelRatio();
        for (const QRect& r : event->region())
            painter.drawImage(r, backdrop_, QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio));
        if (flight_.phase() == PinballFlight::Phase::resting) return;
    }
    // The appearance is looked up on theme changes, not every frame.
    const QPixmap ball = PinballBall::pixmap(dark_, devicePixelRatioF());
    const QPointF centre = flight_.position();
    painter.drawPixmap(QPointF(centre.x() - PinballBall::extent / 2, centre.y() - PinballBall::extent / 2), ball);
}

}  // namespace whiskerly
