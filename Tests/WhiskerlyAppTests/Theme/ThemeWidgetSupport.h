#pragma once

#include "Theme/Symbol.h"
#include "Theme/ThemeEnvironment.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QWidget>

namespace whiskerly::testing {

// A widget drawn into an image at a pixel ratio, on transparent pixels.
inline QImage render(QWidget& widget, double ratio = 1) {
    QImage image((QSizeF(widget.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

inline int alphaAt(const QImage& image, double x, double y) {
    const double r = image.devicePixelRatio();
    return qAlpha(image.pixel(int(x * r), int(y * r)));
}

}  // namespace whiskerly::testing
