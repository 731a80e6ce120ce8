/*
 * Names pause lengths and rounds an hour count down to an offered one.
 */
#include "Reminders/PauseLength.h"

namespace whiskerly::PauseLength {

QString label(qint64 hours) {
    if (hours == 1) return QStringLiteral("1 hour");
    return QStringLiteral("%1 hours").arg(hours);
}

QString buttonTitle(qint64 hours) { return QStringLiteral("Pause ") + label(hours); }

qint64 clamped(qint64 hours) {
    // The choices ascend, so the search runs from the back: 7 gives 4, while 0 matches none and
    // gets 1.
    for (auto it = choices.rbegin(); it != choices.rend(); ++it)
        if (*it <= hours) return *it;
    return choices.front();
}

}  // namespace whiskerly::PauseLength
