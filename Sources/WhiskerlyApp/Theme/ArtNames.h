#pragma once

#include <QString>
#include <QStringList>

namespace whiskerly {

// The names of the application's stills.
namespace ArtNames {

inline const QString homeHero = QStringLiteral("home-hero");
inline const QString popoverCat = QStringLiteral("popover-cat");
inline const QString suggestionCat = QStringLiteral("suggestion-cat");
inline const QString encourageCat = QStringLiteral("encourage-cat");
inline const QString focusSleep = QStringLiteral("focus-sleep");
inline const QString focusAwake = QStringLiteral("focus-awake");
inline const QString emptyState = QStringLiteral("empty-state");
inline const QString activityCat = QStringLiteral("activity-cat");
inline const QString settingsCat = QStringLiteral("settings-cat");
inline const QString scheduleCat = QStringLiteral("schedule-cat");
inline const QString aboutCat = QStringLiteral("about-cat");

// The stills whose dark variant the launch self-check and the diagnostics report look for, in
// the order they report them.
QStringList selfChecked();

}  // namespace ArtNames

}  // namespace whiskerly
