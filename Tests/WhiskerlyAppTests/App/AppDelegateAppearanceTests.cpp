/*
 * Checks that the stored appearance and clock format are in force once a launch is done, and that
 * later settings changes carry through to both. The preferences are first written into a temporary
 * folder, then a delegate is launched on that same folder and a private bus. From there on the
 * test changes settings through the delegate's own store and reads the results from the
 * application object and the delegate's clock. The theme is a property of the application object
 * that every test in the process shares.
 */
#include "App/AppDelegate.h"
#include "App/WelcomeSeed.h"

#include "Platform/PrivateBus.h"
#include "Settings/SettingsStore.h"
#include "Settings/UserDefaultsPreferencesRepository.h"
#include "Theme/AppClock.h"
#include "Theme/ThemeAppearance.h"
#include "Theme/ThemeEnvironment.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

class AppDelegateAppearanceTest : public PrivateBusSuite<AppDelegateAppearanceTest> {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus->isRunning());
        connection = bus->connect();
        // Goes into the folder the delegate will read, so it has to be written before the launch.
        seedWelcomeCompleted(environment().defaultsFolder);
    }
    void TearDown() override {
        PrivateBus::close(connection);
        // An invalid QVariant removes the dynamic property, so no theme is left over for the next
        // test.
        qApp->setProperty(ThemeEnvironment::appearance, QVariant());
    }
    AppDelegate::Environment environment() const {
        return {connection, connection, folder.filePath(QStringLiteral("config")), folder.filePath(QStringLiteral("data")), {}, {}};
    }

    // QDBusConnection has no default constructor, so the member starts with a name nobody has
    // connected and SetUp assigns the real one.
    QDBusConnection connection{QStringLiteral("unset")};
    QTemporaryDir folder;
};

TEST_F(AppDelegateAppearanceTest, LaunchAppliesTheStoredChoicesAndTheObserverFollowsRealChanges) {
    {
        // The inner scope ends this store before the delegate opens the same domain.
        FileUserDefaults defaults(environment().defaultsFolder, AppDelegate::standardDomain);
        UserDefaultsPreferencesRepository store(defaults);
        store.update([](AppPreferences& p) {
            p.appearance = AppAppearance::dark;
            p.clockFormat = ClockFormat::twentyFourHour;
        });
    }
    AppDelegate delegate(environment());
    delegate.applicationDidFinishLaunching();
    ASSERT_NE(delegate.appClock(), nullptr);
    ASSERT_NE(delegate.themeAppearance(), nullptr);
    EXPECT_EQ(qApp->property(ThemeEnvironment::appearance).toString(), ThemeEnvironment::dark);
    EXPECT_EQ(delegate.appClock()->format(), ClockFormat::twentyFourHour);

    // Attached after the launch, so the format applied there is not counted: the cat's name gives
    // 0 signals, the switch to twelve hours gives 1.
    QSignalSpy clockChanges(delegate.appClock(), &AppClock::formatChanged);
    delegate.settingsStore()->update([](AppPreferences& p) { p.catName = QStringLiteral("Tom"); });
    EXPECT_EQ(clockChanges.size(), 0) << "an unrelated change publishes no clock change";

    delegate.settingsStore()->update([](AppPreferences& p) {
        p.appearance = AppAppearance::light;
        p.clockFormat = ClockFormat::twelveHour;
    });
    EXPECT_EQ(qApp->property(ThemeEnvironment::appearance).toString(), ThemeEnvironment::light);
    EXPECT_EQ(clockChanges.size(), 1);
    EXPECT_EQ(delegate.appClock()->format(), ClockFormat::twelveHour);
    delegate.applicationWillTerminate();
}

}  // namespace
