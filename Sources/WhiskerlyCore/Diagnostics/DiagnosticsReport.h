#pragma once

#include "Diagnostics/DiagnosticsSnapshot.h"

#include <QString>

namespace whiskerly::DiagnosticsReport {

inline const QString privacyNote =
    QStringLiteral("Private by design: no cat name, no personal data, no files or screen contents. Only app "
                   "settings, states and this app's own log.");

// The whole plain-text report; pure, any thread. Ends with exactly one line feed.
QString render(const DiagnosticsSnapshot& snapshot);
// The settings record as indented, key-sorted JSON with ISO dates; the cat's name and the last
// wrap-up line (often the user's own name) appear only as "(set)" or "(default)".
QString settingsJson(const AppPreferences& preferences);
// RFC 3339 to the second in `zone`: "Z" for a zero offset, else "+hh:mm".
QString formatTime(Date date, const QTimeZone& zone);

}  // namespace whiskerly::DiagnosticsReport
