/*
 * Picks one sentence from two counts, testing focus sessions first, so balanced days go
 * unmentioned when there were no sessions.
 */
#include "Focus/WeeklyLookBack.h"

namespace whiskerly::WeeklyLookBack {

QString line(int focusSessions, int balancedDays) {
    if (focusSessions < 1) return QStringLiteral("Start a focus this week, and your breaks will keep you moving.");
    // Built once for the three endings below, with only 1 taking the singular: "1 focus session",
    // "2 focus sessions".
    const QString sessions = QStringLiteral("%1 focus %2")
                                 .arg(focusSessions)
                                 .arg(focusSessions == 1 ? QStringLiteral("session") : QStringLiteral("sessions"));
    if (balancedDays == 0)
        return QStringLiteral("This week: ") + sessions + QStringLiteral(". Pair them with a stretch or a sip on each break!");
    if (balancedDays == 1) return QStringLiteral("This week: ") + sessions + QStringLiteral(" and 1 balanced day. Nice start!");
    return QStringLiteral("This week: ") + sessions +
           QStringLiteral(" and %1 balanced days. Nice rhythm!").arg(balancedDays);
}

}  // namespace whiskerly::WeeklyLookBack
