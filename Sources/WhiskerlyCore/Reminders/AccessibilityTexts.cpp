/*
 * Builds two user-facing texts: the sentence for a reminder and the place of the accessibility
 * pane. The path() without arguments reads the session's desktop from the environment and passes
 * it to the other one, which turns it into an application name.
 */
#include "Reminders/AccessibilityTexts.h"

#include <QStringList>
#include <QtGlobal>

namespace whiskerly {

namespace ReminderAnnouncement {

QString text(ReminderKind kind) { return QStringLiteral("Mewtide: ") + promptText(kind); }

}  // namespace ReminderAnnouncement

namespace AccessPermission {

namespace {

QString settingsApplication(const QString& currentDesktop) {
    const QStringList desktops = currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // The first entry that is recognised decides, in upper or lower case: "ubuntu:GNOME" skips
    // ubuntu and gives "Settings". An unset variable leaves no entries and so reaches the fallback
    // below.
    for (const auto& desktop : desktops) {
        const QString id = desktop.trimmed().toUpper();
        if (id == QStringLiteral("GNOME") || id == QStringLiteral("UNITY") || id == QStringLiteral("BUDGIE"))
            return QStringLiteral("Settings");
        if (id == QStringLiteral("KDE") || id == QStringLiteral("X-CINNAMON")) return QStringLiteral("System Settings");
        if (id == QStringLiteral("XFCE")) return QStringLiteral("Settings Manager");
        if (id == QStringLiteral("MATE")) return QStringLiteral("Control Center");
    }
    // A desktop we don't know: no application name to promise.
    return QStringLiteral("your desktop's settings");
}

}  // namespace

QString name() { return QStringLiteral("Accessibility"); }

QString path(const QString& currentDesktop) {
    return settingsApplication(currentDesktop) + QStringLiteral(" \u2192 ") + name();
}

QString path() { return path(qEnvironmentVariable("XDG_CURRENT_DESKTOP")); }

}  // namespace AccessPermission
}  // namespace whiskerly
