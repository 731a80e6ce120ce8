/*
 * Checks the app settings view model against a preferences store that counts writes and against
 * fake desktop services. The fixture owns these parts and makeModel passes pointers to them, so a
 * test changes a fake or the store and then reads the model's copies of the values. Edits go the
 * other way: a setter or commit on the model has to reach the store in a single write, counted
 * after resetCounts. The wired test near the end connects two models to one store and shows that
 * change signals joined to commits neither echo nor write stale values back.
 */
#include "Settings/AppSettingsViewModel.h"

#include "AppTestSupport.h"
#include "App/UpdateController.h"
#include "Desktop/DisplayManager.h"
#include "Desktop/OverlayPlacement.h"
#include "Platform/Clock.h"
#include "Platform/FakeScreenGeometry.h"
#include "Platform/FullScreenWatch.h"
#include "Platform/MotionPreference.h"
#include "Platform/RecordingPrograms.h"
#include "Platform/SystemSettings.h"
#include "Settings/DesktopPageSupport.h"
#include "Settings/SettingsModelSupport.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// The id is the connector name with "screen-" in front, so it matches the DP-1 screen set up by
// the fixture. Tests of a missing display use screen-DP-9, which is not among the fake screens.
const QString appModelMainID = QStringLiteral("screen-DP-1");
const QString appModelSideID = QStringLiteral("screen-HDMI-1");

// A feed address and a 32-byte key in base64 are enough for the controller to report an updater.
// The switched-off case uses a default-constructed configuration instead.
UpdateConfiguration configuredUpdates() {
    return UpdateConfiguration(QStringLiteral("https://updates.example.invalid/feed.json"),
                               QString::fromLatin1(QByteArray(32, 'k').toBase64()), false);
}

// The order of the members matters: displays, fullscreen and the store alias are built from
// members declared above them, and members are destroyed in reverse order.
struct AppModelFixture : ::testing::Test {
    CountedStore counted;
    // An alias into counted, not a second store. A change made through counted.repository reaches
    // the same preferences but does not raise the write count, which the wired test relies on.
    CountingSettingsStore& store = counted.store;
    FakeScreenGeometry screens;
    DesktopPageOverlay overlay;
    DisplayManager displays{store, overlay, screens};
    DesktopPageWatch watch{true};
    // The callback supplies no rectangle; the tests here steer the monitor through watch.marks.
    FullscreenMonitor fullscreen{watch, screens, [] { return std::optional<Rect>(); }};
    SettingsTrustProbe trust;
    DesktopPageMotion motion;
    QTemporaryDir config;
    std::unique_ptr<LoginItemController> login;
    InMemoryUserDefaults updateDefaults;
    FixedClock clock{Date(7e8)};
    // Filled by the showDialog callback from makeUpdates, so a test can count the dialogs and read
    // their titles.
    std::vector<ThemedDialog> dialogs;

    AppModelFixture() {
        // Two screens side by side: the second begins at x = 1920, exactly where the 1920 pixel
        // wide first one ends.
        screens.current = {{QStringLiteral("DP-1"), QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080), 1},
                           {QStringLiteral("HDMI-1"), QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024), 1}};
        // The login item's folder lies in the temporary directory, so switching launch at login
        // leaves the real user's autostart entries alone.
        login = std::make_unique<LoginItemController>(
            LoginItemController::Folders{config.path(), {}, QStringLiteral("/opt/mewtide/bin/mewtide")});
    }
    // The controller receives pointers to the fixture's defaults and clock, and its dialog
    // callback captures this, so it must not outlive the fixture.
    std::unique_ptr<UpdateController> makeUpdates(UpdateConfiguration configuration) {
        UpdateController::Environment environment;
        environment.defaults = &updateDefaults;
        environment.clock = &clock;
        environment.showDialog = [this](ThemedDialog dialog) { dialogs.push_back(std::move(dialog)); };
        return std::make_unique<UpdateController>(std::move(configuration), std::move(environment));
    }
    // Everything in here is borrowed, and login has to exist already, which the constructor sees
    // to. systemSettings stays null; the test that needs it sets it on the returned value.
    AppSettingsViewModel::Services services(UpdateController* updates = nullptr) {
        return {&displays, &fullscreen, &trust, login.get(), &motion, updates, nullptr};
    }
    std::unique_ptr<AppSettingsViewModel> makeModel(UpdateController* updates = nullptr) {
        return std::make_unique<AppSettingsViewModel>(store, services(updates));
    }
};

TEST_F(AppModelFixture, TheLabelOfAChosenDisplayThatIsNotConnected) {
    struct Case {
        const char* rule;
        std::optional<QString> id;
        std::optional<QString> name;
        std::optional<QString> label;
    };
    // A label needs a stored id that no connected screen has. With screen-DP-9 the stored name
    // gives "Studio Display (not connected)", and without a name the text falls back to "Previous
    // display". A leftover name without an id gives no label.
    const std::vector<Case> cases{
        {"no display chosen", std::nullopt, QStringLiteral("Old"), std::nullopt},
        {"the chosen display is connected", appModelSideID, QStringLiteral("Side"), std::nullopt},
        {"gone, with its name", QStringLiteral("screen-DP-9"), QStringLiteral("Studio Display"),
         QStringLiteral("Studio Display (not connected)")},
        {"gone, without a name", QStringLiteral("screen-DP-9"), std::nullopt,
         QStringLiteral("Previous display (not connected)")},
    };
    // One model serves all the cases, so this also shows that its copies follow each store update
    // before the label is read.
    const auto model = makeModel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        store.update([&](AppPreferences& p) {
            p.preferredDisplayID = c.id;
            p.preferredDisplayName = c.name;
        });
        EXPECT_EQ(model->disconnectedPreferredLabel(), c.label);
    }
}

TEST_F(AppModelFixture, ChoosingADisplayStoresItsIdAndNameInOneUpdate) {
    struct Case {
        const char* rule;
        std::optional<QString> chosen;
        std::optional<QString> storedID;
        std::optional<QString> storedName;
    };
    // An unconnected id has no current name to look up, so the id changes while the name stored
    // before, "Kept", stays.
    const std::vector<Case> cases{
        {"a connected display: its id and current name", appModelSideID, appModelSideID, QStringLiteral("HDMI-1")},
        {"an id that is not connected keeps the stored name", QStringLiteral("screen-DP-9"),
         QStringLiteral("screen-DP-9"), QStringLiteral("Kept")},
        {"none clears both", std::nullopt, std::nullopt, std::nullopt},
    };
    const auto model = makeModel();
    ASSERT_EQ(model->displays().size(), 2u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Every case starts from the same old id and name, so a field that was not written shows
        // up as screen-old or Kept.
        store.update([](AppPreferences& p) {
            p.preferredDisplayID = QStringLiteral("screen-old");
            p.preferredDisplayName = QStringLiteral("Kept");
        });
        // Clears the count so that the one write expected below is the choice itself, with id and
        // name together.
        store.resetCounts();
        model->choosePreferredDisplay(c.chosen);
        EXPECT_EQ(store.writes, 1);
        EXPECT_EQ(store.preferences().preferredDisplayID, c.storedID);
        EXPECT_EQ(store.preferences().preferredDisplayName, c.storedName);
        EXPECT_EQ(model->preferredDisplayID(), c.storedID);
        EXPECT_EQ(model->preferredDisplayName(), c.storedName);
    }
}

TEST_F(AppModelFixture, SoundEditsAreSingleUpdatesOfTheirFields) {
    const auto model = makeModel();
    // Starts from a muted state, because raising the volume is expected to undo it.
    model->toggleMute();
    ASSERT_TRUE(store.preferences().soundMuted);

    store.resetCounts();
    // The setter and the commit together make one write, and that write carries both the volume
    // 0.8 and the unmuting.
    model->setSoundVolume(0.8);
    model->commitSoundVolume();
    EXPECT_EQ(store.writes, 1);
    EXPECT_EQ(store.preferences().soundVolume, 0.8);
    EXPECT_FALSE(store.preferences().soundMuted);
    EXPECT_FALSE(model->soundMuted());

    model->toggleMute();
    EXPECT_TRUE(store.preferences().soundMuted);
    EXPECT_TRUE(model->soundMuted());

    model->setFocusChime(false);
    EXPECT_FALSE(store.preferences().soundEnabled);
    EXPECT_FALSE(model->focusChime());
    model->setReminderSound(false);
    EXPECT_FALSE(store.preferences().reminders.playsSound);
    EXPECT_FALSE(model->reminderSound());
    // The field is named by a pointer to member, so the setter is not tied to the cheer sound.
    model->setSoundChoice(&SoundChoices::cheer, SoundChoice::glass);
    EXPECT_EQ(store.preferences().soundChoices.cheer, SoundChoice::glass);
    EXPECT_EQ(model->soundChoices().cheer, SoundChoice::glass);
}

TEST_F(AppModelFixture, LiveFactsComeFromTheServicesAndDegradeWhenTheyAreAbsent) {
    // Set before the model is made, so that its first reading already has to show them.
    trust.trusted = true;
    watch.marks = true;
    motion.reduce = true;
    const auto model = makeModel();
    EXPECT_EQ(model->displays().size(), 2u);
    EXPECT_EQ(model->fullscreenMethod(), FullscreenMonitor::Method::accessibility);
    EXPECT_TRUE(model->accessibilityTrusted());
    EXPECT_TRUE(model->systemReduceMotion());
    EXPECT_EQ(model->loginStatus(), LoginItemStatus::disabled);
    EXPECT_FALSE(model->updatesEnabled());
    EXPECT_FALSE(model->automaticUpdateChecks());

    // The spies start after construction, so they count later changes and not the first reading.
    SignalSpies spies(model.get());
    // The motion change announces itself and is seen without refresh(). The marks and trust flags
    // below are plain values, which the model picks up when refresh() reads them again.
    motion.change(false);
    EXPECT_FALSE(model->systemReduceMotion());
    watch.marks = false;
    trust.trusted = false;
    model->refresh();
    // The second refresh finds nothing new and has to stay silent, which is why each signal is
    // expected once and not twice.
    model->refresh();
    EXPECT_EQ(model->fullscreenMethod(), FullscreenMonitor::Method::windowList);
    EXPECT_FALSE(model->accessibilityTrusted());
    EXPECT_EQ(spies.emitted(), (std::map<QString, int>{{"accessibilityTrustedChanged", 1},
                                                       {"fullscreenMethodChanged", 1},
                                                       {"systemReduceMotionChanged", 1}}));

    // The application coming to the front reads the facts again.
    trust.trusted = true;
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    // The signal is emitted by hand because the test cannot rely on a real change of window focus.
    // Trust was switched back on without a refresh(), so the new value can arrive only this way.
    Q_EMIT application->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(model->accessibilityTrusted());

    // With no services at all the facts fall back to an empty list, windowList, false or
    // unavailable. Switching launch at login then does nothing and leaves no error behind.
    AppSettingsViewModel bare(store, {});
    EXPECT_TRUE(bare.displays().empty());
    EXPECT_EQ(bare.fullscreenMethod(), FullscreenMonitor::Method::windowList);
    EXPECT_FALSE(bare.accessibilityTrusted());
    EXPECT_EQ(bare.loginStatus(), LoginItemStatus::unavailable);
    EXPECT_FALSE(bare.openAccessibilitySettings());
    bare.setLaunchAtLogin(true);
    EXPECT_EQ(bare.loginError(), std::nullopt);
}

TEST_F(AppModelFixture, AFailedLoginChangeSaysWhyUntilTheNextRefresh) {
    const auto model = makeModel();
    // A change that works comes first, to show that the folder is usable and that success leaves
    // no message.
    model->setLaunchAtLogin(true);
    EXPECT_EQ(model->loginStatus(), LoginItemStatus::enabled);
    EXPECT_EQ(model->loginError(), std::nullopt);
    model->setLaunchAtLogin(false);
    ASSERT_EQ(model->loginStatus(), LoginItemStatus::disabled);

    // A file where the autostart folder should be: nothing can be written there.
    QFile blocker(config.filePath(QStringLiteral("autostart")));
    // The folder has to go first, since a file cannot take a name that a directory holds. A plain
    // file in that place blocks the change even for a user whose rights override file permissions.
    ASSERT_TRUE(QDir(config.filePath(QStringLiteral("autostart"))).removeRecursively());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    model->setLaunchAtLogin(true);
    // The wording is left open; what counts is that there is a reason to show and that the status
    // reports what is really in place.
    ASSERT_TRUE(model->loginError());
    EXPECT_FALSE(model->loginError()->isEmpty());
    EXPECT_EQ(model->loginStatus(), LoginItemStatus::disabled);

    // The blocking file is still there: refresh() clears the message, not its cause.
    model->refresh();
    EXPECT_EQ(model->loginError(), std::nullopt);
}

TEST_F(AppModelFixture, TheUpdateFlagArrivesOnTheNextTurnAndTheSwitchReadsBack) {
    const auto updates = makeUpdates(configuredUpdates());
    ASSERT_TRUE(updates->hasUpdater());
    // Waits until the controller itself is ready. The false read from the new model just below can
    // then come only from the model's own delay, not from a slow updater.
    ASSERT_TRUE(waitUntil([&] { return updates->canCheckForUpdates(); }));

    const auto model = makeModel(updates.get());
    // The controller already says true, but the model's flag needs one pass of the event loop to
    // arrive. The two values after it are there at once.
    EXPECT_FALSE(model->canCheckForUpdates());
    EXPECT_TRUE(model->updatesEnabled());
    EXPECT_TRUE(model->automaticUpdateChecks());
    QCoreApplication::processEvents();
    EXPECT_TRUE(model->canCheckForUpdates());

    model->setAutomaticUpdateChecks(false);
    EXPECT_FALSE(model->automaticUpdateChecks());
    EXPECT_FALSE(updates->automaticallyChecksForUpdates());

    // An empty configuration gives a controller without an updater. The spin gives a late flag
    // time to arrive, so the false below does not merely mean that the test looked too early.
    const auto off = makeUpdates(UpdateConfiguration());
    const auto plain = makeModel(off.get());
    spin(20);
    EXPECT_FALSE(plain->canCheckForUpdates());
    EXPECT_FALSE(plain->updatesEnabled());
    // The switch shows what the controller accepted and not what was asked for, so it stays off
    // here.
    plain->setAutomaticUpdateChecks(true);
    EXPECT_FALSE(plain->automaticUpdateChecks());
    // A check requested by hand is not silent: it ends in one dialog, caught by the fixture.
    plain->checkForUpdates();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs.front().title, QStringLiteral("Updates aren't on yet"));
}

TEST_F(AppModelFixture, ResettingKeepsThePauseAndEveryMirrorFollows) {
    const auto model = makeModel();
    // The pause is set next to three values that differ from their defaults. The reset has to
    // restore the three and leave the pause alone, in a single write.
    store.update([](AppPreferences& p) {
        p.schedule.pausedUntil = Date(8e8);
        p.clockFormat = ClockFormat::twentyFourHour;
        p.showMenuBarIcon = false;
        p.petSound = false;
    });
    store.resetCounts();
    model->resetPreferences();
    EXPECT_EQ(store.writes, 1);
    EXPECT_EQ(store.preferences().schedule.pausedUntil, Date(8e8));
    EXPECT_EQ(model->clockFormat(), ClockFormat::system);
    EXPECT_TRUE(model->showMenuBarIcon());
    EXPECT_TRUE(model->petSound());
}

TEST_F(AppModelFixture, OpeningTheAccessibilitySettingsStartsTheDesktopsProgram) {
    RecordingPrograms programs;
    ASSERT_TRUE(programs.add(QStringLiteral("systemsettings")));
    const SystemSettings settings(programs.environment(QStringLiteral("KDE")));
    AppSettingsViewModel::Services withSettings = services();
    // The model holds a pointer to settings, so settings and programs are declared before it and
    // outlive it.
    withSettings.systemSettings = &settings;
    AppSettingsViewModel model(store, withSettings);
    EXPECT_TRUE(model.openAccessibilitySettings());
    // Opening reports success once the program is started; its run is recorded later by another
    // process, hence the wait.
    ASSERT_TRUE(waitUntil([&] { return programs.ran(QStringLiteral("systemsettings")); }));
    EXPECT_EQ(programs.arguments(QStringLiteral("systemsettings")), QStringList{QStringLiteral("kcm_access")});
}

// Every mirror a page sets, wired to its commit as a page would.
void wireAppCommits(AppSettingsViewModel& model) {
    using M = AppSettingsViewModel;
    QObject::connect(&model, &M::appearanceChanged, &model, &M::commitAppearance);
    // Format and seconds share one commit, which writes the pair from the model's copies. If one
    // copy were stale at that moment, the commit would put the old value back into the store.
    QObject::connect(&model, &M::clockFormatChanged, &model, &M::commitClock);
    QObject::connect(&model, &M::clockShowsSecondsChanged, &model, &M::commitClock);
    QObject::connect(&model, &M::showMenuBarIconChanged, &model, &M::commitShowMenuBarIcon);
    QObject::connect(&model, &M::soundVolumeChanged, &model, &M::commitSoundVolume);
    QObject::connect(&model, &M::onlyActiveSpaceChanged, &model, &M::commitOnlyActiveSpace);
}

TEST_F(AppModelFixture, TwoWiredInstancesWriteEachEditOnceAndTheClockPairSurvives) {
    const auto window = makeModel();
    const auto welcome = makeModel();
    wireAppCommits(*window);
    wireAppCommits(*welcome);
    store.resetCounts();

    // The setter emits its signal, the wired slot commits, and the store's update reaches the
    // other model. That model's copy changes and fires a commit of its own, which has to find
    // nothing to write; otherwise the count would be 2 or keep growing.
    window->setClockFormat(ClockFormat::twelveHour);
    EXPECT_EQ(store.writes, 1);
    EXPECT_EQ(welcome->clockFormat(), ClockFormat::twelveHour);
    welcome->setAppearance(AppAppearance::dark);
    welcome->setShowMenuBarIcon(false);
    welcome->setOnlyActiveSpace(true);
    window->setSoundVolume(0.25);
    // One write for the clock format and one for each of the four edits after it, although two
    // models are listening.
    EXPECT_EQ(store.writes, 5);
    EXPECT_EQ(window->appearance(), AppAppearance::dark);
    EXPECT_FALSE(window->showMenuBarIcon());
    EXPECT_TRUE(window->onlyActiveSpace());
    EXPECT_EQ(welcome->soundVolume(), 0.25);

    // Both halves of the clock changed elsewhere in one update: a handler of the first must not
    // write the second back before it has been brought in line.
    counted.repository.update([](AppPreferences& p) {
        p.clockFormat = ClockFormat::twentyFourHour;
        p.clockShowsSeconds = false;
    });
    // The last change went in through the repository, so a count above 5 would mean that a model
    // which was merely catching up had written something itself.
    EXPECT_EQ(store.writes, 5);
    EXPECT_EQ(store.nestedWrites, 0);
    EXPECT_EQ(store.preferences().clockFormat, ClockFormat::twentyFourHour);
    EXPECT_FALSE(store.preferences().clockShowsSeconds);
    for (const auto* model : {window.get(), welcome.get()}) {
        EXPECT_EQ(model->clockFormat(), ClockFormat::twentyFourHour);
        EXPECT_FALSE(model->clockShowsSeconds());
    }

    // Committing the seconds writes the format as well. It has to be the twentyFourHour that came
    // from elsewhere, not the twelveHour set earlier in this test.
    welcome->setClockShowsSeconds(true);
    EXPECT_EQ(store.writes, 6);
    EXPECT_EQ(store.preferences().clockFormat, ClockFormat::twentyFourHour);
    EXPECT_TRUE(window->clockShowsSeconds());
}

}  // namespace
