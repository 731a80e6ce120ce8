/*
 * Stacks one bar per slot from the segments in the page data and lays an optional dashed average
 * rule over them. ActivityChart drives it: setData asks drawsTheSame whether the new values look
 * different and then runs dataChanged, and a later paint reaches paintMarks after the grid and
 * slot labels. data_ is null until the first setData, so hoverText and scaleTop have fallbacks,
 * while dataChanged and paintMarks run only with data present.
 */
#include "Activity/ActivityBreakChart.h"

#include "Theme/TextStyle.h"
#include "Theme/Theme.h"
#include "Theme/ThemeText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <map>

namespace whiskerly {

ActivityBreakChart::ActivityBreakChart(QWidget* parent)
    : ActivityChart(chartHeight, parent), emptyNote_(new ChartEmptyNote(QString(), this)) {
    setObjectName(QStringLiteral("activity.breakChart"));
    // Pointer moves over the note go to the chart underneath, so hovering works across the whole
    // plot.
    emptyNote_->setAttribute(Qt::WA_TransparentForMouseEvents);
    emptyNote_->hide();
}

QString ActivityBreakChart::hoverText(int slot) const { return data_ ? data_->breakHoverText(slot) : QString(); }

// A true result makes setData skip both dataChanged and the repaint, so a newly drawn value has to
// be compared here too.
bool ActivityBreakChart::drawsTheSame(const ActivityPageData& a, const ActivityPageData& b) const {
    return a.range == b.range && a.firstSlot == b.firstSlot && a.lastSlot == b.lastSlot && a.axisSlots == b.axisSlots &&
           a.segments == b.segments && a.slotLabels == b.slotLabels && a.averageRule == b.averageRule &&
           a.breakScaleTop == b.breakScaleTop && a.breakChartName == b.breakChartName &&
           a.breakEmptyNote == b.breakEmptyNote;
}

double ActivityBreakChart::scaleTop() const { return data_ ? data_->breakScaleTop : 2; }

void ActivityBreakChart::dataChanged() {
    setAccessibleName(data_->breakChartName);
    setLabelText(emptyNote_, data_->breakEmptyNote);
    setShownIfChanged(emptyNote_, data_->segments.empty());
    placeNote();
}

void ActivityBreakChart::resizeEvent(QResizeEvent* event) {
    ActivityChart::resizeEvent(event);
    placeNote();
}

// The note is a child outside any layout, so it is placed by hand on each resize and data change.
void ActivityBreakChart::placeNote() { emptyNote_->setGeometry(plotRect().toAlignedRect()); }

void ActivityBreakChart::paintMarks(QPainter& painter) {
    // The segments come by slot, then kind: each stacks on the ones before it in its slot.
    std::map<int, double> stacked;
    for (const ActivitySegment& segment : data_->segments) {
        if (!data_->hasSlot(segment.slot)) continue;
        // A slot's first segment starts at 0. Counts of 2 and then 3 give bars from 0 to 2 and
        // from 2 to 5.
        double& base = stacked[segment.slot];
        paintBar(painter, segment.slot, base, base + double(segment.count), Theme::color(segment.kind).resolve(this));
        base += double(segment.count);
    }
    if (!data_->averageRule) return;
    const QRectF plot = plotRect();
    const QColor secondary = Theme::textSecondary.resolve(this);
    const double y = yFor(*data_->averageRule);
    QPen pen(secondary, 1.5);
    // Qt counts dash lengths in pen widths; dividing by 1.5 makes dashes and gaps 4 units long.
    pen.setDashPattern({4 / 1.5, 4 / 1.5});
    painter.setPen(pen);
    painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    painter.setFont(TextStyles::font(TextStyle::caption2));
    painter.setPen(secondary);
    const QFontMetricsF metrics(painter.font());
    const QString text = QStringLiteral("Daily average");
    painter.drawText(QRectF(plot.right() - metrics.horizontalAdvance(text) - 2, y - metrics.height() - 2,
                            metrics.horizontalAdvance(text) + 2, metrics.height()),
                     Qt::AlignRight | Qt::AlignBottom, text);
}

}  // namespace whiskerly
