#include "Focus/SegmentedRing.h"

#include "Focus/FocusCycleColors.h"
#include "Focus/FocusRingGeometry.h"
#include "Theme/Reveal.h"
#include "Theme/ThemeAccessibility.h"
#include "Theme/ThemeEnvironment.h"

#include <QPainter>
#include <cmath>
#include <numbers>

namespace whiskerly {

SegmentedRing::SegmentedRing(double lineWidth, QWidget* parent)
    : QWidget(parent), lineWidth_(lineWidth), reveal_(new Reveal(this)) {
    ThemeAccessibility::mark(this, ThemeAccessibility::Kind::decorative);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

double SegmentedRing::trackOpacityFor(int index, std::optional<int> highlightIndex, std::size_t count) {
    const bool highlighted = highlightIndex && *highlightIndex >= 0 && std::size_t(*highlightIndex) < count &&
                             index == *highlightIndex;
    return highlighted ? highlightOpacity : trackOpacity;
}

std::vector<SegmentedRing::DrawnArc> SegmentedRing::arcs(const std::vector<FocusCycle::Segment>& segments,
                                                         std::optional<int> highlightIndex, QSizeF size,
                                                         double lineWidth, double shown) {
    std::vector<DrawnArc> result;
    if (segments.empty()) return result;
    std::vector<int> minutes;
    for (const auto& segment : segments) minutes.push_back(segment.minutes);
    const double radius = FocusRingGeometry::radius(size.width(), size.height(), lineWidth);
    const auto geometry = FocusRingGeometry::arcs(minutes, radius, lineWidth);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const auto& arc = geometry[i];
        result.push_back({segments[i].kind, arc.start, arc.start + arc.length * shown,
                          trackOpacityFor(int(i), highlightIndex, segments.size())});
        if (segments[i].fill > 0)
            result.push_back({segments[i].kind, arc.start,
                              arc.start + std::clamp(segments[i].fill, 0.0, 1.0) * arc.length * shown, 1});
    }
    return result;
}

double SegmentedRing::shown() const {
    return ThemeEnvironment::reducesMotion(this) ? 1 : reveal_->factor();
}

std::vector<long> SegmentedRing::drawnKey(const std::vector<FocusCycle::Segment>& segments,
                                          std::optional<int> highlight) const {
    std::vector<long> key;
    const double radius = FocusRingGeometry::radius(width(), height(), lineWidth_);
    const double pixelsPerTurn = 2 * std::numbers::pi * radius * devicePixelRatioF();
    key.push_back(long(segments.size()));
    key.push_back(highlight.value_or(-1));
    for (const auto& segment : segments) {
        key.push_back(long(segment.kind));
        key.push_back(segment.minutes);
    }
    for (const DrawnArc& arc : arcs(segments, highlight, size(), lineWidth_, 1))
        if (arc.opacity == 1) key.push_back(std::lround(arc.to * pixelsPerTurn));
    return key;
}

void SegmentedRing::setSegments(std::vector<FocusCycle::Segment> segments, std::optional<int> highlightIndex) {
    auto key = drawnKey(segments, highlightIndex);
    segments_ = std::move(segments);
    highlight_ = highlightIndex;
    if (key == key_) return;
    key_ = std::move(key);
    cache_ = QPixmap();
    update();
}

bool SegmentedRing::event(QEvent* event) {
    // A new appearance or Reduce Motion setting draws anew.
    if (event->type() == ThemeEnvironment::changedEventType()) cache_ = QPixmap();
    return QWidget::event(event);
}

void SegmentedRing::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    reveal_->start();
}

void SegmentedRing::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    key_ = drawnKey(segments_, highlight_);
    cache_ = QPixmap();
}

void SegmentedRing::paintEvent(QPaintEvent*) {
    if (segments_.empty()) return;
    const double factor = shown();
    QPainter painter(this);
    if (factor < 1) {
        // Growing in: every frame differs.
        render(painter, factor);
        return;
    }
    const qreal dpr = devicePixelRatioF();
    if (cache_.isNull() || cachedShown_ != factor || cache_.devicePixelRatio() != dpr) {
        cache_ = QPixmap((QSizeF(size()) * dpr).toSize());
        cache_.setDevicePixelRatio(dpr);
        cache_.fill(Qt::transparent);
        QPainter offscreen(&cache_);
        render(offscreen, factor);
        cachedShown_ = factor;
    }
    painter.drawPixmap(0, 0, cache_);
}

void SegmentedRing::render(QPainter& painter, double shown) const {
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = FocusRingGeometry::radius(width(), height(), lineWidth_);
    const QPointF centre(width() / 2.0, height() / 2.0);
    const QRectF circle(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
    for (const DrawnArc& arc : arcs(segments_, highlight_, size(), lineWidth_, shown)) {
        if (arc.to <= arc.from) continue;
        QColor colour = FocusCycleColors::color(arc.kind).resolve(this);
        colour.setAlphaF(float(colour.alphaF() * arc.opacity));
        QPen pen(colour, lineWidth_, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        // Qt counts 1/16 degrees anticlockwise from three o'clock; the ring runs clockwise from twelve.
        const int start = int(std::lround((90 - arc.from * 360) * 16));
        const int span = -int(std::lround((arc.to - arc.from) * 360 * 16));
        if (span != 0) painter.drawArc(circle, start, span);
    }
}

}  // namespace whiskerly
