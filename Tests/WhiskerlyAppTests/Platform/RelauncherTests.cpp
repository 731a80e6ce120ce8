/*
 * Checks that Relauncher starts a program only after a given process has ended, or after a bounded
 * wait. The fixture runs a shell as the process to wait for, and stub() writes a script that
 * leaves a file behind when it starts. The tests end the shell or leave it running, then poll
 * started() for that file. The last test starts nothing and looks only at the argument list.
 */
#include "Platform/Relauncher.h"

#include "AppTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// A stand-in program in a folder whose path holds a space and both quotes; when it starts it
// writes beside itself whether the process it waited for was still there.
class RelauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(dir.path()).mkpath(folderName));
        parent.setProgram(QStringLiteral("/bin/sh"));
        // `read` blocks on the pipe to its standard input, so the shell lives until a test closes
        // that pipe or TearDown() kills it.
        parent.setArguments({QStringLiteral("-c"), QStringLiteral("read line")});
        parent.start();
        ASSERT_TRUE(parent.waitForStarted(5000));
    }
    void TearDown() override {
        if (parent.state() != QProcess::NotRunning) {
            parent.kill();
            parent.waitForFinished(5000);
        }
    }

    // The process id is written into the script, so the parent must already be running, as SetUp()
    // ensures.
    QString stub() {
        const QString path = QDir(dir.filePath(folderName)).filePath(QStringLiteral("stub one.sh"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // `kill -0` sends no signal and only tells whether the process exists. `$#` is the number
        // of arguments, so a start without arguments after the exit writes "gone 0".
        file.write(QStringLiteral("#!/bin/sh\n"
                                  "if kill -0 %1 2>/dev/null; then state=alive; else state=gone; fi\n"
                                  "echo \"$state $#\" > \"$(dirname \"$0\")/started\"\n")
                       .arg(parent.processId())
                       .toUtf8());
        file.close();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    QString started() const {
        QFile file(QDir(dir.filePath(folderName)).filePath(QStringLiteral("started")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
    }

    QTemporaryDir dir;
    const QString folderName = QStringLiteral("it's a \"test\" folder");
    QProcess parent;
};


TEST_F(RelauncherTest, TheProgramStartsOnlyAfterTheProcessItWaitsForHasGone) {
    ASSERT_TRUE(Relauncher::relaunchAfterExit(stub(), parent.processId()));
    spin(300);
    EXPECT_TRUE(started().isEmpty()) << "not while the process is there";
    parent.closeWriteChannel();  // `read` ends, and so does the process
    // Waiting also lets QProcess reap the shell; an ended process that is not reaped would still
    // answer `kill -0`.
    ASSERT_TRUE(parent.waitForFinished(5000));
    ASSERT_TRUE(waitUntil([&] { return !started().isEmpty(); }, 5000));
    EXPECT_EQ(started(), QStringLiteral("gone 0")) << "started after the exit, with the path whole and no arguments";
}

TEST_F(RelauncherTest, AProcessThatNeverGoesHoldsTheProgramOnlyUpToTheBound) {
    // The small bound replaces the default, so the start falls within the wait below while the
    // parent still runs.
    ASSERT_TRUE(Relauncher::relaunchAfterExit(stub(), parent.processId(), 3));
    ASSERT_TRUE(waitUntil([&] { return !started().isEmpty(); }, 5000));
    EXPECT_EQ(started(), QStringLiteral("alive 0"));
}

TEST_F(RelauncherTest, ThePathAndTheProcessAreParametersNeverPartOfTheCommand) {
    // Pasted into a shell command, the quote would end the string and `touch pwned` would run.
    const QString program = QStringLiteral("/tmp/x\"; touch pwned; \"$(id)");
    const QStringList arguments = Relauncher::arguments(program, 4242);
    ASSERT_EQ(arguments.size(), 4);
    EXPECT_EQ(arguments[0], QStringLiteral("-c"));
    EXPECT_FALSE(arguments[1].contains(QStringLiteral("pwned")));
    EXPECT_FALSE(arguments[1].contains(QStringLiteral("4242")));
    // After `-c` and its script, sh takes the next arguments as $0 and $1, so both values reach
    // the script as data.
    EXPECT_EQ(arguments[2], program);
    EXPECT_EQ(arguments[3], QStringLiteral("4242"));
    EXPECT_TRUE(arguments[1].contains(QStringLiteral("[ $i -lt 100 ]"))) << "ten seconds of 0.1 s checks";
}

}  // namespace
