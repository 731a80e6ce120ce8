/*
 * Pins the exact wording of the reminder announcements and of the path to the accessibility
 * settings. The path depends on the desktop's name, which is either passed in or taken from the
 * environment.
 */
#include "Reminders/AccessibilityTexts.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(AccessibilityTexts, AnnouncementIsTheAppNameAndThePrompt) {
    EXPECT_EQ(ReminderAnnouncement::text(ReminderKind::stand), QStringLiteral("Mewtide: Time to stand up for a moment."));
    EXPECT_EQ(ReminderAnnouncement::text(ReminderKind::stretch), QStringLiteral("Mewtide: Time for a little stretch."));
    EXPECT_EQ(ReminderAnnouncement::text(ReminderKind::water), QStringLiteral("Mewtide: A sip for you, too?"));
}

TEST(AccessibilityTexts, PermissionPathNamesTheDesktopsSettings) {
    struct Case {
        const char* desktop;
        const char* path;
    };
    // The variable may hold a list split by colons, so GNOME must also be found behind ubuntu.
    // Unknown and empty names get the general wording.
    const Case cases[] = {
        {"GNOME", "Settings \u2192 Accessibility"},
        {"ubuntu:GNOME", "Settings \u2192 Accessibility"},
        {"KDE", "System Settings \u2192 Accessibility"},
        {"XFCE", "Settings Manager \u2192 Accessibility"},
        {"X-Cinnamon", "System Settings \u2192 Accessibility"},
        {"MATE", "Control Center \u2192 Accessibility"},
        {"Hyprland", "your desktop's settings \u2192 Accessibility"},
        {"", "your desktop's settings \u2192 Accessibility"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desktop);
        EXPECT_EQ(AccessPermission::path(QString::fromUtf8(c.desktop)), QString::fromUtf8(c.path));
    }
    EXPECT_EQ(AccessPermission::name(), QStringLiteral("Accessibility"));

    // Without an argument the path follows the environment variable. Its value is put back because
    // later tests share this process.
    const QByteArray saved = qgetenv("XDG_CURRENT_DESKTOP");
    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    EXPECT_EQ(AccessPermission::path(), QString::fromUtf8("System Settings \u2192 Accessibility"));
    qputenv("XDG_CURRENT_DESKTOP", saved);
}

}  // namespace
