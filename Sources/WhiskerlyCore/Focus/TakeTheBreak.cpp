#include "Focus/TakeTheBreak.h"

namespace whiskerly::TakeTheBreak {

bool shouldNudge(double secondsIntoBreak, double idleSeconds, bool alreadyNudged) {
    // Comparisons with NaN are false, so an unknown value never nudges.
    return idleSeconds < stillWorkingIdle && secondsIntoBreak >= checkAfter && !alreadyNudged;
}

QString line() { return QStringLiteral("Step away for a minute{, pal}. I'll keep your seat warm."); }

}  // namespace whiskerly::TakeTheBreak
