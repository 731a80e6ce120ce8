/*
 * Maps each dismiss reason to a fixed text spelled like its enumerator, and returns a null string
 * for a value outside the enumeration.
 */
#include "Reminders/SchedulerEffect.h"

namespace whiskerly {

QString toString(DismissReason reason) {
    switch (reason) {
    case DismissReason::resolved: return QStringLiteral("resolved");
    case DismissReason::timedOut: return QStringLiteral("timedOut");
    case DismissReason::interrupted: return QStringLiteral("interrupted");
    case DismissReason::cancelled: return QStringLiteral("cancelled");
    }
    return {};
}

}  // namespace whiskerly
