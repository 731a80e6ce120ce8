#pragma once

#include "Activity/ActivityChart.h"

namespace whiskerly {

class ChartEmptyNote;

// The summary card's chart: the breaks done per slot stacked by kind (stand at the bottom), the
// week's dashed daily-average rule, and the empty note over the drawn axes when there are none.
class ActivityBreakChart final : public ActivityChart {
    Q_OBJECT
public:
    static constexpr int chartHeight = 180;

    explicit ActivityBreakChart(QWidget* parent = nullptr);

    ChartEmptyNote* emptyNote() const { return emptyNote_; }
    // "9 AM: 3 breaks".
    QString hoverText(int slot) const override;

protected:
    bool drawsTheSame(const ActivityPageData& a, const ActivityPageData& b) const override;
    double scaleTop() const override;
    void paintMarks(QPainter& painter) override;
    void dataChanged() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeNote();
    ChartEmptyNote* emptyNote_;
};

}  // namespace whiskerly
