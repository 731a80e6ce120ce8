/*
 * Shows a short-lived overlay of three tinted stars and fades it out. play ends any earlier trace,
 * builds a window with its view and drawn region, then starts a repeating timer. Each tick derives
 * the alpha from the time elapsed on the clock, not from a count of ticks, so late ticks do not
 * stretch the fade. The view repaints when the alpha changes and takes its stars from the trace's
 * cache of images by pixel size. finish stops the timer and parks the hidden window in a second
 * pointer until it is deleted.
 */
#include "Desktop/SparkleTrace.h"

#include "Desktop/OverlayWindow.h"
#include "Platform/Log.h"

#include <QBitmap>
#include <QEasingCurve>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

namespace whiskerly {

namespace {

// Draws the three stars at the window's alpha.
class SparkleStarsView final : public QWidget {
public:
    SparkleStarsView(const SparkleTrace& trace, OverlayWindow& window) : trace_(trace), window_(window) {
        setAttribute(Qt::WA_TranslucentBackground);
        // The alpha is applied while painting, so a change of it needs a repaint to be seen.
        connect(&window_, &OverlayWindow::alphaChanged, this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setOpacity(window_.alpha());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const double ratio = devicePixelRatioF();
        for (const QRectF& rect : SparkleTrace::starRects(size())) {
            // The image is made in device pixels to stay sharp: in a 100-wide window at ratio 2,
            // the 0.16 star is 16 wide and gets a 32-pixel image. At least 1, so a tiny window
            // still asks for a valid image.
            const int side = std::max(1, int(std::lround(rect.width() * ratio)));
            painter.drawImage(rect, trace_.starImage(side));
        }
    }

private:
    // Stays valid while the view lives, because the trace's destructor deletes its windows first.
    const SparkleTrace& trace_;
    OverlayWindow& window_;
};

// Core Animation's ease-in: a cubic Bézier from (0, 0) through (0.42, 0) and (1, 1).
QEasingCurve sparkleEaseIn() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The start (0, 0) is implied; the arguments are the two control points and the end.
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(1, 1), QPointF(1, 1));
    return curve;
}

}  // namespace

SparkleTrace::SparkleTrace(OverlayWindowing* windowing, const Clock& clock, const QString& symbolPath,
                           TimerFactory makeTimer)
    : windowing_(windowing), clock_(clock), makeTimer_(std::move(makeTimer)) {
    if (!makeTimer_) makeTimer_ = [] { return std::make_unique<QtCoordinatorTimer>(); };
    symbol_ = std::make_unique<QSvgRenderer>(symbolPath);
    if (!symbol_->isValid())
        qCWarning(Log::assets) << "the sparkle symbol" << symbolPath << "did not load; sparkle traces show nothing";
}

SparkleTrace::~SparkleTrace() {
    delete window_.data();
    delete leaving_.data();
}

bool SparkleTrace::hasSymbol() const { return symbol_->isValid(); }

OverlayWindow* SparkleTrace::window() const { return window_.data(); }

std::array<QRectF, 3> SparkleTrace::starRects(QSizeF size) {
    std::array<QRectF, 3> rects;
    const double w = size.width();
    const double h = size.height();
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const Star& star = layout[i];
        // Sizes follow the width alone, so stars stay square. In a 100 by 100 window the first
        // star has side 16, left 36 - 8 = 28 and top 100 - 30 - 16 = 54.
        const double side = w * star.size;
        // The layout's bottom is measured upwards; windows count from the top.
        rects[i] = QRectF(w * star.centerX - side / 2, h - h * star.bottomY - side, side, side);
    }
    return rects;
}

QRegion SparkleTrace::drawnRegion(QSize size) const {
    QRegion drawn;
    for (const QRectF& rect : starRects(QSizeF(size))) {
        const QRect aligned = rect.toAlignedRect();
        const QImage star = starImage(std::max(1, aligned.width()));
        drawn += QRegion(QBitmap::fromImage(star.createAlphaMask(Qt::ThresholdAlphaDither)))
                     .translated(aligned.topLeft());
    }
    return drawn;
}

QImage SparkleTrace::starImage(int side) const {
    if (const auto cached = starImages_.find(side); cached != starImages_.end()) return cached->second;
    // The entry is made before drawing, so the transparent image of an unusable symbol is cached
    // too.
    QImage& image = starImages_[side];
    image = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (!symbol_->isValid()) return image;
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        symbol_->render(&painter, QRectF(0, 0, side, side));
        // The symbol's own colour is only its shape.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), gold);
    }
    return image;
}

void SparkleTrace::play(const QRect& over, OverlayWindow& cat) {
    // Runs before the checks below, so a call that shows nothing still ends the earlier trace.
    finish();
    if (!hasSymbol() || over.isEmpty()) return;
    auto* window = new OverlayWindow(OverlayRole::effect, windowing_);
    window->stackAbove(&cat);
    window->setGeometry(over);
    window->setContent(new SparkleStarsView(*this, *window));
    window->setDrawnRegion(drawnRegion(over.size()));
    window->show();
    window_ = window;
    start_ = clock_.now();
    timer_ = makeTimer_();
    timer_->start(tickInterval, 0, true, [this] { tick(); });
}

void SparkleTrace::tick() {
    // The window can be destroyed from elsewhere, which clears the pointer; finish then only stops
    // the timer.
    if (!window_) {
        finish();
        return;
    }
    // Dates far from their reference carry a little rounding: a tick within a microsecond of
    // the end is the end.
    const double elapsed = clock_.now() - start_;
    const double t = elapsed / fadeSeconds;
    // Written as a negation so that a NaN time also ends the trace.
    if (!(elapsed < fadeSeconds - 1e-6)) {
        finish();
        return;
    }
    static const QEasingCurve easing = sparkleEaseIn();
    // The clamp keeps a clock set back from giving negative progress. Halfway through, the eased
    // value is about 0.32, so the alpha is still about 0.68.
    window_->setAlpha(1 - easing.valueForProgress(std::max(t, 0.0)));
}

void SparkleTrace::finish() {
    // The timer may be the caller: stopped here, released by the next trace or the destructor.
    if (timer_) timer_->stop();
    if (!window_) return;
    OverlayWindow* window = window_.data();
    window_ = nullptr;
    window->hide();
    window->deleteLater();
    // Only one window waits for deletion at a time, so the destructor has just this one and the
    // current one to delete.
    if (leaving_ && leaving_ != window) delete leaving_.data();
    leaving_ = window;
}

}  // namespace whiskerly
