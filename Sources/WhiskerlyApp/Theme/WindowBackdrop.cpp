#include "Theme/WindowBackdrop.h"

#include <QWidget>

namespace whiskerly::WindowBackdrop {

QImage under(QWidget& widget, bool& capturing) {
    QWidget* top = widget.window();
    const qreal ratio = widget.devicePixelRatioF();
    QImage image((QSizeF(widget.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    // An opaque widget is a hole in its parents' paint: they are drawn whole under it for the copy.
    const bool opaque = widget.testAttribute(Qt::WA_OpaquePaintEvent);
    widget.setAttribute(Qt::WA_OpaquePaintEvent, false);
    capturing = true;
    top->render(&image, QPoint(), QRegion(QRect(widget.mapTo(top, QPoint(0, 0)), widget.size())),
                QWidget::DrawWindowBackground | QWidget::DrawChildren);
    capturing = false;
    widget.setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    return image;
}

}  // namespace whiskerly::WindowBackdrop
