#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

namespace whiskerly::Log {

// One category per area, named "Whiskerly.<area>".
Q_DECLARE_LOGGING_CATEGORY(launch)
Q_DECLARE_LOGGING_CATEGORY(preferences)
Q_DECLARE_LOGGING_CATEGORY(performance)
Q_DECLARE_LOGGING_CATEGORY(reminders)
Q_DECLARE_LOGGING_CATEGORY(history)
Q_DECLARE_LOGGING_CATEGORY(settings)
Q_DECLARE_LOGGING_CATEGORY(notifications)
Q_DECLARE_LOGGING_CATEGORY(render)
Q_DECLARE_LOGGING_CATEGORY(assets)
Q_DECLARE_LOGGING_CATEGORY(drag)
Q_DECLARE_LOGGING_CATEGORY(walk)
Q_DECLARE_LOGGING_CATEGORY(display)
Q_DECLARE_LOGGING_CATEGORY(motion)
Q_DECLARE_LOGGING_CATEGORY(outOfTheWay)
Q_DECLARE_LOGGING_CATEGORY(catlooks)
Q_DECLARE_LOGGING_CATEGORY(popover)
Q_DECLARE_LOGGING_CATEGORY(dnd)
Q_DECLARE_LOGGING_CATEGORY(focusHistory)
Q_DECLARE_LOGGING_CATEGORY(siri)
Q_DECLARE_LOGGING_CATEGORY(sound)
Q_DECLARE_LOGGING_CATEGORY(login)
Q_DECLARE_LOGGING_CATEGORY(onboarding)
Q_DECLARE_LOGGING_CATEGORY(diagnostics)
Q_DECLARE_LOGGING_CATEGORY(updates)
Q_DECLARE_LOGGING_CATEGORY(selfcheck)

// Every area name, in the order above.
QStringList areaNames();

// Personal values are wrapped with priv() and appear as "<private>" in the ring and the log
// file (and on the console unless WHISKERLY_LOG_PRIVATE=1). Values that are not personal need
// no wrapping; pub() only documents the choice.
QString priv(const QString& value);
QString priv(qint64 value);
QString priv(double value);
inline const QString& pub(const QString& value) { return value; }

// Replaces every private span in a formatted line.
QString redact(const QString& line);

// Installs the message handler: console, a ring of recent lines and the log file.
// `logFilePath` may be empty for no file. Safe to call once at start.
void install(const QString& logFilePath, int ringCapacity = 2000);
// Removes the handler (tests).
void uninstall();

// Recent lines of the Whiskerly categories, oldest first.
QStringList recentLines();
// The log file's lines (and its previous generation), oldest first; at most `maxLines`.
QStringList readLogFile(const QString& logFilePath, int maxLines = 5000);
// The log file in the data folder.
QString standardLogFilePath();

}  // namespace whiskerly::Log
