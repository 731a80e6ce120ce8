#pragma once

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <QWindow>
#include <functional>

namespace whiskerly {

// Puts a widget's device pixels on its window past Qt's backing store: `pixels` the picture,
// `area` the part of it to show, `at` the picture's top-left in its window, in device pixels.
// False when it cannot; the widget then paints through Qt.
using FramePresenter = std::function<bool(const QImage& pixels, const QRect& area, QPoint at)>;

// The window a widget can present its frames to: its own top-level window, exposed. The first
// time a window is seen, `filter` starts watching it, so that its expose events (after which
// Qt's older copy shows and must be painted again) reach the widget.
class PresentedWindow {
public:
    ~PresentedWindow() { stop(); }
    QWindow* exposed(QWidget& widget) { return exposed(widget, *widget.window()); }
    // The same, with the widget's top-level window already known (finding it walks up the tree).
    QWindow* exposed(QWidget& widget, const QWidget& top) {
        QWindow* handle = top.windowHandle();
        if (&top == &widget || !handle || !handle->isExposed()) return nullptr;
        if (watched_ != handle) {
            stop();
            watched_ = handle;
            filter_ = &widget;
            handle->installEventFilter(&widget);
        }
        return handle;
    }
    bool is(const QObject* object) const { return watched_ && object == watched_; }

private:
    void stop() {
        if (watched_ && filter_) watched_->removeEventFilter(filter_);
        watched_ = nullptr;
    }
    QPointer<QWindow> watched_;
    QPointer<QObject> filter_;
};

}  // namespace whiskerly
