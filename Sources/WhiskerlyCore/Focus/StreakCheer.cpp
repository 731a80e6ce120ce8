/*
 * Turns a streak cheer into its sentence: std::visit picks the lambda by the type the variant
 * holds, and the numbers come from that value.
 */
#include "Focus/StreakCheer.h"

#include "Platform/Overloaded.h"

namespace whiskerly {

QString text(const StreakCheer& cheer) {
    return std::visit(
        Overloaded{
            [](const StreakCheers::Milestone& c) {
                return QStringLiteral("%1 days of focus in a row! Proud of you{, pal}.").arg(c.days);
            },
            [](const StreakCheers::LongestStreak& c) {
                // Each arg call fills the lowest-numbered marker left, so days must come first: "8
                // days in a row, beating your best of 7!"
                return QStringLiteral("New record! %1 days in a row, beating your best of %2!")
                    .arg(c.days)
                    .arg(c.previousBest);
            },
            [](const StreakCheers::MostInADay& c) {
                return QStringLiteral("New record: %1 focus sessions today!").arg(c.count);
            },
            [](const StreakCheers::Healthy& c) { return c.cheer.text(); },
        },
        cheer);
}

}  // namespace whiskerly
