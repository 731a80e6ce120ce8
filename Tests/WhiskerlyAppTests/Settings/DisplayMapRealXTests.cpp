/*
 * Runs a probe program against a private Xorg server and checks the map lines it prints while
 * monitors come and go. The server object starts Xorg, finds out its display number and waits
 * until xrandr gets an answer; if a step fails, the test is skipped with the reason. The xrandr
 * commands and the probe use the same environment, so both reach this server and not the desktop
 * of whoever runs the tests. The monitors must be in place before the probe starts, because its
 * first line already describes them.
 */
#include "AppTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace whiskerly::testing;

namespace {

// Xorg's dummy driver lists monitors made with `xrandr --setmonitor`; Xvfb does not. Xorg with
// a configuration of our own needs root. WHISKERLY_TEST_X_DISPLAY picks the display number;
// else the server chooses a free one.
class PrivateXorgDummy {
public:
    // A failed step leaves display_ empty and sets skipReason. isRunning() looks at display_
    // alone, so the test needs no other sign of failure.
    PrivateXorgDummy() {
        if (geteuid() != 0) {
            skipReason = "Xorg with a configuration of our own needs root";
            return;
        }
        if (QStandardPaths::findExecutable(QStringLiteral("Xorg")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("xrandr")).isEmpty() ||
            !QFileInfo::exists(QStringLiteral("/usr/lib/xorg/modules/drivers/dummy_drv.so"))) {
            skipReason = "Xorg, its dummy driver or xrandr is not installed";
            return;
        }
        // By default an X server resets when its last client leaves. Each xrandr call is such a
        // short-lived client, so -noreset is what keeps the monitors between calls.
        QStringList arguments{QStringLiteral("-config"), QStringLiteral(WHISKERLY_XORG_DUMMY_CONFIG),
                              QStringLiteral("-noreset"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                              QStringLiteral("-logfile"), QStringLiteral("/dev/null")};
        const QString chosen = qEnvironmentVariable("WHISKERLY_TEST_X_DISPLAY");
        // With -displayfd 1 the server picks a free display and writes its number to standard
        // output, which is read below. A chosen display is instead a plain argument placed ahead
        // of the options.
        if (chosen.isEmpty())
            arguments << QStringLiteral("-displayfd") << QStringLiteral("1");
        else
            arguments.prepend(chosen);
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.start(QStringLiteral("Xorg"), arguments);
        if (!process_.waitForStarted(3000)) {
            skipReason = "Xorg did not start";
            return;
        }
        if (chosen.isEmpty()) {
            QByteArray answer;
            // Gives up after 200 waits of at most 50 ms, about 10 seconds, and sooner if the
            // server exits. The newline marks the number as complete, so half a number is not
            // parsed.
            for (int i = 0; i < 200 && process_.state() == QProcess::Running && !answer.contains('\n'); ++i) {
                process_.waitForReadyRead(50);
                answer += process_.readAllStandardOutput();
            }
            bool ok = false;
            // An answer of "7" and a newline becomes ":7". Text that is no number leaves display_
            // empty, and the check below turns that into a skip.
            const int number = answer.trimmed().toInt(&ok);
            if (ok) display_ = QStringLiteral(":%1").arg(number);
        } else {
            display_ = chosen;
        }
        // A known display number does not yet mean that clients are answered, so a harmless xrandr
        // query is repeated for up to 5 seconds. run() uses display_, which therefore has to be
        // set first.
        if (display_.isEmpty() || !waitUntil([&] { return run({QStringLiteral("--listmonitors")}); }, 5000)) {
            // The process may still be alive at this point; clearing the name just marks it as
            // unusable, and the destructor stops it.
            display_.clear();
            skipReason = "Xorg did not come up";
        }
    }
    // Asks the server to end and gives it 3 seconds to do so before killing it.
    ~PrivateXorgDummy() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(3000)) process_.kill();
    }

    // Overrides the platform the test run itself may use, since the probe has to talk to X. The
    // bus address lies below /dev/null, which is not a folder, so no session bus can be found
    // there.
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/dev/null/no-bus"));
        return env;
    }
    // One xrandr command on this server; whether it succeeded.
    bool run(const QStringList& arguments) const {
        QProcess xrandr;
        xrandr.setProcessEnvironment(environment());
        xrandr.start(QStringLiteral("xrandr"), arguments);
        // A timeout, a failed start, a crash and a nonzero exit code all count as failure.
        return xrandr.waitForFinished(5000) && xrandr.exitStatus() == QProcess::NormalExit && xrandr.exitCode() == 0;
    }
    bool isRunning() const { return !display_.isEmpty(); }
    const char* skipReason = nullptr;

private:
    QProcess process_;
    QString display_;
};

// The probe's next "map ..." line, or empty.
QString nextMap(QProcess& probe, QStringList& pending) {
    // Takes one map line per call and leaves later ones in pending, so two lines that arrive
    // together serve two calls. Other output is dropped.
    QString found;
    waitUntil([&] {
        while (probe.canReadLine()) pending << QString::fromUtf8(probe.readLine()).trimmed();
        while (!pending.isEmpty()) {
            const QString line = pending.takeFirst();
            if (line.startsWith(QStringLiteral("map "))) {
                found = line;
                return true;
            }
        }
        // Checked after the buffered lines, so a map line printed just before the probe exits is
        // still returned. If none is left, the result is empty.
        return probe.state() == QProcess::NotRunning;
    });
    return found;
}

TEST(DisplayMapOnRealX, UnpluggingAMonitorLeavesTheMarkedLaptopAndPluggingItBackGivesTwo) {
    // Declared before the probe, so the server outlives the client that is connected to it.
    PrivateXorgDummy x;
    if (!x.isRunning()) GTEST_SKIP() << x.skipReason;
    // Wide enough for both monitors side by side: 1440 + 1760 = 3200.
    ASSERT_TRUE(x.run({QStringLiteral("--fb"), QStringLiteral("3200x1440")}));
    // The form is pixels/millimetres for width and height, then the offset. The laptop is 900 high
    // and starts at 540, so its lower edge is at 1440, level with that of the monitor to its
    // right.
    ASSERT_TRUE(x.run({QStringLiteral("--setmonitor"), QStringLiteral("eDP-1"),
                       QStringLiteral("1440/300x900/190+0+540"), QStringLiteral("DUMMY0")}));
    ASSERT_TRUE(x.run({QStringLiteral("--setmonitor"), QStringLiteral("HDMI-1"),
                       QStringLiteral("1760/600x1440/340+1440+0"), QStringLiteral("none")}));
    ASSERT_TRUE(x.run({QStringLiteral("--output"), QStringLiteral("DUMMY0"), QStringLiteral("--primary")}));

    QProcess probe;
    probe.setProcessEnvironment(x.environment());
    probe.setStandardErrorFile(QProcess::nullDevice());
    probe.start(QStringLiteral(WHISKERLY_DISPLAYMAP_PROBE), {});
    QStringList pending;
    // The count goes 2, 1, 2 as HDMI-1 is present, deleted and set again, while both ids stay with
    // eDP-1 throughout.
    EXPECT_EQ(nextMap(probe, pending), QStringLiteral("map 2 screen-eDP-1 screen-eDP-1"));

    ASSERT_TRUE(x.run({QStringLiteral("--delmonitor"), QStringLiteral("HDMI-1")}));
    EXPECT_EQ(nextMap(probe, pending), QStringLiteral("map 1 screen-eDP-1 screen-eDP-1"));

    ASSERT_TRUE(x.run({QStringLiteral("--setmonitor"), QStringLiteral("HDMI-1"),
                       QStringLiteral("1760/600x1440/340+1440+0"), QStringLiteral("none")}));
    EXPECT_EQ(nextMap(probe, pending), QStringLiteral("map 2 screen-eDP-1 screen-eDP-1"));

    probe.terminate();
    if (!probe.waitForFinished(3000)) probe.kill();
}

}  // namespace
