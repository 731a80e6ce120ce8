/*
 * Checks which settings program is chosen for a pane and how it gets started. RecordingPrograms
 * supplies a folder of programs and an environment naming the desktop, and SystemSettings is built
 * from that environment. The first test asks launchFor for the choice alone, the second goes
 * through open and reads back what the started program recorded, and the third covers finding no
 * program at all.
 */
#include "Platform/SystemSettings.h"

#include "AppTestSupport.h"
#include "CatPacks/LogCapture.h"
#include "Platform/RecordingPrograms.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// Each name is used twice: to install a program in the folder and to build the path expected back.
// The GNOME and KDE programs serve both panes and are told which by an argument, while Xfce has a
// program for each pane and takes none.
const QString gnomeSettings = QStringLiteral("gnome-control-center");
const QString kdeSettings = QStringLiteral("systemsettings");
const QString xfceNotifications = QStringLiteral("xfce4-notifyd-config");
const QString xfceAccessibility = QStringLiteral("xfce4-accessibility-settings");

TEST(SystemSettingsTest, TheCurrentDesktopsProgramComesFirstThenTheFirstInstalled) {
    struct Case {
        const char* rule;
        const char* desktop;
        // The order here is not the order of preference. With the Xfce program added before
        // GNOME's on a KDE desktop lacking its own, GNOME's is still expected, so "first
        // installed" means first in the order SystemSettings itself keeps.
        std::vector<QString> installed;
        SettingsPane pane;
        QString program;  // empty: nothing to start
        QStringList arguments;
    };
    const std::vector<Case> cases{
        {"GNOME names its notifications panel", "GNOME", {gnomeSettings, kdeSettings}, SettingsPane::notifications,
         gnomeSettings, {"notifications"}},
        {"GNOME names its accessibility panel", "GNOME", {gnomeSettings}, SettingsPane::accessibility, gnomeSettings,
         {"universal-access"}},
        {"KDE first on KDE although GNOME's is installed", "KDE", {gnomeSettings, kdeSettings},
         SettingsPane::accessibility, kdeSettings, {"kcm_access"}},
        {"KDE's notifications module", "KDE", {kdeSettings}, SettingsPane::notifications, kdeSettings,
         {"kcm_notifications"}},
        {"a desktop list names GNOME second", "ubuntu:GNOME", {kdeSettings, gnomeSettings},
         SettingsPane::notifications, gnomeSettings, {"notifications"}},
        {"the desktop is matched without regard to case", "xfce", {gnomeSettings, xfceNotifications},
         SettingsPane::notifications, xfceNotifications, {}},
        {"Xfce has one program per pane", "XFCE", {xfceNotifications, xfceAccessibility},
         SettingsPane::accessibility, xfceAccessibility, {}},
        {"the current desktop's program missing: the first installed", "KDE", {xfceAccessibility, gnomeSettings},
         SettingsPane::accessibility, gnomeSettings, {"universal-access"}},
        {"an unknown desktop takes the first installed", "Openbox", {xfceAccessibility, kdeSettings},
         SettingsPane::accessibility, kdeSettings, {"kcm_access"}},
        {"no desktop named", "", {xfceNotifications}, SettingsPane::notifications, xfceNotifications, {}},
        {"the other pane's program does not stand in", "XFCE", {xfceNotifications}, SettingsPane::accessibility, {},
         {}},
        {"nothing installed", "GNOME", {}, SettingsPane::notifications, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Made anew for each row, so a program installed for one case cannot be found in the next.
        RecordingPrograms programs;
        for (const QString& name : c.installed) ASSERT_TRUE(programs.add(name));
        const SystemSettings settings(programs.environment(QString::fromLatin1(c.desktop)));
        const auto launch = settings.launchFor(c.pane);
        // Rows without a program stop here, because the checks below look inside the launch.
        if (c.program.isEmpty()) {
            EXPECT_EQ(launch, std::nullopt);
            continue;
        }
        ASSERT_TRUE(launch);
        // The launch carries the full path of the program found in the folder, not its bare name.
        EXPECT_EQ(launch->program, QDir(programs.binFolder()).filePath(c.program));
        EXPECT_EQ(launch->arguments, c.arguments);
    }
}

TEST(SystemSettingsTest, OpenStartsTheProgramDetachedWithItsArgumentsAsGiven) {
    RecordingPrograms programs;
    // Both are installed so that GNOME's could have been started too; otherwise the last check
    // would prove little.
    ASSERT_TRUE(programs.add(gnomeSettings));
    ASSERT_TRUE(programs.add(kdeSettings));
    const SystemSettings settings(programs.environment(QStringLiteral("KDE")));

    EXPECT_TRUE(settings.open(SettingsPane::notifications));
    // A detached program runs on its own after open has returned, so its record has to be waited
    // for before the arguments are read.
    ASSERT_TRUE(waitUntil([&] { return programs.ran(kdeSettings); }));
    EXPECT_EQ(programs.arguments(kdeSettings), QStringList{QStringLiteral("kcm_notifications")});
    EXPECT_FALSE(programs.ran(gnomeSettings));
}

TEST(SystemSettingsTest, WithoutAProgramOpenIsFalseAndSaysSo) {
    RecordingPrograms programs;
    LogCapture log;
    EXPECT_FALSE(SystemSettings(programs.environment(QStringLiteral("GNOME"))).open(SettingsPane::accessibility));
    EXPECT_TRUE(log.contains("No desktop settings program found for the accessibility pane"));

    // A new QProcessEnvironment holds no variables, so this one names a desktop but has no PATH.
    // Even GNOME's own program then has nowhere to be found, and the test process's PATH must not
    // be used instead.
    QProcessEnvironment noPath;
    noPath.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
    EXPECT_EQ(SystemSettings(noPath).launchFor(SettingsPane::notifications), std::nullopt);
}

}  // namespace
