#pragma once

#include "Platform/Clock.h"
#include "Platform/OverlayWindowing.h"
#include "Platform/CoordinatorTimer.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QSvgRenderer;

namespace whiskerly {

class OverlayWindow;

// Three small gold stars left over a rectangle (the cat's old frame at the end of a pop exit)
// in a click-through window one level above the cat's, fading out in 0.55 s. A newer trace
// replaces an older one at once. Main thread only.
class SparkleTrace {
public:
    using TimerFactory = std::function<std::unique_ptr<CoordinatorTimer>()>;
    static constexpr double fadeSeconds = 0.55;
    static constexpr double tickInterval = 1.0 / 30.0;
    static inline const QColor gold = QColor::fromRgbF(1.0f, 0.82f, 0.35f, 1.0f);

    // A star: centre x and size as fractions of the width, bottom y (upwards) of the height.
    struct Star {
        double centerX;
        double bottomY;
        double size;
    };
    static constexpr std::array<Star, 3> layout{{{0.36, 0.30, 0.16}, {0.60, 0.42, 0.12}, {0.50, 0.18, 0.09}}};

    // `windowing` (may be null) and `clock` must outlive this. `symbolPath` is the star's SVG;
    // without a usable one traces show nothing (logged once). An empty factory makes Qt timers.
    SparkleTrace(OverlayWindowing* windowing, const Clock& clock, const QString& symbolPath,
                 TimerFactory makeTimer = {});
    ~SparkleTrace();
    SparkleTrace(const SparkleTrace&) = delete;
    SparkleTrace& operator=(const SparkleTrace&) = delete;

    // `over` in Qt's global coordinates; the trace shows above `cat` and on its workspaces.
    void play(const QRect& over, OverlayWindow& cat);

    // The trace on screen now, or none.
    OverlayWindow* window() const;
    bool hasSymbol() const;

    // Where the stars go in a window of this size (top-left coordinates).
    static std::array<QRectF, 3> starRects(QSizeF size);
    // The star in gold, `side` device pixels square.
    QImage starImage(int side) const;
    // The stars' own pixels in a window of this size, for window systems that cannot show
    // clear pixels as clear.
    QRegion drawnRegion(QSize size) const;

private:
    void tick();
    void finish();

    OverlayWindowing* windowing_;
    const Clock& clock_;
    TimerFactory makeTimer_;
    std::unique_ptr<QSvgRenderer> symbol_;
    // The tinted star per pixel size: the fade repaints about 30 times a second.
    mutable std::map<int, QImage> starImages_;
    QPointer<OverlayWindow> window_;
    // A finished trace's window, deleted later but never after the trace: it holds the
    // window layer, which may go with the trace.
    QPointer<OverlayWindow> leaving_;
    std::unique_ptr<CoordinatorTimer> timer_;
    Date start_;
};

}  // namespace whiskerly
