/*
 * Checks the chart through what it reports about itself, such as blocks, scale, labels and
 * tooltip, not through its pixels. The fixture holds a chart inside a window, and setData() gives
 * it a fixed day from 9:00 to 18:00 UTC with noon as the present unless a test says otherwise.
 * hoverAt() turns a time into a mouse position with the chart's own xFor(). Tests that hover show
 * the window first.
 */
#include "MainWindow/YourProgressChart.h"

#include "Theme/AppClock.h"
#include "Theme/Reveal.h"
#include "Theme/ThemeEnvironment.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

const Calendar chartViewUtc = Calendar::utc();
Date chartViewAt(int hour, int minute = 0) { return chartViewUtc.date(QDate(2026, 4, 15), hour, minute, 0); }

class YourProgressChartTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before each test, so the expected texts do not rest on the clock's default format.
        clock.setFormat(ClockFormat::twentyFourHour);
        chart = new YourProgressChart(&clock, &window);
        chart->resize(540, chart->sizeHint().height());
        window.resize(560, 300);
    }
    void setData(std::vector<YourProgressChart::Series> series, Date now = chartViewAt(12)) {
        chart->setData(std::move(series), {chartViewAt(9), chartViewAt(18)}, now, chartViewUtc);
    }
    // Focus and stand both fall in the hour from 10:00, one entry and two; water has none. That
    // makes a stack of 3 in one hour.
    std::vector<YourProgressChart::Series> oneHour() {
        return {{"focus", "Focus", Theme::accent, {chartViewAt(10, 30)}, 2},
                {"stand", "Stand", Theme::color(ReminderKind::stand), {chartViewAt(10, 5), chartViewAt(10, 40)}, 4},
                {"water", "Water", Theme::color(ReminderKind::water), {}, 4}};
    }
    void hoverAt(Date date) {
        QTest::mouseMove(chart, QPoint(qRound(chart->xFor(date)), qRound(chart->plotRect().center().y())));
    }

    QWidget window;
    AppClock clock;
    YourProgressChart* chart = nullptr;
};

TEST_F(YourProgressChartTest, AnEmptyChartShowsItsNoteAndTheRuleOnlyInsideTheWindow) {
    setData({{"stand", "Stand", Theme::color(ReminderKind::stand), {}, 4}});
    EXPECT_TRUE(chart->showsEmptyNote());
    // Without entries the scale still reaches 2, so the plot keeps a height to draw against.
    EXPECT_EQ(chart->top(), 2);
    EXPECT_TRUE(chart->showsNowRule());
    setData({{"stand", "Stand", Theme::color(ReminderKind::stand), {}, 4}}, chartViewAt(7));
    EXPECT_FALSE(chart->showsNowRule()) << "before the day begins";
    EXPECT_EQ(chart->accessibleName(), QStringLiteral("Your progress today: Stand 0 of 4"));
}

TEST_F(YourProgressChartTest, BarsAreCentredInTheirHourAndTheFirstSeriesStacksAtTheBottom) {
    setData(oneHour());
    // One block for each series with entries in an hour: the two stand entries share a block, and
    // water adds none. The scale's top of 3 is the stack of 1 + 2.
    ASSERT_EQ(chart->blocks().size(), 2u);
    EXPECT_EQ(chart->top(), 3);
    EXPECT_EQ(chart->series()[size_t(chart->blocks()[0].series)].id, QStringLiteral("focus"));
    const double span = chart->xFor(chartViewAt(11)) - chart->xFor(chartViewAt(10));
    // 10:30 lies midway between the two hour marks, and the checks below pin 9:00 and 18:00 to the
    // plot's edges.
    EXPECT_NEAR(chart->xFor(chartViewAt(10, 30)) - chart->xFor(chartViewAt(10)), span / 2, 0.01);
    EXPECT_NEAR(chart->xFor(chartViewAt(9)), chart->plotRect().left(), 0.01);
    EXPECT_NEAR(chart->xFor(chartViewAt(18)), chart->plotRect().right(), 0.01);
}

TEST_F(YourProgressChartTest, HoverShowsTheHoursLinesInOrderAndDimsTheOthers) {
    auto series = oneHour();
    // A second bar at 15:00, so that there is another one to dim.
    series[2].times = {chartViewAt(15, 10)};
    window.show();
    setData(series);
    hoverAt(chartViewAt(10, 20));
    // The pointer is at 10:20, but the hovered value is the start of its hour.
    ASSERT_EQ(chart->hovered(), chartViewAt(10));
    // Lines keep the order of the series, use the singular for 1, and leave out water, which has
    // no entry in this hour.
    EXPECT_EQ(chart->tooltipLines(),
              (QStringList{QStringLiteral("10:00 \u2013 11:00"), QStringLiteral("1 focus session"),
                           QStringLiteral("2 stand-ups")}));
    EXPECT_EQ(chart->barOpacity(chartViewAt(10)), 1);
    EXPECT_EQ(chart->barOpacity(chartViewAt(15)), 0.45);

    hoverAt(chartViewAt(13, 30));
    EXPECT_EQ(chart->hovered(), std::nullopt) << "an empty hour";
    // With nothing hovered no bar is dimmed, even though the pointer is still over the plot.
    EXPECT_EQ(chart->barOpacity(chartViewAt(15)), 1);
    EXPECT_TRUE(chart->tooltipRect().isEmpty());
}

TEST_F(YourProgressChartTest, TheTooltipStaysInsideTheChartsWidth) {
    window.show();
    setData({{"stand", "Stand", Theme::color(ReminderKind::stand), {chartViewAt(9, 5)}, 4},
             {"water", "Water", Theme::color(ReminderKind::water), {chartViewAt(17, 55)}, 4}});
    // The first and last hours of the day, where a tooltip placed around its bar would be most
    // likely to stick out at the left or right.
    for (Date hour : {chartViewAt(9, 10), chartViewAt(17, 50)}) {
        hoverAt(hour);
        ASSERT_TRUE(chart->hovered());
        const QRectF tip = chart->tooltipRect();
        EXPECT_GE(tip.left(), 0);
        EXPECT_LE(tip.right(), chart->width());
    }
}

TEST_F(YourProgressChartTest, HourLabelsFollowTheClockFormat) {
    setData(oneHour());
    // Reads the labels afresh on each call, so the second comparison sees the new format without
    // another setData().
    auto texts = [&] {
        QStringList out;
        for (const auto& [hour, text] : chart->axisLabels()) out << text;
        return out;
    };
    EXPECT_EQ(texts(), (QStringList{"10:00", "12:00", "14:00", "16:00", "18:00"}));
    clock.setFormat(ClockFormat::twelveHour);
    EXPECT_EQ(texts(), (QStringList{"10 AM", "12 PM", "2 PM", "4 PM", "6 PM"}));
    window.show();
    hoverAt(chartViewAt(10, 20));
    ASSERT_FALSE(chart->tooltipLines().isEmpty());
    EXPECT_EQ(chart->tooltipLines().front(), QStringLiteral("10:00 AM \u2013 11:00 AM"));
}

TEST_F(YourProgressChartTest, UnderReduceMotionTheBarsStandAtFullHeight) {
    ThemeEnvironment::set(&window, ThemeEnvironment::reduceMotion, true);
    setData(oneHour());
    window.show();
    // Read straight after show() with no events processed, so an animated reveal would not have
    // reached 1 yet.
    EXPECT_EQ(chart->reveal()->factor(), 1);
}

}  // namespace
