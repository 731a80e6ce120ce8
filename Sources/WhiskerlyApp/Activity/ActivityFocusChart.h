#pragma once

#include "Activity/ActivityChart.h"

namespace whiskerly {

// The focus card's chart: the minutes focused per slot, with the leaf under balanced days of
// the week range.
class ActivityFocusChart final : public ActivityChart {
    Q_OBJECT
public:
    static constexpr int chartHeight = 140;

    explicit ActivityFocusChart(QWidget* parent = nullptr);

    // "2 PM: 25 min".
    QString hoverText(int slot) const override;

protected:
    bool drawsTheSame(const ActivityPageData& a, const ActivityPageData& b) const override;
    double scaleTop() const override;
    void paintMarks(QPainter& painter) override;
    double axisLabelWidth(int slot, const QFontMetricsF& metrics) const override;
    void paintAxisLabel(QPainter& painter, int slot, const QRectF& box) override;
    void dataChanged() override;
};

}  // namespace whiskerly
