/*
 * Runs the Do Not Disturb controller, its settings model and the bundled command against a real
 * dunst server. The fixture starts a virtual display, a message bus and dunst, then points the
 * test process at that bus so that commands started by the controller reach the same server. The
 * test sets the command up, switches a focus on and off, and asks dunstctl for the result each
 * time. It is skipped when dunst or the display is not available.
 */
#include "Focus/DoNotDisturbController.h"
#include "Focus/FocusSettingsModel.h"

#include "AppTestSupport.h"
#include "Platform/CommandsFolderTool.h"
#include "Platform/PrivateBus.h"
#include "Platform/PrivateXvfb.h"
#include "Platform/UserDefaults.h"
#include "Settings/UserDefaultsPreferencesRepository.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace whiskerly;
using whiskerly::testing::PrivateBus;
using whiskerly::testing::PrivateXvfb;
using whiskerly::testing::waitUntil;

namespace {

// The whole way on a real notification server: the set-up installs the bundled command, the
// option goes on, and the controller pauses and resumes dunst on a private bus and display.
class DoNotDisturbDunstTest : public ::testing::Test {
protected:
    QTemporaryDir home;
    // The order of these members matters: they are destroyed in reverse, so dunst goes before the
    // bus and the display it is connected to, and the temporary folder goes last.
    std::unique_ptr<PrivateXvfb> display;
    std::unique_ptr<PrivateBus> bus;
    QProcess dunst;
    QProcessEnvironment session;
    QByteArray savedBus;
    QByteArray savedRuntime;

    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("dunst")).isEmpty())
            GTEST_SKIP() << "dunst is not installed (scripts/bootstrap.sh installs it)";
        display = std::make_unique<PrivateXvfb>();
        if (!display->isRunning()) GTEST_SKIP() << display->skipReason;
        bus = std::make_unique<PrivateBus>();
        ASSERT_TRUE(bus->isRunning());
        // Both folders must exist before dunst starts. The XDG rules require the runtime directory
        // to be open to its user alone, hence the 0700 below.
        for (const char* folder : {"config", "runtime"}) ASSERT_TRUE(QDir(home.path()).mkpath(QLatin1String(folder)));
        ::chmod(QFile::encodeName(home.filePath(QStringLiteral("runtime"))).constData(), 0700);
        // This environment is handed to dunst and to the tools started through run(). The
        // controller's commands do not see it, which is why two variables are also set in the
        // process itself further down.
        session = QProcessEnvironment::systemEnvironment();
        session.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display->displayName()));
        session.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus->address());
        session.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        session.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
        dunst.setProcessEnvironment(session);
        dunst.setStandardOutputFile(home.filePath(QStringLiteral("dunst.log")));
        dunst.setStandardErrorFile(home.filePath(QStringLiteral("dunst.log")));
        dunst.start(QStringLiteral("dunst"), {});
        // While dunst is still starting, dunstctl prints something other than "false" or nothing
        // at all, so the poll simply goes on.
        ASSERT_TRUE(waitUntil([&] { return dunstctl({QStringLiteral("is-paused")}) == u"false"; }, 10000))
            << "dunst did not come up on the private bus";
        // The command inherits the test's environment: the private session and runtime folder.
        savedBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus->address().toUtf8());
        qputenv("XDG_RUNTIME_DIR", home.filePath(QStringLiteral("runtime")).toUtf8());
    }

    void TearDown() override {
        // TearDown also runs after a skipped SetUp. In that case dunst was never started and the
        // environment was not changed, so there is nothing to restore.
        if (dunst.state() == QProcess::NotRunning) return;
        qputenv("DBUS_SESSION_BUS_ADDRESS", savedBus);
        // A null value means that the variable was not set before, which differs from set but
        // empty, so it is removed again.
        if (savedRuntime.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", savedRuntime);
        dunst.terminate();
        dunst.waitForFinished(3000);
    }

    QString run(const QString& program, const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(session);
        process.start(program, arguments);
        // A program that fails to start or prints nothing gives an empty string, which matches
        // none of the answers the test expects.
        process.waitForFinished(5000);
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }
    QString dunstctl(const QStringList& arguments) { return run(QStringLiteral("dunstctl"), arguments); }

    // Waits for everything the controller was asked so far.
    static void settle(DoNotDisturbController& dnd) {
        bool done = false;
        dnd.refresh([&](bool) { done = true; });
        // The limit is longer than the default because real processes are run here.
        EXPECT_TRUE(waitUntil([&] { return done; }, 15000));
        whiskerly::testing::spin(20);
    }
};

TEST_F(DoNotDisturbDunstTest, SetUpThenEachFocusPausesDunstAndTheUsersOwnPauseStays) {
    const QString folder = home.filePath(QStringLiteral("data/Whiskerly/Shortcuts"));
    const auto bundle = ResourceBundle::locate();
    ASSERT_TRUE(bundle.has_value());
    DoNotDisturbController::Environment environment;
    environment.tool = std::make_unique<CommandsFolderTool>(folder);
    environment.resources = *bundle;
    environment.runtimeFolder = home.filePath(QStringLiteral("runtime"));
    DoNotDisturbController dnd(std::move(environment));
    // Preferences are kept in memory, so the settings of the user who runs the test are not
    // touched.
    InMemoryUserDefaults defaults;
    UserDefaultsPreferencesRepository store(defaults);
    // Declared after the store and the controller it refers to, so it is destroyed before both.
    FocusSettingsModel model(store, dnd);

    // With no command installed the model only remembers the wish: it waits for the set-up and
    // stores nothing. Once the set-up is done it stores the option by itself, without a second
    // setDoNotDisturb() call.
    model.setDoNotDisturb(true);
    settle(dnd);
    ASSERT_TRUE(model.awaitingDNDSetup()) << "no command yet";
    ASSERT_FALSE(store.preferences().focus.doNotDisturb);
    dnd.setUp();
    settle(dnd);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(folder + QStringLiteral("/Mewtide Focus")).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u);
    EXPECT_TRUE(store.preferences().focus.doNotDisturb) << "the option is stored on";
    EXPECT_FALSE(model.awaitingDNDSetup());

    dnd.turnOn(CurrentFocus::keep);
    settle(dnd);
    EXPECT_EQ(dunstctl({QStringLiteral("is-paused")}), QStringLiteral("true")) << dnd.lastError().value_or(QString()).toStdString();
    // Sent while dunst is paused, so it has to be counted as waiting; the count falls back to 0
    // after the resume.
    run(QStringLiteral("dunstify"), {QStringLiteral("Meanwhile")});
    EXPECT_TRUE(waitUntil([&] { return dunstctl({QStringLiteral("count"), QStringLiteral("waiting")}) == u"1"; }))
        << "a notification waits while paused";
    dnd.turnOff();
    settle(dnd);
    EXPECT_EQ(dunstctl({QStringLiteral("is-paused")}), QStringLiteral("false"));
    EXPECT_TRUE(waitUntil([&] { return dunstctl({QStringLiteral("count"), QStringLiteral("waiting")}) == u"0"; }))
        << "and shows once the focus ends";
    EXPECT_EQ(dnd.lastError(), std::nullopt);

    // The user paused it by hand: a focus and its end leave it paused.
    dunstctl({QStringLiteral("set-paused"), QStringLiteral("true")});
    // Switching on with keep must not take over a pause that was there before, or the switch-off
    // would end the user's own pause.
    dnd.turnOn(CurrentFocus::keep);
    dnd.turnOff();
    settle(dnd);
    EXPECT_EQ(dunstctl({QStringLiteral("is-paused")}), QStringLiteral("true"));
    EXPECT_FALSE(dnd.turnedOnByApp());
}

}  // namespace
