#pragma once

#include "Activity/ActivityPageData.h"

#include <QFontMetricsF>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace whiskerly {

class Reveal;

// The common ground of the activity page's two bar charts, drawn with QPainter: the range's
// slots centred in unit bands across the plot, value marks on the trailing side, slot labels
// under it, and the hover rule with its label kept inside the plot. The pointer over a slot's
// band hovers it; leaving the plot clears it. A move from one slot to the next repaints only
// the two bands and the two label rectangles.
class ActivityChart : public QWidget {
    Q_OBJECT
public:
    // Room on the trailing side for the value marks; the bar width formula leaves it out.
    static constexpr double trailingAxis = 34;
    static constexpr double dimmedOpacity = 0.45;

    // (width − 34) / slots × 0.6, never under 2 points.
    static double barWidth(double width, int slotCount);

    // The values the chart draws; repaints only when they differ from the last ones.
    void setData(std::shared_ptr<const ActivityPageData> data);
    const ActivityPageData* data() const { return data_.get(); }

    std::optional<int> hovered() const { return hovered_; }
    // The hovered slot, kept even when the range does not have it (then nothing shows).
    void setHovered(std::optional<int> slot);
    // The hovered slot when the current range has it.
    std::optional<int> shownHover() const;

    Reveal* reveal() const { return reveal_; }
    // The width resizeEvent last reported; 600 until then.
    double measuredWidth() const { return measuredWidth_; }
    double barWidth() const;

    QRectF plotRect() const;
    double xFor(double value) const;
    double yFor(double value) const;
    // A slot's band, from the top of the widget down to the plot's bottom.
    QRectF bandRect(int slot) const;
    // Where the hover label of `slot` lies; empty outside the range.
    QRectF labelRect(int slot) const;
    // The range's slot under a point of the plot.
    std::optional<int> slotAt(QPointF point) const;

    std::vector<double> valueMarks() const;
    // 1 for the hovered slot's bars or with nothing hovered, else 0.45.
    double opacityFor(int slot) const;

    // After every paint; the page times its range switches by it.
    std::function<void()> onPainted;

protected:
    ActivityChart(int height, QWidget* parent);

    virtual bool drawsTheSame(const ActivityPageData& a, const ActivityPageData& b) const = 0;
    virtual double scaleTop() const = 0;
    virtual QString hoverText(int slot) const = 0;
    virtual void paintMarks(QPainter& painter) = 0;
    // A slot's label under the plot, drawn in a box as wide as axisLabelWidth gives.
    virtual double axisLabelWidth(int slot, const QFontMetricsF& metrics) const;
    virtual void paintAxisLabel(QPainter& painter, int slot, const QRectF& box);
    virtual void dataChanged() {}

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

    // The bar of one slot from `from` to `to` in chart values, rounded at 4 points.
    void paintBar(QPainter& painter, int slot, double from, double to, const QColor& color) const;

    std::shared_ptr<const ActivityPageData> data_;

private:
    double labelHeight() const;
    double axisHeight() const;

    Reveal* reveal_;
    std::optional<int> hovered_;
    double measuredWidth_ = 600;
};

}  // namespace whiskerly
