#include "Desktop/OverlayWindow.h"

#include "Platform/Sprite/SpriteView.h"

#include <QEvent>
#include <QResizeEvent>
#include <algorithm>

namespace whiskerly {

namespace {

Qt::WindowFlags overlayFlags(OverlayRole role) {
    Qt::WindowFlags flags =
        Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;
    if (role == OverlayRole::effect) flags |= Qt::WindowTransparentForInput;
    return flags;
}

QRegion overlayToDevicePixels(const QRegion& region, double ratio) {
    if (ratio == 1) return region;
    QRegion scaled;
    for (const QRect& rect : region)
        scaled += QRectF(rect.x() * ratio, rect.y() * ratio, rect.width() * ratio, rect.height() * ratio)
                      .toAlignedRect();
    return scaled;
}

}  // namespace

OverlayWindow::OverlayWindow(OverlayRole role, OverlayWindowing* windowing, QWidget* parent)
    : QWidget(parent, overlayFlags(role)), role_(role), windowing_(windowing) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    if (role_ == OverlayRole::cat) {
        setObjectName(catName);
        setWindowRole(catName);
    }
}

OverlayWindow::~OverlayWindow() { forgetShapedWindow(); }

void OverlayWindow::forgetShapedWindow() {
    if (windowing_ && shapedWindow_) windowing_->forgetWindow(shapedWindow_);
    shapedWindow_ = 0;
}

void OverlayWindow::setContent(QWidget* content) {
    if (content_ == content) return;
    delete content_.data();
    content_ = content;
    if (!content_) return;
    content_->setParent(this);
    content_->setGeometry(rect());
    if (auto* view = qobject_cast<SpriteView*>(content_.data())) {
        view->setOpacity(alpha_);
        if (role_ == OverlayRole::cat) {
            view->setTracksOpaqueRegion(true);
            connect(view, &SpriteView::opaqueRegionChanged, this, [this, view] {
                setInputRegion(view->opaqueRegion().translated(view->pos()));
            });
            setInputRegion(view->opaqueRegion().translated(view->pos()));
            // The cat's frames go to the window straight, not through Qt's backing store.
            if (windowing_)
                view->setFramePresenter([this](const QImage& pixels, const QRect& area, QPoint at) {
                    return windowing_->presentPixels(internalWinId(), pixels, area, at);
                });
        }
    }
    content_->show();
}

void OverlayWindow::setWorkspaceMode(WorkspaceMode mode) {
    if (mode_ == mode) return;
    mode_ = mode;
    if (windowing_ && isVisible() && testAttribute(Qt::WA_WState_Created))
        windowing_->changeWorkspaceMode(winId(), mode_);
}

bool OverlayWindow::isOnActiveDesktop() const {
    if (!windowing_ || !testAttribute(Qt::WA_WState_Created)) return true;
    return windowing_->isOnActiveDesktop(internalWinId());
}

void OverlayWindow::setAlpha(double alpha) {
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == alpha_) return;
    alpha_ = alpha;
    if (auto* view = qobject_cast<SpriteView*>(content_.data())) view->setOpacity(alpha_);
    syncInputShape();
    Q_EMIT alphaChanged(alpha_);
}

void OverlayWindow::setInputRegion(const QRegion& region) {
    inputRegion_ = region;
    syncInputShape();
}

QRegion OverlayWindow::inputRegion() const { return inputRegion_.value_or(QRegion(rect())); }

void OverlayWindow::setDrawnRegion(const QRegion& region) {
    drawnRegion_ = region;
    syncInputShape();
}

QRegion OverlayWindow::drawnRegion() const {
    if (drawnRegion_) return *drawnRegion_;
    return role_ == OverlayRole::cat ? inputRegion() : QRegion(rect());
}

void OverlayWindow::stackAbove(OverlayWindow* base) {
    if (base_) std::erase(base_->above_, QPointer<OverlayWindow>(this));
    base_ = base;
    if (base_) base_->above_.push_back(this);
}

void OverlayWindow::setVisible(bool visible) {
    if (!visible || isVisible()) {
        QWidget::setVisible(visible);
        return;
    }
    if (base_) mode_ = base_->workspaceMode();
    if (windowing_) {
        // The native window exists from here on, unmapped, so the states go on before the map.
        const WId window = winId();
        windowing_->prepareToMap(window, mode_);
        syncInputShape();
        watchNativeWindow();
        // Said again once the window is on screen: a window manager that frames the window copies
        // the input shape to its frame only when told of a change after it took the window, and
        // one still busy withdrawing it (a quick hide and show) erases the states just written.
        reassertWhenExposed_ = true;
    }
    QWidget::setVisible(true);
    raise();
    raiseStackedAbove();
}

void OverlayWindow::raiseStackedAbove() {
    std::erase_if(above_, [](const QPointer<OverlayWindow>& window) { return window.isNull(); });
    for (const auto& window : above_)
        if (window->isVisible()) {
            window->raise();
            window->raiseStackedAbove();
        }
}

bool OverlayWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WinIdChange) {
        // A new native window has no shape yet; the old one's drawing is kept no longer.
        if (shapedWindow_ != internalWinId()) forgetShapedWindow();
        sent_.reset();
        sentDrawn_.reset();
        syncInputShape();
        watchNativeWindow();
    }
    return handled;
}

void OverlayWindow::watchNativeWindow() {
    QWindow* window = windowHandle();
    if (window == watchedWindow_) return;
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
    watchedWindow_ = window;
    if (window) window->installEventFilter(this);
}

bool OverlayWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_ && event->type() == QEvent::Expose && reassertWhenExposed_ &&
        watchedWindow_->isExposed()) {
        reassertWhenExposed_ = false;
        if (windowing_) windowing_->changeWorkspaceMode(internalWinId(), mode_);
        sent_.reset();
        sentDrawn_.reset();
        syncInputShape();
    }
    return QWidget::eventFilter(watched, event);
}

void OverlayWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (content_) content_->setGeometry(rect());
    if (!inputRegion_ || !drawnRegion_) syncInputShape();
}

void OverlayWindow::syncInputShape() {
    if (!windowing_ || !testAttribute(Qt::WA_WState_Created)) return;
    const WId window = internalWinId();
    if (!window) return;
    // Effects are click-through by their flag, which Qt turns into an empty input shape; it is
    // said again here so that a window manager's frame around them lets clicks through too.
    const double ratio = devicePixelRatioF();
    const bool takesInput = role_ == OverlayRole::cat && alpha_ > 0;
    const QRegion region = takesInput ? overlayToDevicePixels(inputRegion(), ratio) : QRegion();
    const QRegion drawn = alpha_ > 0 ? overlayToDevicePixels(drawnRegion(), ratio) : QRegion();
    if (sent_ && *sent_ == region && sentDrawn_ == drawn) return;
    sent_ = region;
    sentDrawn_ = drawn;
    shapedWindow_ = window;
    windowing_->setInputRegion(window, region, drawn);
}

}  // namespace whiskerly
