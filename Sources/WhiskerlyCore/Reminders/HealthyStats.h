#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace whiskerly {

// Rules that turn completed breaks into streaks, records and words. Stateless and pure.
namespace HealthyStats {

// The enabled kind with the longest run, for the streak sentence.
struct LongestRun {
    QString name;
    qint64 days = 0;

    bool operator==(const LongestRun&) const = default;
};

// The one-line streak sentence shown with the statistics. `streak` is the all-kinds streak as
// shown today, `countsToday` whether it already counts today, `doneKinds` how many enabled kinds
// were done today out of `enabledKinds`.
QString streakLine(qint64 streak, bool countsToday, qint64 doneKinds, qint64 enabledKinds, bool dayOff,
                   const std::optional<LongestRun>& longestRun);

}  // namespace HealthyStats

}  // namespace whiskerly
