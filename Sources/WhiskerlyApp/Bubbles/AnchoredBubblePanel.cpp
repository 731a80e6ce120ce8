/*
 * Shows a bubble in its own frameless window that follows an anchor widget. The constructor
 * prepares the native window, places it, shows it and only then watches the anchor; later anchor
 * moves and resizes lead back to reposition. Placement is calculated in the app's point
 * coordinates and converted to Qt's at the edges. Click and drawn regions are converted to device
 * pixels, and the last ones sent are remembered to skip repeats and to send them again after the
 * first expose.
 */
#include "Bubbles/AnchoredBubblePanel.h"

#include "Bubbles/BubblePlacement.h"
#include "Bubbles/BubbleTail.h"
#include "Bubbles/CatHead.h"
#include "Platform/InputRegion.h"
#include "Platform/Log.h"
#include "Platform/ScreenSpace.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace whiskerly {

namespace {

QRectF panelPrimaryGeometry() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? QRectF(primary->geometry()) : QRectF();
}

// Scales each rectangle and rounds outward, so fractional ratios leave no uncovered edge: at 1.5,
// x 1 with width 3 spans 1.5 to 6 and becomes x 1 with width 5.
QRegion panelToDevicePixels(const QRegion& region, double ratio) {
    if (ratio == 1) return region;
    QRegion scaled;
    for (const QRect& rect : region)
        scaled +=
            QRectF(rect.x() * ratio, rect.y() * ratio, rect.width() * ratio, rect.height() * ratio).toAlignedRect();
    return scaled;
}

}  // namespace

Rect AnchoredBubblePanel::frameInPoints(const QWidget* widget) {
    // Takes the outer top-left corner, the one QWidget::move() sets, with the size of the content.
    return ScreenSpace::toPoints(QRectF(widget->frameGeometry().topLeft(), widget->size()), panelPrimaryGeometry());
}

Rect AnchoredBubblePanel::visibleFrame(const QWidget* anchor) {
    const QScreen* screen = anchor->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    // With no screen at all, the anchor's own frame stands in for the visible area.
    if (!screen) return frameInPoints(anchor);
    return ScreenSpace::toPoints(QRectF(screen->availableGeometry()), panelPrimaryGeometry());
}

Rect AnchoredBubblePanel::anchorFrame(const BubblePanelEnvironment& environment, const QWidget* anchor) {
    if (environment.anchorFrame)
        if (const auto frame = environment.anchorFrame()) return *frame;
    return frameInPoints(anchor);
}

AnchoredBubblePanel::AnchoredBubblePanel(QWidget* content, BubbleTail* tail, QWidget* anchor, BubbleClicks clicks,
                                         Placement placement, BubblePanelEnvironment environment,
                                         const BeforeShow& beforeShow)
    : window_(std::make_unique<QWidget>(
          nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)),
      content_(content),
      tail_(tail),
      anchor_(anchor),
      placement_(std::move(placement)),
      environment_(std::move(environment)),
      passThrough_(clicks == BubbleClicks::passThrough) {
    window_->setObjectName(objectName);
    window_->setWindowRole(objectName);
    window_->setAttribute(Qt::WA_TranslucentBackground);
    window_->setAttribute(Qt::WA_ShowWithoutActivating);
    window_->setFocusPolicy(Qt::NoFocus);
    if (content_) {
        // Reparenting makes the window the owner of the content, which is deleted with it.
        content_->setParent(window_.get());
        content_->move(0, 0);
        window_->resize(content_->size());
        content_->show();
    }
    // The native window exists from here on, unmapped: flags, transient parent, workspace and
    // input shape all go on before the first map.
    window_->winId();
    if (QWindow* handle = window_->windowHandle()) {
        if (passThrough_) handle->setFlag(Qt::WindowTransparentForInput, true);
        if (anchor_ && anchor_->windowHandle()) handle->setTransientParent(anchor_->windowHandle());
        handle->installEventFilter(this);
    }
    if (environment_.windowing)
        environment_.windowing->prepareToMap(
            window_->winId(), environment_.workspaceMode ? environment_.workspaceMode() : WorkspaceMode::allWorkspaces);
    // Placed before the callback and the first map, so the callback sees the final position and
    // the bubble does not appear elsewhere first.
    reposition();
    if (beforeShow) beforeShow(*this);
    window_->show();
    window_->raise();
    if (anchor_) {
        anchor_->installEventFilter(this);
        // Records that the filter is installed; removeObservers relies on it to be harmless when
        // called twice.
        following_ = true;
    }
}

AnchoredBubblePanel::~AnchoredBubblePanel() {
    detachFromDesktop();
}

void AnchoredBubblePanel::detachFromDesktop() {
    removeObservers();
    // Must come before the environment is cleared. internalWinId() is used because, unlike
    // winId(), it does not create a native window.
    if (environment_.windowing && sentDrawn_) environment_.windowing->forgetWindow(window_->internalWinId());
    // Dropping the callbacks and services means that later calls on this panel no longer reach
    // them; the window itself is not hidden here.
    environment_ = {};
    sentDrawn_.reset();
    sent_.reset();
}

void AnchoredBubblePanel::removeObservers() {
    if (!following_) return;
    following_ = false;
    if (anchor_) anchor_->removeEventFilter(this);
}

void AnchoredBubblePanel::close() {
    // Stops following before hiding, so anchor moves no longer shift the hidden window. The window
    // and its content stay alive until destruction.
    removeObservers();
    window_->hide();
}

bool AnchoredBubblePanel::eventFilter(QObject* watched, QEvent* event) {
    // The filter only observes: events go on to their targets whichever branch runs.
    if (following_ && watched == anchor_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        reposition();
    if (!reshaped_ && event->type() == QEvent::Expose && watched == window_->windowHandle() &&
        window_->windowHandle()->isExposed())
        reshapeFrame();
    return QObject::eventFilter(watched, event);
}

// A window manager frames the window as it maps it, reading its drawing then but its input shape
// only from the change notices that follow: until told again the frame takes every click over the
// whole window, a click-through bubble's included.
void AnchoredBubblePanel::reshapeFrame() {
    // Set first so this happens once, on the first expose, even if there is no native id.
    reshaped_ = true;
    const WId id = window_->internalWinId();
    if (!id) return;
    if (passThrough_) {
        // An empty region takes no clicks anywhere, which is different from having no region,
        // where the whole window takes them.
        if (environment_.inputRegion) environment_.inputRegion->setInputRegion(id, QRegion());
    } else if (sent_ && environment_.inputRegion) {
        // Sent directly, because applyInputShape would see an unchanged region and skip it.
        environment_.inputRegion->setInputRegion(id, *sent_);
    }
    if (sentDrawn_ && environment_.windowing) environment_.windowing->setDrawnRegion(id, *sentDrawn_);
}

void AnchoredBubblePanel::reposition() {
    if (!anchor_) return;
    const Rect catFrame = anchorFrame(environment_, anchor_);
    const Rect visible = visibleFrame(anchor_);
    const bool left = environment_.facingLeft && environment_.facingLeft();
    const Rect head = environment_.head ? environment_.head->frame(catFrame, left) : CatHead().frame(catFrame, left);
    const Size size{double(window_->width()), double(window_->height())};
    Point origin;
    // A custom placement decides the origin alone and leaves the tail where it is.
    if (placement_) {
        origin = placement_(head, visible, size);
    } else {
        const BubblePanelPlacement placed = BubblePlacement::follow(head, visible, size);
        origin = placed.origin;
        // Set before the unchanged-position return below, since the tail may have to shift while
        // the bubble stays put.
        if (tail_) tail_->setX(placed.tailX);
    }
    const QRectF qt = ScreenSpace::fromPoints(Rect(origin, size), panelPrimaryGeometry());
    const QPoint topLeft = qt.topLeft().toPoint();
    // Compared after rounding to whole pixels, so a smaller shift neither moves the window nor
    // emits moved().
    if (window_->pos() == topLeft) return;
    window_->move(topLeft);
    emit moved();
}

void AnchoredBubblePanel::setClicksPassThrough(bool on) {
    if (passThrough_ == on) return;
    // Must change before applyInputShape, which does nothing while clicks pass through.
    passThrough_ = on;
    // In place: QWidget::setWindowFlag would re-create the native window.
    if (QWindow* handle = window_->windowHandle()) handle->setFlag(Qt::WindowTransparentForInput, on);
    applyInputShape();
}

void AnchoredBubblePanel::setInputRegion(std::optional<QRegion> region) {
    // Kept in the widget's own coordinates, even while clicks pass through, so it can be applied
    // when they stop doing so.
    region_ = std::move(region);
    applyInputShape();
}

void AnchoredBubblePanel::applyInputShape() {
    // A click-through window has no input shape of its own to keep.
    if (passThrough_) return;
    const WId id = window_->internalWinId();
    if (!id) return;
    if (!region_) {
        // No region means the whole window takes clicks again; clearing is needed only if a shape
        // was sent.
        if (sent_ && environment_.inputRegion) environment_.inputRegion->clearInputRegion(id);
        sent_.reset();
        return;
    }
    const QRegion device = panelToDevicePixels(*region_, window_->devicePixelRatioF());
    if (sent_ == device) return;
    if (environment_.inputRegion && environment_.inputRegion->setInputRegion(id, device)) {
        sent_ = device;
        return;
    }
    // Forgetting the sent shape makes the next call try again, while the warning is logged only
    // once.
    sent_.reset();
    if (!unavailableLogged_) {
        unavailableLogged_ = true;
        qCWarning(Log::render) << "Bubble: no input shapes here; the whole bubble takes clicks";
    }
}

void AnchoredBubblePanel::setDrawnRegion(std::optional<QRegion> region) {
    const WId id = window_->internalWinId();
    if (!environment_.windowing || !id) return;
    if (region) *region = panelToDevicePixels(*region, window_->devicePixelRatioF());
    // Compares in device pixels, so a changed pixel ratio sends the region again. Clearing a
    // region that was never sent does nothing.
    if (sentDrawn_ == region) return;
    // Also tells detachFromDesktop that there is something to forget.
    sentDrawn_ = region;
    environment_.windowing->setDrawnRegion(id, region);
}

}  // namespace whiskerly
