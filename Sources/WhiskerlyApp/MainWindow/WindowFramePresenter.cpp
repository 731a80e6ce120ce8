/*
 * Hands frames to whichever window holds the widget at call time, and reports false without
 * touching it once the widget is gone.
 */
#include "MainWindow/WindowFramePresenter.h"

#include "Platform/OverlayWindowing.h"

#include <QPointer>
#include <QWidget>

namespace whiskerly {

FramePresenter windowFramePresenter(OverlayWindowing& windowing, QWidget& widget) {
    return [&windowing, target = QPointer<QWidget>(&widget)](const QImage& pixels, const QRect& area, QPoint at) {
        return target && windowing.presentPixels(target->window()->internalWinId(), pixels, area, at);
    };
}

}  // namespace whiskerly
