/*
 * Draws the cycle as arcs around a circle and keeps the finished ring in a pixmap. `arcs` is the
 * common source for painting, for the change key and for the region a moved fill touches.
 * `setSegments` compares keys, then either patches the pixmap around the moved ends or drops it,
 * and `paintEvent` rebuilds it when needed. While the reveal is still growing, painting bypasses
 * the pixmap.
 */
#include "Focus/SegmentedRing.h"

#include "Focus/FocusCycleColors.h"
#include "Focus/FocusRingGeometry.h"
#include "Theme/Reveal.h"
#include "Theme/ThemeAccessibility.h"
#include "Theme/ThemeEnvironment.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace whiskerly {

SegmentedRing::SegmentedRing(double lineWidth, QWidget* parent)
    : QWidget(parent), lineWidth_(lineWidth), reveal_(new Reveal(this)) {
    ThemeAccessibility::mark(this, ThemeAccessibility::Kind::decorative);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// An absent, negative or too large highlight index matches no segment, so each track stays faint.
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
    // Each track is followed by its own fill, so the fill paints on top. With start 0.25, length
    // 0.5 and a fill of 0.5, the full-grown track runs from 0.25 to 0.75 and the fill from 0.25 to
    // 0.5. A segment without progress adds only the track.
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
    // Reduced motion reports a full-grown ring at once, which also opens the pixmap path from the
    // first paint.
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
    // An opacity of exactly 1 marks the fills, since both track opacities are below it. Tracks
    // need no entry: the minutes and the highlight above settle them for a given size. With a
    // radius of 100 and a pixel ratio of 1, a turn is about 628 pixels, so ends at 0.5 and 0.5005
    // both round to 314.
    for (const DrawnArc& arc : arcs(segments, highlight, size(), lineWidth_, 1))
        if (arc.opacity == 1) key.push_back(std::lround(arc.to * pixelsPerTurn));
    return key;
}

// Compares `before` with the members, so `setSegments` must have replaced `segments_` and
// `highlight_` by the time it calls this.
QRegion SegmentedRing::movedFills(const std::vector<FocusCycle::Segment>& before,
                                   std::optional<int> highlightBefore) const {
    const auto was = arcs(before, highlightBefore, size(), lineWidth_, 1);
    const auto now = arcs(segments_, highlight_, size(), lineWidth_, 1);
    // The number of arcs changes when a segment gets its first progress or loses it, and then the
    // arcs can't be paired by index.
    if (was.size() != now.size()) return QRegion(rect());
    const double radius = FocusRingGeometry::radius(width(), height(), lineWidth_);
    const QPointF centre(width() / 2.0, height() / 2.0);
    // The stroke's half width, its round cap and a pixel of antialiasing.
    const double margin = lineWidth_ / 2 + 2;
    QRegion moved;
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (was[i].kind != now[i].kind || was[i].from != now[i].from || was[i].opacity != now[i].opacity)
            return QRegion(rect());
        if (was[i].to == now[i].to) continue;
        // Around the stretch between the old and the new end, sampled every few degrees.
        const double from = std::min(was[i].to, now[i].to);
        const double to = std::max(was[i].to, now[i].to);
        // 120 steps a turn put the samples at most 3 degrees apart; a move of 0.01 of a turn gives
        // 2 steps.
        const int steps = std::max(1, int(std::ceil((to - from) * 120)));
        double left = width(), top = height(), right = 0, bottom = 0;
        for (int step = 0; step <= steps; ++step) {
            const double angle = 2 * std::numbers::pi * (from + (to - from) * step / steps);
            // Sine for x and negative cosine for y put angle 0 at the top and run clockwise, as y
            // grows downwards: a quarter turn lands at (radius, 0) from the centre.
            const QPointF point = centre + QPointF(radius * std::sin(angle), -radius * std::cos(angle));
            left = std::min(left, point.x());
            right = std::max(right, point.x());
            top = std::min(top, point.y());
            bottom = std::max(bottom, point.y());
        }
        moved += QRectF(QPointF(left - margin, top - margin), QPointF(right + margin, bottom + margin)).toAlignedRect();
    }
    return moved.intersected(rect());
}

void SegmentedRing::setSegments(std::vector<FocusCycle::Segment> segments, std::optional<int> highlightIndex) {
    // Must come before the exchange below, which moves `segments` away.
    auto key = drawnKey(segments, highlightIndex);
    std::vector<FocusCycle::Segment> before = std::exchange(segments_, std::move(segments));
    const std::optional<int> highlightBefore = std::exchange(highlight_, highlightIndex);
    if (key == key_) return;
    key_ = std::move(key);
    // Patching needs a picture that was drawn full grown at the present pixel ratio, and a visible
    // ring. Otherwise the region becomes the whole widget, which the area test below turns into a
    // full redraw.
    const bool kept = isVisible() && !cache_.isNull() && cachedShown_ == 1 && shown() == 1 &&
                      cache_.devicePixelRatio() == devicePixelRatioF();
    const QRegion moved = kept ? movedFills(before, highlightBefore) : QRegion(rect());
    // A fill end moving along the ring changes a few pixels around it: only those are drawn
    // again, in the kept picture and on screen, so the card and the texts over the ring stay.
    if (moved.isEmpty() || moved.boundingRect().width() * moved.boundingRect().height() * 4 > width() * height()) {
        cache_ = QPixmap();
        update();
        return;
    }
    const qreal dpr = cache_.devicePixelRatio();
    QPainter offscreen(&cache_);
    offscreen.setClipRegion(moved);
    // Source mode replaces the old pixels with transparency. Drawing straight over them would
    // build up the translucent tracks and leave a withdrawn fill end visible.
    offscreen.setCompositionMode(QPainter::CompositionMode_Source);
    offscreen.fillRect(QRectF(QPointF(0, 0), QSizeF(cache_.size()) / dpr), Qt::transparent);
    offscreen.setCompositionMode(QPainter::CompositionMode_SourceOver);
    render(offscreen, 1);
    ++partialRedraws_;
    // The pixmap is already up to date, so the paint that follows only copies it.
    update(moved);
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
    // The radius sets how many pixels a turn has, so the key is taken anew for the new size, and
    // the old picture no longer fits.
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
        // The pixmap is sized in device pixels and then told its ratio, so `render` keeps working
        // in widget coordinates: 200 points at 1.5 make 300 pixels.
        cache_ = QPixmap((QSizeF(size()) * dpr).toSize());
        cache_.setDevicePixelRatio(dpr);
        // A new pixmap's contents are undefined until filled, and what lies behind the ring must
        // show through.
        cache_.fill(Qt::transparent);
        QPainter offscreen(&cache_);
        render(offscreen, factor);
        cachedShown_ = factor;
    }
    painter.drawPixmap(0, 0, cache_);
}

// Draws from the members at the given factor and leaves the clip to the caller, which is how a
// patch and a full drawing share it.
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
