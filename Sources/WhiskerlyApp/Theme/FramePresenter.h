#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <functional>

namespace whiskerly {

// Puts a widget's device pixels on its window past Qt's backing store: `pixels` the picture,
// `area` the part of it to show, `at` the picture's top-left in its window, in device pixels.
// False when it cannot; the widget then paints through Qt.
using FramePresenter = std::function<bool(const QImage& pixels, const QRect& area, QPoint at)>;

}  // namespace whiskerly
