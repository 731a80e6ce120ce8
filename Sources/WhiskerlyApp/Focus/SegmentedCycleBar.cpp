/*
 * Draws a cycle's segments as a row of capsules, each a faint track with a solid fill over it.
 * `layout` computes the positions for both painting and `drawnKey`, which reduces the drawing to
 * comparable integers. `setSegments` compares that key with the last one to decide on a repaint,
 * while showing the widget starts the reveal that scales the fills.
 */
#include "Focus/SegmentedCycleBar.h"

#include "Focus/FocusCycleColors.h"
#include "Theme/Reveal.h"
#include "Theme/ThemeAccessibility.h"
#include "Theme/ThemeEnvironment.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace whiskerly {

SegmentedCycleBar::SegmentedCycleBar(double height, QWidget* parent)
    : QWidget(parent), height_(height), reveal_(new Reveal(this)) {
    ThemeAccessibility::mark(this, ThemeAccessibility::Kind::decorative);
    setFixedHeight(int(std::ceil(height)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize SegmentedCycleBar::sizeHint() const { return {160, int(std::ceil(height_))}; }

std::vector<SegmentedCycleBar::Item> SegmentedCycleBar::layout(const std::vector<FocusCycle::Segment>& segments,
                                                               double width, double height, double shown) {
    std::vector<Item> items;
    const auto n = segments.size();
    if (n == 0) return items;
    const double available = std::max(width - spacing * double(n - 1), 0.0);
    // The least width, one bar height, is passed as a share of the room left by the gaps. Three
    // segments in a width of 100 leave 96, so a height of 4 gives 4 / 96. When the gaps take
    // everything, 0 avoids dividing by zero.
    const auto shares = FocusCycleColors::shares(segments, available > 0 ? height / available : 0);
    double x = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double w = available * shares[i];
        items.push_back({x, w, std::clamp(segments[i].fill, 0.0, 1.0) * w * shown});
        x += w + spacing;
    }
    return items;
}

std::vector<long> SegmentedCycleBar::drawnKey(const std::vector<FocusCycle::Segment>& segments) const {
    std::vector<long> key{long(segments.size())};
    const double dpr = devicePixelRatioF();
    for (const auto& segment : segments) {
        key.push_back(long(segment.kind));
        key.push_back(segment.minutes);
    }
    // Uses the full-grown factor 1, so the reveal never alters the key. At a pixel ratio of 2,
    // fills of 10.1 and 10.2 both round to 20 and count as equal.
    for (const Item& item : layout(segments, width(), height_, 1)) key.push_back(std::lround(item.fillWidth * dpr));
    return key;
}

void SegmentedCycleBar::setSegments(std::vector<FocusCycle::Segment> segments) {
    auto key = drawnKey(segments);
    // Stored even when the key is unchanged, so a paint for another reason uses the latest values.
    // The key had to be computed first, as the move empties the argument.
    segments_ = std::move(segments);
    if (key == key_) return;
    key_ = std::move(key);
    update();
}

void SegmentedCycleBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    reveal_->start();
}

void SegmentedCycleBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The fill widths depend on the widget's width, so the next `setSegments` must compare against
    // a key for the new size.
    key_ = drawnKey(segments_);
}

void SegmentedCycleBar::paintEvent(QPaintEvent*) {
    if (segments_.empty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double shown = ThemeEnvironment::reducesMotion(this) ? 1 : reveal_->factor();
    // The widget's height is rounded up, so the bar is centred: 4.5 in a widget of 5 starts at
    // 0.25.
    const double top = (height() - height_) / 2;
    const auto items = layout(segments_, width(), height_, shown);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const QColor full = FocusCycleColors::color(segments_[i].kind).resolve(this);
        QColor track = full;
        track.setAlphaF(float(full.alphaF() * trackOpacity));
        const double radius = height_ / 2;
        QPainterPath trackPath;
        trackPath.addRoundedRect(QRectF(items[i].x, top, items[i].width, height_), radius, radius);
        painter.fillPath(trackPath, track);
        if (items[i].fillWidth > 0) {
            QPainterPath fill;
            // Qt limits the horizontal radius to half the width; the vertical one is limited here
            // to match. A fill 2 wide and 8 high gets corners of 1 by 1.
            fill.addRoundedRect(QRectF(items[i].x, top, items[i].fillWidth, height_), radius,
                                std::min(radius, items[i].fillWidth / 2));
            painter.fillPath(fill, full);
        }
    }
}

}  // namespace whiskerly
