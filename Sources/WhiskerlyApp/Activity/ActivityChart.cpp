/*
 * Maps chart values to widget coordinates and paints the frame into which the subclasses draw
 * their bars. setData keeps a shared snapshot and asks for a repaint when the picture would
 * differ; paintEvent then draws grid lines, slot labels, the subclass's marks and last the hover
 * rule with its label, so that the label lies on top. Painting, hit testing and partial repaints
 * share plotRect and the same slot scale, so a change to one mapping has to be carried to the
 * others. The hovered slot is stored apart from the data and checked against the current range
 * whenever it is shown.
 */
#include "Activity/ActivityChart.h"

#include "Theme/ChartScale.h"
#include "Theme/Reveal.h"
#include "Theme/TextStyle.h"
#include "Theme/Theme.h"
#include "Theme/ThemeEnvironment.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace whiskerly {

namespace {

constexpr double labelPaddingX = 8;
constexpr double labelPaddingY = 4;
constexpr double barRadius = 4;

QFont hoverFont() { return TextStyles::font(TextStyle::caption, QFont::DemiBold); }

// Multiplies the alpha the colour already has: a colour at 0.5 with a factor of 0.5 ends at 0.25.
QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

}  // namespace

ActivityChart::ActivityChart(int height, QWidget* parent) : QWidget(parent), reveal_(new Reveal(this)) {
    setFixedHeight(height);
    // Without tracking, Qt sends move events only while a button is held, and plain hovering would
    // go unseen.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

// A width of 600 with 7 slots gives (600 − 34) / 7 × 0.6, about 48.5. No slots or a width that is
// not finite falls back to the minimum.
double ActivityChart::barWidth(double width, int slotCount) {
    if (slotCount < 1 || !std::isfinite(width)) return 2;
    return std::max(2.0, (width - trailingAxis) / slotCount * 0.6);
}

double ActivityChart::barWidth() const { return barWidth(measuredWidth_, data_ ? data_->slotCount() : 1); }

void ActivityChart::setData(std::shared_ptr<const ActivityPageData> data) {
    if (!data) return;
    // Compared before the move, while data_ still holds the old snapshot. The first call has
    // nothing to compare with, so it goes on to dataChanged.
    const bool same = data_ && drawsTheSame(*data_, *data);
    // The newer snapshot is kept even when it draws the same, so data() and the next comparison
    // use the latest one.
    data_ = std::move(data);
    if (same) return;
    dataChanged();
    update();
}

std::optional<int> ActivityChart::shownHover() const {
    if (!hovered_ || !data_ || !data_->hasSlot(*hovered_)) return std::nullopt;
    return hovered_;
}

// Compares what was shown before and after, not the raw slots: moving between two slots that are
// both outside the range repaints nothing.
void ActivityChart::setHovered(std::optional<int> slot) {
    if (slot == hovered_) return;
    const std::optional<int> before = shownHover();
    hovered_ = slot;
    const std::optional<int> after = shownHover();
    if (before == after) return;
    if (before && after) {
        // Only the two bands change opacity; the labels move.
        QRegion dirty;
        // A label can be wider than its band, so its rectangle is added separately. The extra unit
        // on each side covers antialiased edges.
        for (const int s : {*before, *after}) {
            dirty += bandRect(s).adjusted(-1, -1, 1, 1).toAlignedRect();
            dirty += labelRect(s).adjusted(-1, -1, 1, 1).toAlignedRect();
        }
        update(dirty);
    } else {
        // Every bar dims or comes back.
        update(QRectF(0, 0, width(), plotRect().bottom() + 1).toAlignedRect());
    }
}

double ActivityChart::labelHeight() const { return QFontMetricsF(hoverFont()).height() + 2 * labelPaddingY; }

double ActivityChart::axisHeight() const {
    return QFontMetricsF(TextStyles::font(TextStyle::caption)).height() + 6;
}

// The hover label has its own strip above the plot, and the axis labels have theirs below. The
// width stays at least 1 because slotAt divides by it.
QRectF ActivityChart::plotRect() const {
    const double top = labelHeight() + 2;
    const double bottom = std::max(top + 1, height() - axisHeight());
    return QRectF(0, top, std::max(1.0, width() - trailingAxis), bottom - top);
}

double ActivityChart::xFor(double value) const {
    const QRectF plot = plotRect();
    if (!data_) return plot.left();
    const double span = data_->xUpper() - data_->xLower();
    return plot.left() + (value - data_->xLower()) / span * plot.width();
}

// With a scale top of 4, a value of 3 lies three quarters of the way up. Values past the top are
// cut off there; a value that is not finite, or a top of 0 or less, lands on the baseline.
double ActivityChart::yFor(double value) const {
    const QRectF plot = plotRect();
    const double top = scaleTop();
    const double fraction = top > 0 && std::isfinite(value) ? std::clamp(value / top, 0.0, 1.0) : 0;
    return plot.bottom() - fraction * plot.height();
}

// Half a slot to either side of the centre, so neighbouring bands meet without a gap.
QRectF ActivityChart::bandRect(int slot) const {
    const double left = xFor(slot - 0.5);
    const double right = xFor(slot + 0.5);
    return QRectF(QPointF(left, 0), QPointF(right, plotRect().bottom()));
}

QRectF ActivityChart::labelRect(int slot) const {
    if (!data_ || !data_->hasSlot(slot)) return {};
    const QFontMetricsF metrics(hoverFont());
    const QString text = hoverText(slot);
    const double w = std::ceil(metrics.horizontalAdvance(text)) + 2 * labelPaddingX;
    const double h = labelHeight();
    const QRectF plot = plotRect();
    return ChartScale::keptInside(QRectF(xFor(slot) - w / 2, 0, w, h), plot);
}

// The inverse of xFor, rounded to the nearest slot: 2.4 gives slot 2 and 2.6 gives slot 3, in line
// with bandRect. The label strip above the plot counts as well, and the clamp keeps rounding at
// the outer edges within the range.
std::optional<int> ActivityChart::slotAt(QPointF point) const {
    const QRectF plot = plotRect();
    if (!data_ || !QRectF(plot.left(), 0, plot.width(), plot.bottom()).contains(point)) return std::nullopt;
    const double span = data_->xUpper() - data_->xLower();
    const double value = data_->xLower() + (point.x() - plot.left()) / plot.width() * span;
    const int slot = std::clamp(int(std::lround(value)), data_->firstSlot, data_->lastSlot);
    return slot;
}

std::vector<double> ActivityChart::valueMarks() const { return ChartScale::ticks(scaleTop()); }

double ActivityChart::opacityFor(int slot) const {
    const std::optional<int> shown = shownHover();
    return !shown || *shown == slot ? 1.0 : dimmedOpacity;
}

void ActivityChart::paintBar(QPainter& painter, int slot, double from, double to, const QColor& color) const {
    // Both ends are scaled, so stacked pieces stay joined as they grow from the baseline: a piece
    // from 2 to 5 at factor 0.5 is drawn from 1 to 2.5.
    const double factor = reveal_->factor();
    const double top = yFor(to * factor);
    const double bottom = yFor(from * factor);
    if (bottom - top <= 0) return;
    const double w = barWidth();
    const QRectF bar(xFor(slot) - w / 2, top, w, bottom - top);
    // Held to half of the shorter side, so a bar 3 high gets a radius of 1.5 instead of 4.
    const double radius = std::min({barRadius, bar.width() / 2, bar.height() / 2});
    QPainterPath path;
    path.addRoundedRect(bar, radius, radius);
    painter.fillPath(path, withAlpha(color, opacityFor(slot)));
}

double ActivityChart::axisLabelWidth(int slot, const QFontMetricsF& metrics) const {
    return metrics.horizontalAdvance(data_->slotLabel(slot));
}

void ActivityChart::paintAxisLabel(QPainter& painter, int slot, const QRectF& box) {
    painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, data_->slotLabel(slot));
}

void ActivityChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!data_) return;
    const QRectF plot = plotRect();
    const QColor secondary = Theme::textSecondary.resolve(this);

    // Value marks: grid lines across the plot, their numbers on the trailing side.
    painter.setFont(TextStyles::font(TextStyle::caption));
    // The caption font stays on the painter for the slot labels below, which paintAxisLabel may
    // measure again through painter.font().
    const QFontMetricsF caption(painter.font());
    for (const double mark : valueMarks()) {
        const double y = std::round(yFor(mark)) + 0.5;
        painter.setPen(QPen(withAlpha(secondary, 0.15), 1));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(secondary);
        const QString text = QLocale().toString(mark, 'g', 6);
        painter.drawText(QRectF(plot.right() + 4, y - caption.height() / 2, trailingAxis - 4, caption.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    // Slot labels under the plot.
    painter.setPen(secondary);
    // Each centred under its slot, but never past the chart's edges.
    for (const int slot : data_->axisSlots) {
        const double w = std::ceil(axisLabelWidth(slot, caption)) + 1;
        const QRectF box(xFor(slot) - w / 2, plot.bottom() + 4, w, caption.height() + 2);
        paintAxisLabel(painter, slot, ChartScale::keptInside(box, QRectF(rect())));
    }

    // May leave another pen and font on the painter; the hover drawing below sets its own.
    paintMarks(painter);

    if (const std::optional<int> slot = shownHover()) {
        const double x = std::round(xFor(*slot)) + 0.5;
        painter.setPen(QPen(withAlpha(secondary, 0.25), 1));
        painter.drawLine(QPointF(x, 0), QPointF(x, plot.bottom()));
        const QRectF label = labelRect(*slot);
        QPainterPath path;
        path.addRoundedRect(label, 6, 6);
        painter.fillPath(path, Theme::cardSolid.resolve(this));
        painter.setFont(hoverFont());
        painter.setPen(Theme::textPrimary.resolve(this));
        painter.drawText(label, Qt::AlignCenter, hoverText(*slot));
    }
    // Ended by hand so that the callback runs with painting finished. A paint without data returns
    // earlier and does not call it.
    painter.end();
    if (onPainted) onPainted();
}

void ActivityChart::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    measuredWidth_ = width();
}

void ActivityChart::mouseMoveEvent(QMouseEvent* event) {
    setHovered(slotAt(event->position()));
    QWidget::mouseMoveEvent(event);
}

void ActivityChart::leaveEvent(QEvent* event) {
    setHovered(std::nullopt);
    QWidget::leaveEvent(event);
}

bool ActivityChart::event(QEvent* event) {
    // Colours are resolved while painting, so a repaint is enough to pick up the new theme.
    if (event->type() == ThemeEnvironment::changedEventType()) update();
    return QWidget::event(event);
}

}  // namespace whiskerly
