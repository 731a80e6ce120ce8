/*
 * Names the graphical session from Qt's platform name and two environment variables;
 * currentSession() feeds this process's values to session(), whose result depends on its arguments
 * alone.
 */
#include "Platform/SystemFacts.h"

#include <QGuiApplication>

namespace whiskerly::SystemFacts {

SessionFacts session(const QString& platformName, const QString& waylandDisplay, const QString& sessionType) {
    if (platformName != QLatin1String("xcb")) return {platformName.isEmpty() ? QStringLiteral("unknown") : platformName, false};
    // Either sign is enough: an empty WAYLAND_DISPLAY with type "Wayland" still gives "XWayland".
    const bool wayland = !waylandDisplay.isEmpty() || sessionType.compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0;
    return {wayland ? QStringLiteral("XWayland") : QStringLiteral("X11"), true};
}

SessionFacts currentSession() {
    return session(QGuiApplication::platformName(), qEnvironmentVariable("WAYLAND_DISPLAY"),
                   qEnvironmentVariable("XDG_SESSION_TYPE"));
}

}  // namespace whiskerly::SystemFacts
