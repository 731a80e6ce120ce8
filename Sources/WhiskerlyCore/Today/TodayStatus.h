#pragma once

#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>
#include <vector>

namespace whiskerly {

// The today surfaces' greeting and the short line that cheers the user on. Pure functions over
// constant line pools; any thread.
namespace TodayStatus {

enum class DayPart { morning, afternoon, evening, night };

inline constexpr std::array<DayPart, 4> allDayParts{DayPart::morning, DayPart::afternoon, DayPart::evening,
                                                    DayPart::night};

// 5-11 morning, 12-17 afternoon, 18-21 evening, everything else (also out-of-range hours) night.
DayPart dayPart(int hour);

// "Good morning" for 5-11, "Good afternoon" for 12-17, "Good evening" otherwise; the first name
// follows after a comma when given and not empty.
QString greeting(int hour, const std::optional<QString>& firstName);

// At least half of the breaks expected so far were done; never while nothing is expected.
bool isDoingGreat(qint64 doneSoFar, qint64 expectedSoFar);

// The base pools. The order of the lines decides which one a seed picks.
const std::vector<QString>& doingGreatLines();
const std::vector<QString>& keepGoingLines();
const std::vector<QString>& restLines();

// The pools added after the base pool when the hour is known.
const std::vector<QString>& doingGreatLines(DayPart part);
const std::vector<QString>& keepGoingLines(DayPart part);
const std::vector<QString>& restLines(DayPart part);

// One line of the pool for the situation, chosen by `seed` (the same seed gives the same line,
// consecutive seeds walk the pool). "Your buddy" becomes the cat's name when one is given.
QString encouragement(bool doingGreat, bool working, std::optional<int> hour, qint64 seed, const QString& catName);

}  // namespace TodayStatus

}  // namespace whiskerly
