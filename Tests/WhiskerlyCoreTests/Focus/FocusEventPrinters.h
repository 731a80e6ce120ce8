/*
 * Lets GoogleTest print a focus event or session as words instead of raw bytes when an assertion
 * fails. GoogleTest finds PrintTo through the argument's own namespace, so the session overload
 * sits in whiskerly and the event overloads in FocusEvents.
 */
#pragma once
// Readable focus events in test failures.
#include "Focus/FocusEvent.h"
#include "Platform/Json.h"

#include <ostream>

namespace whiskerly {
inline void PrintTo(const FocusSession& s, std::ostream* os) {
    *os << "FocusSession{" << Json::uuidText(s.id).toStdString() << ", start " << s.start.secondsSinceReferenceDate
        << ", end " << s.end.secondsSinceReferenceDate << ", planned " << s.plannedMinutes << ", focused "
        << s.focusedSeconds << (s.completed ? ", completed}" : ", stopped}");
}
namespace FocusEvents {
inline void PrintTo(const SessionFinished& e, std::ostream* os) {
    *os << "sessionFinished(";
    // Qualified so the session overload is named directly, past the overloads of the same name in
    // this namespace.
    whiskerly::PrintTo(e.session, os);
    *os << ")";
}
inline void PrintTo(const BreakStarted& e, std::ostream* os) { *os << "breakStarted(long: " << e.isLong << ")"; }
inline void PrintTo(const FocusStarted&, std::ostream* os) { *os << "focusStarted"; }
inline void PrintTo(const BreakEnded&, std::ostream* os) { *os << "breakEnded"; }
inline void PrintTo(const Stopped&, std::ostream* os) { *os << "stopped"; }
}  // namespace FocusEvents
}  // namespace whiskerly
