#pragma once

#include "Dashboard/ProgressChart.h"
#include "Platform/Calendar.h"
#include "Platform/ClosedRange.h"
#include "Platform/Date.h"
#include "Theme/Theme.h"

#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

namespace whiskerly {

class AppClock;
class ChartEmptyNote;
class Reveal;

// Today's progress as a small stacked bar chart, titled "Your Progress": one bar per hour of
// the window, stacked from the series in order (the first at the bottom), a colour legend, a
// dashed rule at the current time, and a tooltip of the hour under the pointer (only hours
// with bars; the others dim while it shows). Drawn with QPainter; the tooltip stays inside the
// chart's width. The bars grow in once when first shown.
class YourProgressChart : public QWidget {
    Q_OBJECT
public:
    struct Series {
        QString id;
        QString title;
        ThemeColor color;
        std::vector<Date> times;
        int goal = 0;
        bool operator==(const Series&) const = default;
    };

    static inline const QString title = QStringLiteral("Your Progress");
    static inline const QString emptyText = QStringLiteral("Your day fills in here as you take breaks and focus.");
    static constexpr double chartHeight = 110;
    static constexpr double barWidth = 10;
    static constexpr double dimmedOpacity = 0.45;

    // `appClock` may be null (the system's format); it must outlive the chart otherwise.
    explicit YourProgressChart(const AppClock* appClock, QWidget* parent = nullptr);

    // Repaints only on a change.
    void setData(std::vector<Series> series, ClosedRange<Date> window, Date now, const Calendar& calendar);

    const std::vector<Series>& series() const { return series_; }
    const std::vector<ProgressChart::Block>& blocks() const { return blocks_; }
    int top() const { return top_; }
    const ClosedRange<Date>& window() const { return window_; }
    std::optional<Date> hovered() const { return hovered_; }
    Reveal* reveal() const { return reveal_; }
    bool showsEmptyNote() const;

    // Where things are drawn, in the chart's own coordinates.
    QRectF plotRect() const;
    double xFor(Date date) const;
    // The date under a horizontal position in the plot; none outside it.
    std::optional<Date> dateAt(double x) const;
    // Whether the current-time rule is drawn.
    bool showsNowRule() const { return window_.contains(now_); }
    // The bars' opacity for an hour, from the hovered hour.
    double barOpacity(Date hour) const;
    // The tooltip's rectangle while an hour is hovered; empty otherwise.
    QRectF tooltipRect() const;
    // The tooltip's lines: the hour range, then one per block of the hour.
    QStringList tooltipLines() const;
    // The bottom labels, each with its hour.
    std::vector<std::pair<Date, QString>> axisLabels() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double headerHeight() const;
    void setHovered(std::optional<Date> hour);
    void placeEmptyNote();
    QString timeText(Date date) const;

    QPointer<const AppClock> appClock_;
    std::vector<Series> series_;
    ClosedRange<Date> window_{Date(), Date(3600)};
    Date now_;
    Calendar calendar_;
    std::vector<ProgressChart::Block> blocks_;
    int top_ = 2;
    std::optional<Date> hovered_;
    Reveal* reveal_;
    ChartEmptyNote* emptyNote_;
};

}  // namespace whiskerly
