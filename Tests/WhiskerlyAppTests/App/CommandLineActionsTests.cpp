/*
 * Starts the built program as a child process with a command on its command line and checks the
 * exit code, standard output and standard error. Meanwhile the test process plays the running
 * Mewtide on a private session bus: the child's call goes to an IntentsService, which is joined to
 * a FakeMewtideApplication through its bridge, and the reply comes back as the child's output.
 * Service and test share one thread, so waiting for the child has to keep the event loop turning.
 * A test that wants a Mewtide to be found calls startService before it runs the child.
 */
#include "App/CommandLine.h"

#include "App/InstanceLock.h"
#include "App/SingleInstance.h"
#include "AppTestSupport.h"
#include "Intents/FailingActions.h"
#include "Intents/FakeMewtideApplication.h"
#include "Intents/IntentsService.h"
#include "Platform/FakeNotificationService.h"
#include "Platform/PrivateBus.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

namespace A = SiriActions;

// The defaults read as a crash with code -1, so a result nobody filled in can't pass for a normal
// exit.
struct ActionRun {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString out;
    QString err;
};

// The built program asked to act, with no display, its folders in a throw-away home and the
// given session bus, while this process serves that bus.
class CommandLineActionsTest : public PrivateBusSuite<CommandLineActionsTest> {
protected:
    // The connection is opened but claims no name yet, so each test decides for itself whether a
    // Mewtide is there to be found.
    void SetUp() override {
        ASSERT_TRUE(bus->isRunning());
        ASSERT_TRUE(home.isValid());
        owner = bus->connect();
    }
    // The service goes first, while the connection it was published on is still open. Tests that
    // never called startService come through here too: resetting an empty pointer does nothing.
    void TearDown() override {
        service.reset();
        owner.unregisterService(SingleInstance::serviceName);
        PrivateBus::close(owner);
    }

    // The running Mewtide as this test plays it.
    void startService() {
        // The name is claimed last. By the time a caller can find Mewtide on the bus, its object
        // is published and has an application behind it.
        service = std::make_unique<IntentsService>();
        ASSERT_TRUE(service->publishOn(owner));
        service->install(app.bridge());
        ASSERT_TRUE(owner.registerService(SingleInstance::serviceName));
    }

    QString dataHome() const { return home.filePath(QStringLiteral("data")); }
    QString configHome() const { return home.filePath(QStringLiteral("config")); }

    // A child still running after 30 seconds is killed, and the result then says CrashExit with
    // whatever it had printed until then. The caller's checks fail on that instead of the whole
    // test run hanging.
    ActionRun mewtide(const QStringList& arguments, const QString& busAddress) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // If the test run itself uses the offscreen platform, a child that inherited the setting
        // would no longer show that a command works without a display.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome());
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(WHISKERLY_MEWTIDE_PATH), arguments);
        // The service answers from this thread's event loop, so the wait spins it.
        const bool ended = waitUntil([&] { return process.state() == QProcess::NotRunning; }, 30000);
        if (!ended) {
            process.kill();
            process.waitForFinished();
        }
        return {process.exitCode(), process.exitStatus(), QString::fromLocal8Bit(process.readAllStandardOutput()),
                QString::fromLocal8Bit(process.readAllStandardError())};
    }
    // The usual case. The other form is for pointing the child at a bus that does not exist.
    ActionRun mewtide(const QStringList& arguments) { return mewtide(arguments, bus->address()); }

    QTemporaryDir home;
    // QDBusConnection has no default constructor, so this is a handle for a name under which
    // nothing was opened. SetUp puts the real connection in its place.
    QDBusConnection owner{QStringLiteral("unset")};
    std::unique_ptr<IntentsService> service;
    // Declared last, so destroyed first. TearDown has dropped the service by then, which keeps the
    // service from outliving the application it was joined to.
    FakeMewtideApplication app;
};

// The cases share one application state and run in table order. The first hide-cat sets catHidden
// through the effect below, so the same command in the second case finds the cat resting and is
// refused with exit code 1. Moving those two apart or around changes what they should expect.
TEST_F(CommandLineActionsTest, TheReplyIsPrintedAndTheExitCodeSaysWhetherItWasDone) {
    app.state.catName = QStringLiteral("Miso");
    // Stand is a kind that exists but is off here. That makes it a refusal, answered by the
    // service on standard output, and not a usage error like an unknown kind.
    app.state.enabledKinds = {ReminderKind::water};
    app.effect = [](SiriState& state, const SiriAction& action) {
        if (std::holds_alternative<A::HideCat>(action)) state.catHidden = true;
        if (std::holds_alternative<A::PauseReminders>(action)) state.pausedUntil = Date(1);
    };
    startService();
    // The instance lock is held, as by the running Mewtide: asking needs neither it nor a display.
    auto lock = InstanceLock::acquire(QDir(dataHome()).filePath(QStringLiteral("Whiskerly")));
    // The lock stays in scope until the end of the test, so every child below runs while it is
    // taken.
    ASSERT_TRUE(lock.has_value());
    struct Case {
        const char* rule;
        QStringList arguments;
        int exitCode;
        QString out;
        // Empty means that nothing at all may have been performed, which is what separates a
        // refusal from an action that was done.
        std::optional<SiriAction> performed;
    };
    const Case cases[] = {
        {"done: exit 0", {QStringLiteral("hide-cat")}, 0, QStringLiteral("Miso is taking a break.\n"), A::HideCat{}},
        {"refused: exit 1, nothing performed", {QStringLiteral("hide-cat")}, 1,
         QStringLiteral("Miso is already resting.\n"), std::nullopt},
        {"HOURS goes along", {QStringLiteral("pause-reminders"), QStringLiteral("2")}, 0,
         QStringLiteral("Reminders paused until 17:30.\n"), A::PauseReminders{2}},
        {"a kind that is off is refused", {QStringLiteral("log-break"), QStringLiteral("stand")}, 1,
         QStringLiteral("Stand reminders are off in Mewtide.\n"), std::nullopt},
        {"the option may follow the command", {QStringLiteral("hows-my-day"), QStringLiteral("--notify")}, 0,
         QStringLiteral("0 focus sessions. Water 0 of 4.\n"), A::HowsMyDay{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // The list grows from run to run. Without this, the second performed action would already
        // break the check for exactly one entry.
        app.performed.clear();
        const ActionRun run = mewtide(c.arguments);
        EXPECT_EQ(run.status, QProcess::NormalExit);
        EXPECT_EQ(run.exitCode, c.exitCode) << qPrintable(run.err);
        EXPECT_EQ(run.out, c.out);
        EXPECT_TRUE(run.err.isEmpty()) << qPrintable(run.err);
        if (c.performed) {
            ASSERT_EQ(app.performed.size(), 1u);
            EXPECT_EQ(app.performed.front(), *c.performed);
        } else {
            EXPECT_TRUE(app.performed.empty());
        }
    }
    // With performs off, the reply is still an ordinary sentence on standard output; the exit code
    // alone tells a script that nothing happened.
    app.performs = false;
    const ActionRun failed = mewtide({QStringLiteral("start-focus")});
    EXPECT_EQ(failed.exitCode, 1) << "not carried out";
    EXPECT_EQ(failed.out, QStringLiteral("The Pomodoro timer is off. Turn it on on Mewtide's Focus page.\n"));

    // No file of ours was touched: no settings, no log, nothing beside the lock.
    EXPECT_FALSE(QFileInfo::exists(configHome()));
    EXPECT_EQ(QDir(QDir(dataHome()).filePath(QStringLiteral("Whiskerly"))).entryList(QDir::Files | QDir::NoDotAndDotDot),
              QStringList{InstanceLock::fileName});
}

// The service is up throughout, so the empty list at the end shows that the program turned the
// input down itself, not that there was nobody to call. The list is never cleared in between,
// which lets one check cover all the cases.
TEST_F(CommandLineActionsTest, BadInputIsAUsageErrorAndNoCallReachesTheService) {
    startService();
    struct Case {
        const char* rule;
        QStringList arguments;
        QString message;
    };
    // Shared by three cases that fail in different ways: 5 is a number but no choice, "two" is no
    // number, and 18446744073709551618 is 2^64 + 2, which would turn into the valid 2 if the
    // conversion wrapped around at 64 bits.
    const QString hours = QStringLiteral("Pause length must be 1, 2, 3, 4 or 8 hours.");
    // The -2 case never reaches the check of the hours: a leading dash makes it an option, which
    // the message then names without the dash.
    const Case cases[] = {
        {"an unknown kind", {QStringLiteral("log-break"), QStringLiteral("sip")},
         QStringLiteral("Unknown break kind 'sip': use stand, stretch or water.")},
        {"kinds match exactly", {QStringLiteral("log-break"), QStringLiteral("Water")},
         QStringLiteral("Unknown break kind 'Water': use stand, stretch or water.")},
        {"no kind", {QStringLiteral("log-break")}, QStringLiteral("Missing break kind")},
        {"a length that is no choice", {QStringLiteral("pause-reminders"), QStringLiteral("5")}, hours},
        {"not a number", {QStringLiteral("pause-reminders"), QStringLiteral("two")}, hours},
        {"overflow", {QStringLiteral("pause-reminders"), QStringLiteral("18446744073709551618")}, hours},
        {"a negative reads as an option", {QStringLiteral("pause-reminders"), QStringLiteral("-2")},
         QStringLiteral("Unknown option '2'.")},
        {"an extra argument", {QStringLiteral("show-cat"), QStringLiteral("please")},
         QStringLiteral("Unexpected argument 'please'.")},
        {"--notify alone", {QStringLiteral("--notify")}, QStringLiteral("--notify needs a command.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const ActionRun run = mewtide(c.arguments);
        EXPECT_EQ(run.exitCode, CommandLine::usageErrorExitCode);
        EXPECT_TRUE(run.err.contains(c.message)) << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains(QStringLiteral("log-break stand|stretch|water"))) << "the usage follows";
        EXPECT_TRUE(run.out.isEmpty());
    }
    EXPECT_TRUE(app.performed.empty());
}

// The steps build on each other: no owner of the name, no bus, an owner whose object fails, an
// owner without the object. The first two end in notRunningExitCode and the last two in
// busErrorExitCode, so a script can tell "start Mewtide" from "Mewtide did not answer properly".
TEST_F(CommandLineActionsTest, NoMewtideAndBusErrors) {
    // Nobody owns the name.
    ActionRun run = mewtide({QStringLiteral("show-cat")});
    EXPECT_EQ(run.exitCode, CommandLine::notRunningExitCode);
    EXPECT_EQ(run.err, QStringLiteral("Mewtide isn't running.\n")) << qPrintable(run.err);
    EXPECT_TRUE(run.out.isEmpty());
    // No bus at the address.
    run = mewtide({QStringLiteral("show-cat")}, QStringLiteral("unix:path=") + home.filePath(QStringLiteral("no-bus")));
    EXPECT_EQ(run.exitCode, CommandLine::notRunningExitCode);
    EXPECT_EQ(run.err, QStringLiteral("Mewtide isn't running.\n")) << qPrintable(run.err);

    // An owner whose object answers with an error.
    FailingActions failing;
    // Takes the path that IntentsService would have, so the child's call lands on an object that
    // fails. It has to be in place before the name is claimed.
    ASSERT_TRUE(owner.registerObject(IntentsService::objectPath, &failing, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(owner.registerService(SingleInstance::serviceName));
    run = mewtide({QStringLiteral("hows-my-day")});
    EXPECT_EQ(run.exitCode, CommandLine::busErrorExitCode);
    EXPECT_EQ(run.err, QStringLiteral("broken on purpose\n")) << qPrintable(run.err);
    EXPECT_TRUE(run.out.isEmpty());
    // An owner without the object (an older Mewtide).
    owner.unregisterObject(IntentsService::objectPath);
    run = mewtide({QStringLiteral("hows-my-day")});
    EXPECT_EQ(run.exitCode, CommandLine::busErrorExitCode);
    // Only some text is asked for. Unlike the failure above, this error carries no message that
    // the test chose.
    EXPECT_FALSE(run.err.isEmpty());
}

// The cat is already out, so show-cat is refused both times with exit code 1. The option adds a
// notification and changes neither the code nor the printed text, and a refusal is shown like any
// other reply.
TEST_F(CommandLineActionsTest, NotifyShowsTheReplyThroughTheNotificationService) {
    app.state.catName = QStringLiteral("Tom & Jerry");
    startService();
    // Without a notification service the reply is only printed.
    ActionRun run = mewtide({QStringLiteral("--notify"), QStringLiteral("show-cat")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, QStringLiteral("Tom & Jerry is already here.\n"));
    EXPECT_TRUE(run.err.isEmpty()) << qPrintable(run.err);

    QDBusConnection notifications = bus->connect();
    FakeNotificationService server;
    // With this capability a server says that it reads the body as markup. The ampersand in the
    // cat's name then shows the difference: plain in the output, `&amp;` in the notification.
    server.capabilities << QStringLiteral("body-markup");
    ASSERT_TRUE(server.publishOn(notifications));
    run = mewtide({QStringLiteral("--notify"), QStringLiteral("show-cat")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, QStringLiteral("Tom & Jerry is already here.\n"));
    ASSERT_EQ(server.posted.size(), 1u);
    EXPECT_EQ(server.posted[0].appName, QStringLiteral("Mewtide"));
    EXPECT_EQ(server.posted[0].summary, QStringLiteral("Mewtide"));
    EXPECT_EQ(server.posted[0].body, QStringLiteral("Tom &amp; Jerry is already here.")) << "escaped for markup";

    // Without the option nothing is posted.
    run = mewtide({QStringLiteral("hide-cat")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(server.posted.size(), 1u);
    // Done by hand, because TearDown only looks after the owner connection.
    notifications.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    PrivateBus::close(notifications);
}

}  // namespace
