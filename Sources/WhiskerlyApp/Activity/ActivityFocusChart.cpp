/*
 * Plots the focused minutes as one bar per slot and puts a leaf beside the labels of balanced
 * slots. ActivityChart calls these overrides while taking in data and painting. The two label
 * methods are a pair: paintEvent sizes a box from axisLabelWidth, moves it inside the chart if
 * needed and hands it to paintAxisLabel, so both must measure the same text, space and leafSide.
 */
#include "Activity/ActivityFocusChart.h"

#include "Theme/StreakMark.h"
#include "Theme/Symbol.h"
#include "Theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

namespace whiskerly {

namespace {

double leafSide(const QFontMetricsF& metrics) { return metrics.height() * 0.8; }

}  // namespace

ActivityFocusChart::ActivityFocusChart(QWidget* parent) : ActivityChart(chartHeight, parent) {
    setObjectName(QStringLiteral("activity.focusChart"));
}

QString ActivityFocusChart::hoverText(int slot) const { return data_ ? data_->focusHoverText(slot) : QString(); }

// The balanced slots are compared too, since a leaf can appear or go while the minutes stay the
// same.
bool ActivityFocusChart::drawsTheSame(const ActivityPageData& a, const ActivityPageData& b) const {
    return a.range == b.range && a.firstSlot == b.firstSlot && a.lastSlot == b.lastSlot && a.axisSlots == b.axisSlots &&
           a.focusMinutes == b.focusMinutes && a.slotLabels == b.slotLabels && a.balanced == b.balanced &&
           a.focusScaleTop == b.focusScaleTop && a.focusChartName == b.focusChartName;
}

double ActivityFocusChart::scaleTop() const { return data_ ? data_->focusScaleTop : 5; }

void ActivityFocusChart::dataChanged() { setAccessibleName(data_->focusChartName); }

void ActivityFocusChart::paintMarks(QPainter& painter) {
    const QColor accent = Theme::accent.resolve(this);
    // Slots without minutes are passed as well; paintBar draws nothing for a bar of no height.
    for (int slot = data_->firstSlot; slot <= data_->lastSlot; ++slot)
        paintBar(painter, slot, 0, data_->focusMinutesAt(slot), accent);
}

double ActivityFocusChart::axisLabelWidth(int slot, const QFontMetricsF& metrics) const {
    const QString text = data_->slotLabel(slot);
    if (!data_->isBalancedSlot(slot)) return metrics.horizontalAdvance(text);
    // With the text and its space 30 wide and a font height of 15, the leaf takes 12 and the box
    // 42.
    return metrics.horizontalAdvance(text + QLatin1Char(' ')) + leafSide(metrics);
}

void ActivityFocusChart::paintAxisLabel(QPainter& painter, int slot, const QRectF& box) {
    const QString text = data_->slotLabel(slot);
    if (!data_->isBalancedSlot(slot)) {
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, text);
        return;
    }
    // The label, a space and the leaf.
    const QFontMetricsF metrics(painter.font());
    const double side = leafSide(metrics);
    const double textWidth = metrics.horizontalAdvance(text + QLatin1Char(' '));
    painter.drawText(QRectF(box.left(), box.top(), textWidth, box.height()), Qt::AlignLeft | Qt::AlignTop, text);
    // The leaf is centred on the text line, not on the slightly taller box: 12 within 15 starts
    // 1.5 below the top.
    Symbol::paint(painter, StreakMarks::symbol(StreakMark::healthy),
                  QRectF(box.left() + textWidth, box.top() + (metrics.height() - side) / 2, side, side),
                  StreakMarks::color(StreakMark::healthy).resolve(this));
}

}  // namespace whiskerly
