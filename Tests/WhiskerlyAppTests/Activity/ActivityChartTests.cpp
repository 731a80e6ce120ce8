/*
 * Checks the break and focus charts' geometry, hover, repainting and reveal against one fixed day.
 * chartData builds the page data and ChartWindow shows a break chart over it, with motion reduced
 * unless a test asks otherwise. The repaint test adds PaintRecorder as an event filter and
 * compares the recorded regions with the chart's own rectangles. Qt delivers repaints through the
 * event loop, so that test spins after each mouse move before it reads the result.
 */
#include "Activity/ActivityBreakChart.h"
#include "Activity/ActivityFocusChart.h"
#include "AppTestSupport.h"
#include "Theme/Reveal.h"
#include "Theme/ThemeEnvironment.h"

#include <QPaintEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace whiskerly;
using whiskerly::testing::spin;

namespace {

// A named zone keeps the hours the same whatever zone the machine is in.
const Calendar chartBerlin = Calendar::named("Europe/Berlin");

// This date is a Wednesday, which the focus chart test relies on when it expects "W" for a week
// slot.
Date chartDay(int hour, int minute = 0) { return chartBerlin.date(QDate(2024, 5, 15), hour, minute); }

// A day from 9:00 to 18:00 with breaks at 9, 10 and 12 o'clock, or the week around it.
std::shared_ptr<const ActivityPageData> chartData(ActivityRange range) {
    ActivityPageData::Inputs in;
    in.range = range;
    in.now = chartDay(14);
    in.calendar = chartBerlin;
    // The fixed locale and the twelve-hour clock give hover texts such as "9 AM" on every machine.
    in.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    in.clockFormat = ClockFormat::twelveHour;
    const auto done = [](ReminderKind kind, Date at) {
        return ReminderEvent{QUuid::createUuid(), QUuid::createUuid(), kind, at, ReminderAction::completed,
                             ReminderEventSource::bubble};
    };
    // Three breaks fall in hour 9, which the hover text test counts, and one each in hours 10 and
    // 12.
    in.events = {done(ReminderKind::stand, chartDay(9, 5)), done(ReminderKind::stand, chartDay(9, 20)),
                 done(ReminderKind::water, chartDay(9, 40)), done(ReminderKind::stretch, chartDay(10, 5)),
                 done(ReminderKind::water, chartDay(12, 5))};
    return std::make_shared<const ActivityPageData>(ActivityPageData::make(in));
}

// Records the region of every paint event the chart gets.
class PaintRecorder final : public QObject {
public:
    std::vector<QRegion> regions;
    // Returning false passes the event on, so the chart still paints while it is being recorded.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) regions.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
    // The rectangles of a QRegion don't overlap, so their areas can be added without counting a
    // pixel twice.
    static double area(const QRegion& region) {
        double sum = 0;
        for (const QRect& r : region) sum += double(r.width()) * r.height();
        return sum;
    }
};

// The window owns the chart as its child and must be declared first, since the chart's initialiser
// takes its address.
struct ChartWindow {
    QWidget window;
    ActivityBreakChart* chart = new ActivityBreakChart(&window);

    explicit ChartWindow(bool reduceMotion = true, int width = 600) {
        // Set before the chart gets its data and is shown, so the chart starts out with the wanted
        // motion setting.
        ThemeEnvironment::set(&window, ThemeEnvironment::reduceMotion, reduceMotion);
        window.resize(width, ActivityBreakChart::chartHeight);
        chart->setGeometry(0, 0, width, ActivityBreakChart::chartHeight);
        chart->setData(chartData(ActivityRange::day));
        window.show();
        // Lets the first paints go by, so that a recorder installed later sees only what the test
        // causes.
        spin(30);
    }
    // In a day chart the slot is the hour. The shift is vertical, so the point keeps the middle x
    // of the band.
    QPoint centreOf(int slot) const { return chart->bandRect(slot).center().toPoint() + QPoint(0, 40); }
};

TEST(ActivityChart, BarsTakeSixTenthsOfTheirBandNeverUnderTwoPoints) {
    // The expected width takes 34 points off, divides by the slots and takes 0.6 of that. On 60
    // points a whole day gives 26 / 24 * 0.6 = 0.65, so the minimum of 2 applies; no slots must
    // give 2 as well, without a division by zero.
    struct Case {
        const char* rule;
        double width;
        int slotCount;
        double bar;
    } cases[] = {
        {"600 points over nine hours", 600, 9, (600 - 34) / 9.0 * 0.6},
        {"a whole day on 60 points", 60, 24, 2},
        {"the week on 400 points", 400, 7, (400 - 34) / 7.0 * 0.6},
        {"no slots", 600, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_NEAR(ActivityChart::barWidth(c.width, c.slotCount), c.bar, 1e-9);
    }
    // A literal result for 566 / 9 * 0.6, apart from the formula in the table.
    EXPECT_NEAR(ActivityChart::barWidth(600, 9), 37.73, 0.01);
    // The chart reads its own width from its resize.
    ChartWindow shown(true, 600);
    EXPECT_EQ(shown.chart->data()->slotCount(), 9);
    EXPECT_DOUBLE_EQ(shown.chart->measuredWidth(), 600);
    EXPECT_NEAR(shown.chart->barWidth(), 37.73, 0.01);
    // A visible widget gets its resize event within the call, so no spin is needed before reading
    // the new bar width.
    shown.chart->resize(300, ActivityBreakChart::chartHeight);
    EXPECT_NEAR(shown.chart->barWidth(), (300 - 34) / 9.0 * 0.6, 1e-9);
}

TEST(ActivityChart, HoverBetweenSlotsRepaintsOnlyTheirBandsAndLabels) {
    ChartWindow shown;
    ActivityBreakChart* chart = shown.chart;
    PaintRecorder recorder;
    chart->installEventFilter(&recorder);

    QTest::mouseMove(chart, shown.centreOf(9));
    spin(30);
    ASSERT_EQ(chart->hovered(), 9);
    EXPECT_EQ(chart->hoverText(9), "9 AM: 3 breaks");
    // One paint event means that all updates from the move were merged into a single pass.
    ASSERT_EQ(recorder.regions.size(), 1u);
    // Entering dims every other bar: the whole plot at once.
    EXPECT_GE(PaintRecorder::area(recorder.regions[0]), chart->plotRect().width() * chart->plotRect().height());
    EXPECT_DOUBLE_EQ(chart->opacityFor(9), 1);
    EXPECT_DOUBLE_EQ(chart->opacityFor(10), ActivityChart::dimmedOpacity);

    recorder.regions.clear();
    QTest::mouseMove(chart, shown.centreOf(10));
    spin(30);
    ASSERT_EQ(chart->hovered(), 10);
    ASSERT_EQ(recorder.regions.size(), 1u);
    // Both the slot left and the slot entered must be redrawn, band and label alike. Each
    // rectangle grows by one point and rounds outwards to whole pixels, then the sum is clipped to
    // the chart as Qt clips the paint region.
    QRegion expected;
    for (const int slot : {9, 10}) {
        expected += chart->bandRect(slot).adjusted(-1, -1, 1, 1).toAlignedRect();
        expected += chart->labelRect(slot).adjusted(-1, -1, 1, 1).toAlignedRect();
    }
    EXPECT_EQ(recorder.regions[0], expected & chart->rect());
    // Two bands of about 63 points take roughly a fifth of the 600-point width, so half the chart
    // leaves room for the labels but still catches a full repaint.
    EXPECT_LT(PaintRecorder::area(recorder.regions[0]), 0.5 * chart->width() * chart->height());

    recorder.regions.clear();
    QTest::mouseMove(chart, shown.centreOf(10) + QPoint(5, 10));
    spin(30);
    EXPECT_TRUE(recorder.regions.empty()) << "a move inside one slot repaints nothing";

    // Leaving the plot clears the hover, again in one repaint.
    QTest::mouseMove(chart, QPoint(chart->width() - 5, chart->height() - 5));  // the axes, outside the plot
    spin(30);
    EXPECT_EQ(chart->hovered(), std::nullopt);
    ASSERT_EQ(recorder.regions.size(), 1u);
}

TEST(ActivityChart, TheHoverLabelStaysInsideThePlot) {
    ChartWindow shown;
    ActivityBreakChart* chart = shown.chart;
    const QRectF plot = chart->plotRect();
    // The outermost slots, 9 and 17, matter most: there a label wider than its band could stick
    // out of the plot.
    for (int slot = 9; slot <= 17; ++slot) {
        SCOPED_TRACE(slot);
        const QRectF label = chart->labelRect(slot);
        EXPECT_GE(label.left(), plot.left());
        EXPECT_LE(label.right(), plot.right());
        EXPECT_DOUBLE_EQ(label.top(), 0);
    }
    EXPECT_TRUE(chart->labelRect(3).isEmpty());
}

// The chart keeps the hovered slot across a change of data, while shownHover filters it by the
// slots of the current range. Hour 12 therefore stays hovered in the week but isn't shown, and
// opacity follows the shown value.
TEST(ActivityChart, AHoveredSlotShowsOnlyWhereTheRangeHasIt) {
    ChartWindow shown;
    ActivityBreakChart* chart = shown.chart;
    chart->setHovered(12);
    ASSERT_EQ(chart->shownHover(), 12);
    chart->setData(chartData(ActivityRange::week));
    EXPECT_EQ(chart->hovered(), 12);
    EXPECT_EQ(chart->shownHover(), std::nullopt);
    EXPECT_DOUBLE_EQ(chart->opacityFor(3), 1) << "nothing dims for a slot the week lacks";
    chart->setHovered(4);
    EXPECT_EQ(chart->shownHover(), 4);
    chart->setData(chartData(ActivityRange::day));
    EXPECT_EQ(chart->shownHover(), std::nullopt) << "hour 4 is outside 9 to 17";
    EXPECT_EQ(chart->accessibleName(), "Breaks per hour today");
}

TEST(ActivityChart, BarsGrowInUnlessMotionIsReduced) {
    ChartWindow reduced(true);
    EXPECT_DOUBLE_EQ(reduced.chart->reveal()->factor(), 1) << "full height before any start";
    ChartWindow moving(false);
    EXPECT_DOUBLE_EQ(moving.chart->reveal()->factor(), 0);
    moving.chart->reveal()->start();
    EXPECT_TRUE(moving.chart->reveal()->isAnimating());
    // Read right after the start without spinning, so the animation has had no time to finish.
    EXPECT_LT(moving.chart->reveal()->factor(), 1);
}

// The data holds breaks but no focus time, so the minutes are 0 and the marks 0, 2 and 4 come from
// the smallest scale rather than from a value. The window is never shown, as nothing here depends
// on painting.
TEST(ActivityChart, TheFocusChartScalesToFiveAndNamesItsRange) {
    QWidget window;
    auto* chart = new ActivityFocusChart(&window);
    chart->setData(chartData(ActivityRange::week));
    EXPECT_EQ(chart->accessibleName(), "Focus minutes per day this week");
    EXPECT_EQ(chart->valueMarks(), (std::vector<double>{0, 2, 4}));
    EXPECT_EQ(chart->hoverText(6), "W: 0 min");
}

}  // namespace
