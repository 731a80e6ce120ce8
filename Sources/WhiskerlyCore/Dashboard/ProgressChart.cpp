/*
 * Groups each series' times into hourly blocks and answers the chart's questions about them.
 * `blocks` runs first, and its result goes to `top`, `hoveredHour` and `blocksAt`. A block refers
 * to its series by index, so it has meaning only beside the same list in the same order.
 */
#include "Dashboard/ProgressChart.h"

#include <QStringList>
#include <algorithm>
#include <map>

namespace whiskerly::ProgressChart {

QString Block::id(const std::vector<Series>& list) const {
    // An index outside the list gives an empty series part instead of a bad read. The hour at 3600
    // Unix seconds with the series "water" gives "3600-water".
    const QString seriesId = series >= 0 && std::size_t(series) < list.size() ? list[std::size_t(series)].id : QString();
    return QStringLiteral("%1-%2").arg(qint64(hour.unixSeconds())).arg(seriesId);
}

// The result is grouped by series in list order. Hours with no count get no block, which lets
// `hoveredHour` take any block as a visible bar.
std::vector<Block> blocks(const std::vector<Series>& series, const ClosedRange<Date>& window, const Calendar& calendar) {
    std::vector<Block> result;
    for (std::size_t i = 0; i < series.size(); ++i)
        for (const auto& [hour, count] : ProgressTimeline::hourly(series[i].times, window, calendar))
            if (count > 0) result.push_back({hour, int(i), count});
    return result;
}

int top(const std::vector<Block>& blocks) {
    std::map<Date, int> totals;
    // Blocks of the same hour add up across series: 2 stand-ups and 1 sip in one hour make 3.
    for (const Block& block : blocks) totals[block.hour] += block.count;
    int largest = 0;
    for (const auto& [hour, total] : totals) largest = std::max(largest, total);
    // The floor of 2 also covers an empty chart, so the top is never 0.
    return largest > 2 ? largest : 2;
}

QString countText(int count, const QString& id) {
    const bool one = count == 1;
    if (id == QLatin1String("stand"))
        return one ? QStringLiteral("1 stand-up") : QStringLiteral("%1 stand-ups").arg(count);
    if (id == QLatin1String("stretch"))
        return one ? QStringLiteral("1 stretch") : QStringLiteral("%1 stretches").arg(count);
    if (id == QLatin1String("water")) return one ? QStringLiteral("1 sip") : QStringLiteral("%1 sips").arg(count);
    // Any id other than the three above gets the focus wording.
    return one ? QStringLiteral("1 focus session") : QStringLiteral("%1 focus sessions").arg(count);
}

QString spokenLabel(const std::vector<Series>& series) {
    QStringList parts;
    // Counts all the times of the series, without regard to a window, and may exceed the goal, as
    // in "5 of 4".
    for (const Series& s : series)
        parts << QStringLiteral("%1 %2 of %3").arg(s.title).arg(s.times.size()).arg(s.goal);
    return QStringLiteral("Your progress today: ") + parts.join(QStringLiteral(", "));
}

std::optional<Date> hoveredHour(std::optional<Date> date, const ClosedRange<Date>& window,
                                const std::vector<Block>& blocks, const Calendar& calendar) {
    if (!date || !window.contains(*date)) return std::nullopt;
    // Hours are matched by equality below, so the calendar must be the one the blocks were built
    // with.
    const Date hour = ProgressTimeline::startOfHour(*date, calendar);
    const bool hasBars = std::any_of(blocks.begin(), blocks.end(), [&](const Block& b) { return b.hour == hour; });
    return hasBars ? std::optional(hour) : std::nullopt;
}

std::vector<Block> blocksAt(Date hour, const std::vector<Block>& blocks) {
    std::vector<Block> result;
    // Copying keeps the input order, so the blocks of an hour stay in series order; an hour
    // without any gives an empty list.
    std::copy_if(blocks.begin(), blocks.end(), std::back_inserter(result), [&](const Block& b) { return b.hour == hour; });
    return result;
}

}  // namespace whiskerly::ProgressChart
