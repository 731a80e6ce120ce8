#include "Activity/ActivityFocusChart.h"

#include "Theme/StreakMark.h"
#include "Theme/Symbol.h"
#include "Theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

namespace whiskerly {

ActivityFocusChart::ActivityFocusChart(QWidget* parent) : ActivityChart(chartHeight, parent) {
    setObjectName(QStringLiteral("activity.focusChart"));
}

QString ActivityFocusChart::hoverText(int slot) const { return data_ ? data_->focusHoverText(slot) : QString(); }

bool ActivityFocusChart::drawsTheSame(const ActivityPageData& a, const ActivityPageData& b) const {
    return a.range == b.range && a.firstSlot == b.firstSlot && a.lastSlot == b.lastSlot && a.axisSlots == b.axisSlots &&
           a.focusMinutes == b.focusMinutes && a.slotLabels == b.slotLabels && a.balanced == b.balanced &&
           a.focusScaleTop == b.focusScaleTop && a.focusChartName == b.focusChartName;
}

double ActivityFocusChart::scaleTop() const { return data_ ? data_->focusScaleTop : 5; }

void ActivityFocusChart::dataChanged() { setAccessibleName(data_->focusChartName); }

void ActivityFocusChart::paintMarks(QPainter& painter) {
    const QColor accent = Theme::accent.resolve(this);
    for (int slot = data_->firstSlot; slot <= data_->lastSlot; ++slot)
        paintBar(painter, slot, 0, data_->focusMinutesAt(slot), accent);
}

void ActivityFocusChart::paintAxisLabel(QPainter& painter, int slot, const QRectF& box) {
    const QString text = data_->slotLabel(slot);
    if (!data_->isBalancedSlot(slot)) {
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, text);
        return;
    }
    // The label, a space and the leaf, centred together under the slot.
    const QFontMetricsF metrics(painter.font());
    const double side = metrics.height() * 0.8;
    const double textWidth = metrics.horizontalAdvance(text + QLatin1Char(' '));
    const double left = box.center().x() - (textWidth + side) / 2;
    painter.drawText(QRectF(left, box.top(), textWidth, box.height()), Qt::AlignLeft | Qt::AlignTop, text);
    Symbol::paint(painter, StreakMarks::symbol(StreakMark::healthy),
                  QRectF(left + textWidth, box.top() + (metrics.height() - side) / 2, side, side),
                  StreakMarks::color(StreakMark::healthy).resolve(this));
}

}  // namespace whiskerly
