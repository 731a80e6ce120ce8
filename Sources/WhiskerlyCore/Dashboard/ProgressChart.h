#pragma once

#include "Dashboard/ProgressTimeline.h"
#include "Platform/Calendar.h"
#include "Platform/ClosedRange.h"
#include "Platform/Date.h"

#include <QString>
#include <optional>
#include <vector>

namespace whiskerly {

// The values behind today's stacked hourly chart: its bars, the height of its value axis, the
// tooltip's lines and the spoken summary. Pure.
namespace ProgressChart {

// One series of moments; "stand", "stretch" and "water" name kinds of break, any other id
// counts focus sessions.
struct Series {
    QString id;
    QString title;
    std::vector<Date> times;
    int goal = 0;
    bool operator==(const Series&) const = default;
};

// One non-empty hour of one series.
struct Block {
    Date hour;
    int series = 0;  // index into the series list
    int count = 0;
    // Unique per hour and series.
    QString id(const std::vector<Series>& series) const;
    bool operator==(const Block&) const = default;
};

// Every series' non-empty hours of the window, grouped by series in order, hours ascending;
// the first series stacks at the bottom.
std::vector<Block> blocks(const std::vector<Series>& series, const ClosedRange<Date>& window, const Calendar& calendar);
// The largest hourly total, at least 2.
int top(const std::vector<Block>& blocks);
// The value axis reaches a little above the tallest bar.
inline double axisMaximum(int top) { return top * 1.15; }
// Grid lines every 1 up to a top of 6, every 2 above.
inline int gridStep(int top) { return top <= 6 ? 1 : 2; }

// "1 stand-up", "3 stretches", "2 sips", "1 focus session" ...
QString countText(int count, const QString& id);
// "Your progress today: Focus 2 of 2, Stand 3 of 4"
QString spokenLabel(const std::vector<Series>& series);

// The hour a pointer at `date` hovers: the start of its hour when some block has that hour and
// the date lies in the window (bounds included); else nothing.
std::optional<Date> hoveredHour(std::optional<Date> date, const ClosedRange<Date>& window,
                                const std::vector<Block>& blocks, const Calendar& calendar);
// The blocks of one hour, in block order: the tooltip's lines after its range.
std::vector<Block> blocksAt(Date hour, const std::vector<Block>& blocks);

}  // namespace ProgressChart

}  // namespace whiskerly
