#pragma once

#include "Platform/Date.h"
#include "Reminders/ReminderEvent.h"
#include "Reminders/SchedulerSnapshot.h"
#include "Settings/AppPreferences.h"

#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <optional>
#include <variant>
#include <vector>

namespace whiskerly {

// Everything the diagnostics report shows: captured on the main thread, completed with the log
// (and the time it was completed) off it.
struct DiagnosticsSnapshot {
    struct Display {
        QString id;
        QString name;
        QString frame;  // already formatted by the builder
        double scale = 1.0;
        bool isMain = false;
        bool isChosen = false;
        bool operator==(const Display&) const = default;
    };
    struct Capability {
        QString label;
        QString value;
        bool operator==(const Capability&) const = default;
    };
    struct Section {
        QString title;
        QStringList lines;
        bool operator==(const Section&) const = default;
    };
    // The log's formatted lines, or why they cannot be read.
    struct LogLines {
        QStringList lines;
        bool operator==(const LogLines&) const = default;
    };
    struct LogUnavailable {
        QString reason;
        bool operator==(const LogUnavailable&) const = default;
    };
    using Log = std::variant<LogLines, LogUnavailable>;

    QString appVersion;
    std::optional<QString> bundleID;
    QString systemVersion;
    Date generatedAt;
    QTimeZone timeZone = QTimeZone::utc();
    bool safeMode = false;
    int failedStarts = 0;
    bool corruptPreferencesBackup = false;
    AppPreferences preferences;
    std::vector<Capability> capabilities;
    std::vector<Display> displays;
    QString catState;
    QStringList visibilityReasons;
    std::optional<QString> catScreenID;
    std::optional<NextReminder> next;
    std::optional<Date> pausedUntil;
    std::vector<ReminderEvent> history;
    std::vector<Section> sections;
    Log log = LogLines{};

    bool operator==(const DiagnosticsSnapshot&) const = default;
};

}  // namespace whiskerly
