/*
 * Runs the real program on a private session bus, then starts the same executable again with one
 * command at a time and checks the exit code and the text it prints. The running program holds the
 * state between commands, so their order counts: the first pause makes the second one fail, and
 * the resume ends it. The last command is put only after the program's name has left the bus.
 */
#include "App/MewtideProcess.h"
#include "App/SingleInstance.h"
#include "AppTestSupport.h"
#include "Platform/PrivateBus.h"

#include <QDBusConnectionInterface>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

class ApplicationIntentsTest : public PrivateBusSuite<ApplicationIntentsTest> {
protected:
    struct Asked {
        int exitCode = -1;
        QString out;
        QString err;
    };
    // The command asked of the program on the test's bus; no display, no folders of its own.
    Asked ask(const QStringList& arguments) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The command inherits the environment of the test run, so the display settings are taken
        // out to show that it can answer without a display.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus->address());
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(WHISKERLY_MEWTIDE_PATH), arguments);
        // A command still running after 30 s is killed. The second wait lets the killed process
        // end before its exit code and output are read; after a normal finish there is nothing
        // left to wait for.
        if (!process.waitForFinished(30000)) process.kill();
        process.waitForFinished();
        return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
                QString::fromLocal8Bit(process.readAllStandardError())};
    }
};

// The real program answers on its bus from the moment it owns the name; offscreen it has no
// desktop cat, so the cat's requests say they were not done.
TEST_F(ApplicationIntentsTest, TheRunningProgramAnswersTheCommandLine) {
    ASSERT_TRUE(bus->isRunning());
    QDBusConnection watcher = bus->connect();
    MewtideProcess mewtide(bus->address());
    mewtide.start();
    ASSERT_TRUE(mewtide.process.waitForStarted(10000));
    // Owning the bus name is the sign of readiness. A command asked earlier would find nobody and
    // exit with 3, as the last check of this test does.
    ASSERT_TRUE(waitUntil([&] { return watcher.interface()->isServiceRegistered(SingleInstance::serviceName).value(); },
                          30000));

    Asked day = ask({QStringLiteral("hows-my-day")});
    EXPECT_EQ(day.exitCode, 0) << qPrintable(day.err);
    EXPECT_TRUE(day.out.startsWith(QStringLiteral("0 focus sessions. Stand 0 of "))) << qPrintable(day.out);
    EXPECT_TRUE(day.out.endsWith(QLatin1Char('\n')));

    // A request that was delivered but not carried out exits with 1 and explains itself on
    // standard output; 3 with a message on standard error means that no program was there.
    const Asked hide = ask({QStringLiteral("hide-cat")});
    EXPECT_EQ(hide.exitCode, 1);
    EXPECT_EQ(hide.out, QStringLiteral("Mewtide couldn't do that right now. Try again in a moment.\n"));

    const Asked pause = ask({QStringLiteral("pause-reminders"), QStringLiteral("2")});
    EXPECT_EQ(pause.exitCode, 0) << qPrintable(pause.err);
    EXPECT_TRUE(pause.out.startsWith(QStringLiteral("Reminders paused until "))) << qPrintable(pause.out);
    const Asked again = ask({QStringLiteral("pause-reminders")});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.out.startsWith(QStringLiteral("Reminders are already paused until "))) << qPrintable(again.out);
    EXPECT_EQ(ask({QStringLiteral("resume-reminders")}).exitCode, 0);

    // The log names the request but holds a placeholder where the answer would be.
    EXPECT_TRUE(mewtide.log().contains("Whiskerly.siri: HowsMyDay done: <private>")) << mewtide.log().constData();

    mewtide.process.terminate();
    ASSERT_TRUE(mewtide.process.waitForFinished(15000));
    ASSERT_TRUE(waitUntil([&] { return !watcher.interface()->isServiceRegistered(SingleInstance::serviceName).value(); }));
    const Asked gone = ask({QStringLiteral("show-cat")});
    EXPECT_EQ(gone.exitCode, 3);
    EXPECT_EQ(gone.err, QStringLiteral("Mewtide isn't running.\n"));
    PrivateBus::close(watcher);
}

}  // namespace
