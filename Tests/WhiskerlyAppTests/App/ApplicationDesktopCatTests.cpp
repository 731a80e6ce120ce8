#include "App/MewtideProcess.h"
#include "AppTestSupport.h"
#include "Platform/X11Desktop.h"

#include <QElapsedTimer>
#include <QThread>

#include <cmath>
#include <csignal>
#include <gtest/gtest.h>

using namespace whiskerly::testing;

namespace {

// The window of the given process whose role is "qa.cat"; 0 while there is none.
quint64 catWindowOf(const X11Desktop& desktop, qint64 pid) {
    const QStringList ids = desktop.run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--pid"),
                                                                     QString::number(pid), QStringLiteral("--onlyvisible"),
                                                                     QStringLiteral(".*")})
                                .split(u'\n', Qt::SkipEmptyParts);
    for (const QString& id : ids)
        if (desktop.windowProperty(id.toULongLong(), "WM_WINDOW_ROLE") == QStringLiteral("\"qa.cat\""))
            return id.toULongLong();
    return 0;
}

// The window's frame on the root, from xdotool's "X=..., Y=..., WIDTH=..., HEIGHT=..." lines.
QRect rootFrame(const X11Desktop& desktop, quint64 window) {
    const QString shell = desktop.run(QStringLiteral("xdotool"),
                                      {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), QString::number(window)});
    QMap<QString, int> values;
    for (const QString& line : shell.split(u'\n', Qt::SkipEmptyParts)) {
        const auto parts = line.split(u'=');
        if (parts.size() == 2) values[parts[0]] = parts[1].toInt();
    }
    return QRect(values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")),
                 values.value(QStringLiteral("WIDTH")), values.value(QStringLiteral("HEIGHT")));
}

// The real program on a private desktop with a window manager and a compositor, its cat's
// window found.
struct ApplicationDesktopCat : ::testing::Test {
    X11Desktop desktop;
    MewtideProcess mewtide;
    QProcess* process = nullptr;
    quint64 cat = 0;

    void SetUp() override {
        const X11Desktop::Parts parts{true, true};
        const QStringList missing =
            X11Desktop::missingPrograms(parts, {QStringLiteral("xprop"), QStringLiteral("xdotool")});
        if (!missing.isEmpty()) GTEST_SKIP() << "not installed: " << missing.join(u' ').toStdString();
        const QString failure = desktop.start(parts);
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();

        mewtide.display = desktop.displayName().toUtf8();
        process = &mewtide.start();
        ASSERT_TRUE(process->waitForStarted(30000));
        ASSERT_TRUE(waitUntil([&] { return (cat = catWindowOf(desktop, process->processId())) != 0; }, 30000))
            << mewtide.log().toStdString();
    }
};

TEST_F(ApplicationDesktopCat, TheRealProgramShowsItsCatOnTheFloorAndTakesItAwayOnSigterm) {

    // Standing on the bottom edge of the 640 x 480 screen, on every workspace, in no taskbar.
    QRect frame;
    ASSERT_TRUE(waitUntil([&] {
        frame = rootFrame(desktop, cat);
        return frame.bottom() + 1 == 480;
    }, 5000)) << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    EXPECT_GE(frame.left(), 0);
    EXPECT_LE(frame.right(), 639);
    const QString states = desktop.windowProperty(cat, "_NET_WM_STATE");
    EXPECT_TRUE(states.contains(u"_NET_WM_STATE_SKIP_TASKBAR")) << states.toStdString();
    EXPECT_TRUE(states.contains(u"_NET_WM_STATE_SKIP_PAGER")) << states.toStdString();
    EXPECT_EQ(desktop.windowProperty(cat, "_NET_WM_DESKTOP"), QStringLiteral("4294967295"));
    ASSERT_TRUE(waitUntil([&] { return mewtide.log().contains("Cat visible"); }, 5000));

    ::kill(pid_t(process->processId()), SIGTERM);
    ASSERT_TRUE(process->waitForFinished(10000));
    EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process->exitCode(), 0);
}

// Pressed, moved in steps and released by real pointer events through the X server, as
// xdotool makes them: the cat follows the pointer while the button is held (the drag's
// watchdog reads the held button from the server) and lands on the floor when it is let go.
TEST_F(ApplicationDesktopCat, ADragByRealPointerEventsCarriesTheCatAndSetsItDownOnTheFloor) {
    ASSERT_TRUE(waitUntil([&] { return mewtide.log().contains("Cat visible"); }, 30000));
    const auto xdotool = [&](const QStringList& arguments) { desktop.run(QStringLiteral("xdotool"), arguments); };
    const QPoint by(150, -200);
    // The cat may set off on a walk between the moment it is seen standing and the press, and a
    // press beside it carries nothing: such a try is let go and made again from where it stopped.
    QRect start;
    QRect carried;
    bool wasCarried = false;
    qsizetype logAtPress = 0;
    for (int attempt = 0; attempt < 3 && !wasCarried; ++attempt) {
        // Standing still on the floor once its entrance (or its walk) is over.
        ASSERT_TRUE(waitUntil([&] {
            const QRect before = rootFrame(desktop, cat);
            QThread::msleep(300);
            start = rootFrame(desktop, cat);
            return start == before && start.bottom() + 1 == 480;
        }, 30000));
        const QPoint press = start.center() + QPoint(0, 20);
        logAtPress = mewtide.log().size();
        xdotool({QStringLiteral("mousemove"), QString::number(press.x()), QString::number(press.y()),
                 QStringLiteral("mousedown"), QStringLiteral("1")});
        constexpr int steps = 12;
        for (int i = 1; i <= steps; ++i) {
            const QPoint at = press + by * i / steps;
            xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
            QThread::msleep(40);
        }
        // Held on for longer than the drag's watchdog takes to look.
        QThread::msleep(600);
        // Carried, or still on the floor well after the pointer stopped: the press missed it.
        QElapsedTimer held;
        held.start();
        waitUntil([&] {
            carried = rootFrame(desktop, cat);
            return carried == start.translated(by) || (held.elapsed() > 3000 && carried.bottom() + 1 == 480);
        }, 15000);
        wasCarried = carried == start.translated(by);
        if (!wasCarried) {
            ASSERT_EQ(carried.bottom() + 1, 480) << "neither carried nor on the floor: " << carried.x() << ","
                                                 << carried.y();
            xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        }
    }
    ASSERT_TRUE(wasCarried) << "carried to " << carried.x() << "," << carried.y() << " from " << start.x() << ","
                            << start.y();

    // While it was carried the drag's watchdog saw the button held. (After the release it may read
    // the button up from the server before the release event reaches the program, under load.)
    EXPECT_FALSE(mewtide.log().mid(logAtPress).contains("Drag ended without a mouse-up"))
        << "the held button was seen";

    // Let go, and the pointer goes its way.
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1"), QStringLiteral("mousemove"), QStringLiteral("5"),
             QStringLiteral("5")});
    QRect landed;
    EXPECT_TRUE(waitUntil([&] {
        landed = rootFrame(desktop, cat);
        // Where it was let go, or a little on when it walks off at once.
        return landed.bottom() + 1 == 480 && std::abs(landed.x() - (start.x() + by.x())) <= 80;
    }, 15000)) << "landed at " << landed.x() << "," << landed.y() << "\n" << mewtide.log().toStdString();

    ::kill(pid_t(process->processId()), SIGTERM);
    ASSERT_TRUE(process->waitForFinished(10000));
}

}  // namespace
