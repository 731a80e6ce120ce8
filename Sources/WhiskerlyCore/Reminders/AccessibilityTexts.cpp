#include "Reminders/AccessibilityTexts.h"

#include <QStringList>
#include <QtGlobal>

namespace whiskerly {

namespace ReminderAnnouncement {

QString text(ReminderKind kind) { return QStringLiteral("Mewtide: ") + promptText(kind); }

}  // namespace ReminderAnnouncement

QString accessibilityDescription(CatState state) {
    switch (state) {
    case CatState::idle: return QStringLiteral("resting");
    case CatState::walk: return QStringLiteral("walking");
    case CatState::sit: return QStringLiteral("sitting");
    case CatState::groom: return QStringLiteral("grooming");
    case CatState::sleep: return QStringLiteral("sleeping");
    case CatState::wake: return QStringLiteral("waking up");
    case CatState::jump: return QStringLiteral("jumping");
    case CatState::land: return QStringLiteral("landing");
    case CatState::stretch: return QStringLiteral("stretching");
    case CatState::drink: return QStringLiteral("drinking");
    case CatState::happy: return QStringLiteral("happy");
    case CatState::dragged: return QStringLiteral("being moved");
    case CatState::hidden: return QStringLiteral("hidden");
    case CatState::sad: return QStringLiteral("sad");
    }
    return {};
}

namespace CatAccessibility {

QString label(const QString& catName, CatState state) {
    const QString name = catName.isEmpty() ? QStringLiteral("cat") : catName;
    return QStringLiteral("Mewtide: ") + name + QStringLiteral(", ") + accessibilityDescription(state);
}

}  // namespace CatAccessibility

namespace AccessPermission {

namespace {

QString settingsApplication(const QString& currentDesktop) {
    const QStringList desktops = currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const auto& desktop : desktops) {
        const QString id = desktop.trimmed().toUpper();
        if (id == QStringLiteral("GNOME") || id == QStringLiteral("UNITY") || id == QStringLiteral("BUDGIE"))
            return QStringLiteral("Settings");
        if (id == QStringLiteral("KDE")) return QStringLiteral("System Settings");
        if (id == QStringLiteral("XFCE")) return QStringLiteral("Settings Manager");
    }
    return QStringLiteral("System Settings");
}

}  // namespace

QString name() { return QStringLiteral("Accessibility"); }

QString path(const QString& currentDesktop) {
    return settingsApplication(currentDesktop) + QStringLiteral(" \u2192 ") + name();
}

QString path() { return path(qEnvironmentVariable("XDG_CURRENT_DESKTOP")); }

}  // namespace AccessPermission
}  // namespace whiskerly
