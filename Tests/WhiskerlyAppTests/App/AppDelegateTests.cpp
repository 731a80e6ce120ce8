/*
 * Launches and quits AppDelegate and checks what it writes to the settings folder and what it has
 * wired up by the end of launch: reminders, statistics, notifications, lines and sounds. The
 * folder is the shared state: a test puts markers or preferences there, launches, and then looks
 * at the delegate or reads the folder again through standard(). How a delegate ends matters,
 * because one destroyed without applicationWillTerminate() counts as a failed start for the next
 * launch on the same folder.
 */
#include "App/AppDelegate.h"

#include "App/AppDelegateSuite.h"
#include "AppTestSupport.h"
#include "Platform/PrivateBus.h"
#include "Lines/CatLinePools.h"
#include "Lines/CatLineService.h"
#include "Reminders/HealthyStatsModel.h"
#include "Reminders/NotificationPresenting.h"
#include "Reminders/ReminderCoordinator.h"
#include "Settings/UserDefaultsPreferencesRepository.h"
#include "Sounds/CatSounds.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

class AppDelegateTest : public AppDelegateSuite<AppDelegateTest> {};

TEST_F(AppDelegateTest, AFirstLaunchSavesTheDefaultsMarksTheLaunchAndStartsTheReminders) {
    // SetUp() has stored settings with the welcome completed. Left in place, they would make the
    // check for freshly written defaults pass without the launch writing anything.
    forgetSettings();
    {
        // The inner scope destroys the delegate before the last checks, so these see only what
        // remains in the folder.
        AppDelegate delegate(environment());
        delegate.applicationDidFinishLaunching();
        // standard() builds a new FileUserDefaults on each call, so this reads the stored settings
        // and not the delegate's own copy.
        EXPECT_TRUE(standard().data(UserDefaultsPreferencesRepository::key).has_value())
            << "the fresh defaults are written at once";
        // Set while the app runs and cleared by the quit below. A launch that finds it still set
        // takes the previous one for unfinished.
        EXPECT_TRUE(standard().boolean(UserDefaultsLaunchHealthStore::inProgressKey));
        EXPECT_EQ(delegate.launchStatus(), (LaunchStatus{false, 0}));
        ASSERT_NE(delegate.reminderCoordinator(), nullptr);
        EXPECT_TRUE(delegate.reminderCoordinator()->isStarted());
        ASSERT_NE(delegate.healthyStats(), nullptr);
        EXPECT_TRUE(delegate.settingsStore()->preferences().healthy.started) << "the statistics built their record";
        ASSERT_NE(delegate.notifications(), nullptr);
        // Nothing answers for notifications on this bus.
        EXPECT_TRUE(waitUntil([&] {
            return delegate.notifications()->authorization() == NotificationAuthorization::unavailable;
        }));

        delegate.applicationWillTerminate();
        EXPECT_FALSE(delegate.reminderCoordinator()->isStarted());
    }
    EXPECT_FALSE(standard().boolean(UserDefaultsLaunchHealthStore::inProgressKey)) << "a clean quit is no failed start";
    EXPECT_EQ(standard().integer(UserDefaultsLaunchHealthStore::failedStartsKey), 0);
}

TEST_F(AppDelegateTest, ReminderLinesComeFromTheLineServicesPools) {
    AppDelegate delegate(environment());
    delegate.applicationDidFinishLaunching();
    ASSERT_NE(delegate.lineService(), nullptr);
    EXPECT_EQ(delegate.lineService()->availability(), AILineAvailability::needsNewerMacOS);
    EXPECT_EQ(delegate.lineService()->tasksStarted(), 0);

    // The stored tone is calm: every tail is dropped and no brace is left.
    const auto& provider = delegate.reminderCoordinator()->lineProvider;
    // Checked first, because calling an empty std::function throws.
    ASSERT_TRUE(provider);
    for (auto kind : ReminderKinds::allCases) {
        SCOPED_TRACE(toString(kind).toStdString());
        const QString line = provider(ReminderOccurrence{QUuid::createUuid(), kind});
        // The provider may pick any line of the pool, so the test asks for membership and not for
        // one text. The pool is built by cutting the tail out: "Drink up{, pal}." becomes "Drink
        // up." A brace that the provider left in would match nothing here.
        QStringList pool;
        for (const auto& text : CatLinePools::lines(CatLineKind::reminder(kind), CatLineContext{}))
            pool << QString(text).remove(QStringLiteral("{, pal}"));
        EXPECT_TRUE(pool.contains(line)) << line.toStdString();
    }
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateTest, TwoUnfinishedLaunchesInARowStartTheThirdInSafeMode) {
    // The passes share one folder. Launch 1 finds 0 failed starts, launch 2 finds 1 and launch 3
    // finds 2, which is where safe mode begins.
    for (int launch = 1; launch <= 3; ++launch) {
        SCOPED_TRACE(launch);
        AppDelegate delegate(environment());
        delegate.applicationDidFinishLaunching();
        EXPECT_EQ(delegate.launchStatus().failedStarts, launch - 1);
        EXPECT_EQ(delegate.launchStatus().safeMode, launch == 3);
        EXPECT_TRUE(delegate.reminderCoordinator()->isStarted()) << "reminders start in safe mode too";
        // Ends without a clean quit, as a crash would.
    }
}

TEST_F(AppDelegateTest, ALaunchMarkedStableOnAFullDiskIsNoFailedStart) {
    // What a quit on a full disk leaves: the markers as the launch began, and the empty mark.
    standard().set(UserDefaultsLaunchHealthStore::inProgressKey, true);
    // Without the mark file this launch would add the unfinished one to the stored count, 1 + 1 =
    // 2, and start in safe mode as in the test above.
    standard().set(UserDefaultsLaunchHealthStore::failedStartsKey, qint64(1));
    const QString mark = QDir(environment().defaultsFolder).filePath(QStringLiteral("launch.stableWithoutRoom"));
    QFile file(mark);
    // Opening for writing creates the file and nothing is written to it: its presence is the whole
    // message.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    AppDelegate delegate(environment());
    delegate.applicationDidFinishLaunching();
    EXPECT_EQ(delegate.launchStatus(), (LaunchStatus{false, 0}));
    EXPECT_FALSE(QFile::exists(mark)) << "spent by this launch";
    // This is the new launch's own marker; the one stored above was settled when the status was
    // worked out.
    EXPECT_TRUE(standard().boolean(UserDefaultsLaunchHealthStore::inProgressKey));
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateTest, OlderSettingsAreImportedOnce) {
    forgetSettings();
    {
        // The older settings lie in the same folder under another domain. The standard domain was
        // emptied first, so the name can come only from the import.
        FileUserDefaults older(environment().defaultsFolder, AppDelegate::importDomain);
        UserDefaultsPreferencesRepository repository(older);
        repository.update([](AppPreferences& p) { p.catName = QStringLiteral("Mochi"); });
    }
    AppDelegate delegate(environment());
    delegate.applicationDidFinishLaunching();
    EXPECT_EQ(delegate.settingsStore()->preferences().catName, QStringLiteral("Mochi"));
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateTest, TheSoundsFollowTheVolumeMuteAndChoices) {
    {
        // Stored before a delegate exists, so the values can reach the sounds only by being read
        // at launch and not through a change notice.
        FileUserDefaults stored = standard();
        UserDefaultsPreferencesRepository repository(stored);
        repository.update([](AppPreferences& p) {
            p.soundVolume = 0.3;
            p.soundChoices.reminder = SoundChoice::glass;
        });
    }
    AppDelegate delegate(environment());
    delegate.applicationDidFinishLaunching();
    ASSERT_NE(delegate.sounds(), nullptr);
    EXPECT_FLOAT_EQ(delegate.sounds()->volume(), 0.3f) << "pushed at launch";
    EXPECT_EQ(delegate.sounds()->choices().reminder, SoundChoice::glass);

    // Muting is a flag beside the volume and leaves soundVolume at 0.3. The sounds get 0 while it
    // is set and 0.3 again once it is cleared.
    delegate.settingsStore()->update([](AppPreferences& p) { p.soundMuted = true; });
    EXPECT_EQ(delegate.sounds()->volume(), 0.0f) << "muted";
    delegate.settingsStore()->update([](AppPreferences& p) {
        p.soundMuted = false;
        p.soundChoices.pet = SoundChoice::chirrup;
    });
    EXPECT_FLOAT_EQ(delegate.sounds()->volume(), 0.3f) << "unmuting restores the kept volume";
    // Compares the whole set, so the new pet sound must have arrived without losing the reminder's
    // glass.
    EXPECT_EQ(delegate.sounds()->choices(), delegate.settingsStore()->preferences().soundChoices);
    // Passing on volumes and choices must not play anything by itself.
    EXPECT_EQ(delegate.sounds()->playing(), 0);
    delegate.applicationWillTerminate();
}

}  // namespace
