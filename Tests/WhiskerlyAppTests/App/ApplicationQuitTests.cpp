/*
 * Starts the real program afresh for each signal and waits until its launch marker is set and its
 * start is logged. It then sends the signal and expects a normal exit with code 0, a log line with
 * the signal's number and a cleared marker.
 */
#include "App/MewtideProcess.h"
#include "AppTestSupport.h"
#include "Platform/UserDefaults.h"

#include <QElapsedTimer>
#include <csignal>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

TEST(ApplicationQuit, TermIntAndHupEachEndTheRealProgramCleanlyWithExitCodeZero) {
    struct Case {
        const char* rule;
        int signal;
    };
    const Case cases[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        MewtideProcess mewtide;
        mewtide.start();
        ASSERT_TRUE(mewtide.process.waitForStarted(30000));
        // Built anew at each call, because the other process changes the stored values while the
        // test waits.
        const auto markers = [&] { return FileUserDefaults(mewtide.configFolder(), QStringLiteral("Mewtide")); };
        ASSERT_TRUE(waitUntil([&] {
            return markers().boolean(QStringLiteral("launch.inProgress")) && mewtide.log().contains("starting on");
        }, 60000)) << mewtide.process.readAllStandardError().toStdString();
        spin(300);

        QElapsedTimer clock;
        clock.start();
        ::kill(pid_t(mewtide.process.processId()), c.signal);
        ASSERT_TRUE(mewtide.process.waitForFinished(30000));
        std::printf("%s to exit: %lld ms\n", c.rule, static_cast<long long>(clock.elapsed()));
        EXPECT_EQ(mewtide.process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(mewtide.process.exitCode(), 0);
        EXPECT_TRUE(mewtide.log().contains(QByteArray("Quit requested by signal ") + QByteArray::number(c.signal)))
            << mewtide.log().toStdString();
        // The wait above saw this marker set, so finding it false means it was cleared after that,
        // not that it was never written.
        EXPECT_FALSE(markers().boolean(QStringLiteral("launch.inProgress"))) << "the shutdown steps ran";
    }
}

}  // namespace
