/*
 * Finds and starts the desktop's settings program for a pane. open() asks launchFor() for a
 * program and its arguments, and launchFor() ranks a fixed table by the current desktop and takes
 * the first entry whose program is on PATH. Both the lookup and the started program use
 * environment_, which is held from construction.
 */
#include "Platform/SystemSettings.h"

#include "Platform/Log.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <array>
#include <vector>

namespace whiskerly {

namespace {

struct SettingsProgram {
    const char* desktop;  // as XDG_CURRENT_DESKTOP names it
    const char* notificationsProgram;
    QStringList notificationsArguments;
    const char* accessibilityProgram;
    QStringList accessibilityArguments;
};

const std::array<SettingsProgram, 3>& settingsPrograms() {
    // One static table for the whole run: launchFor() keeps pointers to its entries and compares
    // them by address to spot duplicates, so the entries must not move or be copied per call.
    static const std::array<SettingsProgram, 3> programs{{
        {"GNOME", "gnome-control-center", {QStringLiteral("notifications")}, "gnome-control-center",
         {QStringLiteral("universal-access")}},
        {"KDE", "systemsettings", {QStringLiteral("kcm_notifications")}, "systemsettings",
         {QStringLiteral("kcm_access")}},
        {"XFCE", "xfce4-notifyd-config", {}, "xfce4-accessibility-settings", {}},
    }};
    return programs;
}

}  // namespace

QString toString(SettingsPane pane) {
    switch (pane) {
    case SettingsPane::notifications: return QStringLiteral("notifications");
    case SettingsPane::accessibility: return QStringLiteral("accessibility");
    }
    // Reached only by a value outside the enum; without a default case the compiler can warn when
    // a new pane is not named here.
    return {};
}

SystemSettings::SystemSettings(QProcessEnvironment environment) : environment_(std::move(environment)) {}

std::optional<SystemSettings::Launch> SystemSettings::launchFor(SettingsPane pane) const {
    const QStringList path =
        environment_.value(QStringLiteral("PATH")).split(QDir::listSeparator(), Qt::SkipEmptyParts);
    // An empty list would make Qt search this process's PATH instead of the given one.
    if (path.isEmpty()) return std::nullopt;

    const QStringList desktops =
        environment_.value(QStringLiteral("XDG_CURRENT_DESKTOP")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    std::vector<const SettingsProgram*> order;
    // Entries the desktop names come first, in the order it names them. "ubuntu:GNOME" matches
    // nothing for ubuntu and then GNOME; a name given twice is added once.
    for (const QString& desktop : desktops) {
        for (const SettingsProgram& program : settingsPrograms()) {
            if (desktop.compare(QLatin1String(program.desktop), Qt::CaseInsensitive) == 0 &&
                std::find(order.begin(), order.end(), &program) == order.end())
                order.push_back(&program);
        }
    }
    // The rest follow in table order, so a program from another desktop can still serve: "KDE"
    // gives KDE, GNOME, XFCE.
    for (const SettingsProgram& program : settingsPrograms())
        if (std::find(order.begin(), order.end(), &program) == order.end()) order.push_back(&program);

    for (const SettingsProgram* program : order) {
        const bool notifications = pane == SettingsPane::notifications;
        const QString name =
            QString::fromLatin1(notifications ? program->notificationsProgram : program->accessibilityProgram);
        const QString found = QStandardPaths::findExecutable(name, path);
        if (found.isEmpty()) continue;
        return Launch{found, notifications ? program->notificationsArguments : program->accessibilityArguments};
    }
    return std::nullopt;
}

bool SystemSettings::open(SettingsPane pane) const {
    const auto launch = launchFor(pane);
    if (!launch) {
        qCInfo(Log::settings).noquote() << "No desktop settings program found for the" << toString(pane) << "pane";
        return false;
    }
    QProcess process;
    process.setProgram(launch->program);
    process.setArguments(launch->arguments);
    process.setProcessEnvironment(environment_);
    // A detached program would otherwise inherit this process's standard streams and could write
    // into its output.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!process.startDetached()) {
        qCWarning(Log::settings).noquote() << "Could not start" << launch->program << "for the" << toString(pane)
                                           << "pane";
        return false;
    }
    qCInfo(Log::settings).noquote() << "Opened the" << toString(pane) << "settings with" << launch->program;
    // True means only that the program started, not that it showed the pane.
    return true;
}

}  // namespace whiskerly
