/*
 * Formats progress text; a goal below 1 means no goal, and exceeding it keeps the mark: "5 of 4
 * ✓".
 */
#include "Focus/GoalCount.h"

namespace whiskerly::GoalCount {

QString text(int done, int goal) {
    if (goal < 1) return QString::number(done);
    QString line = QStringLiteral("%1 of %2").arg(done).arg(goal);
    if (done >= goal) line += QStringLiteral(" \u2713");
    return line;
}

}  // namespace whiskerly::GoalCount
