// The tray item in a real tray: trayer's XEmbed slot, and a StatusNotifierItem host's watcher
// on a private bus. Each runs the tray probe, a program of its own, because Qt picks its tray
// backend once per process.
#include "AppTestSupport.h"
#include "Platform/PrivateBus.h"
#include "Platform/ProbeProcess.h"
#include "Platform/X11Desktop.h"
#include "StatusItem/FakeStatusNotifierWatcher.h"

#include <QDBusArgument>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusVariant>
#include <QRect>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace whiskerly::testing;

namespace {

// Reads a probe line of a word and four numbers: "icon 616 0 24 24" gives a 24 × 24 rectangle at
// (616, 0). A shorter line, or the empty one from a wait that timed out, gives a null rectangle,
// which callers catch with isEmpty().
QRect rectFrom(const QString& line) {
    const QStringList p = line.split(u' ');
    if (p.size() < 5) return {};
    return {p[1].toInt(), p[2].toInt(), p[3].toInt(), p[4].toInt()};
}

// The result is dropped: if the pointer did not move or click, the probe line awaited next does
// not come and the test fails there.
void xdotool(const X11Desktop& desktop, const QStringList& arguments) {
    (void)desktop.run(QStringLiteral("xdotool"), arguments);
}

TEST(StatusItemTray, TheIconDocksInTrayerAndAClickOpensThePanelBesideItAndAnotherClosesItOnce) {
    const QStringList missing = X11Desktop::missingPrograms({true, false}, {QStringLiteral("trayer"), QStringLiteral("xdotool")});
    // A machine without these programs skips the test instead of failing it.
    if (!missing.isEmpty()) GTEST_SKIP() << "not installed: " << missing.join(u' ').toStdString();
    X11Desktop desktop;
    if (const QString failed = desktop.start({true, false}); !failed.isEmpty()) GTEST_SKIP() << failed.toStdString();
    // Declared after the desktop, so it is destroyed first and does not outlive the display it
    // draws on.
    QProcess trayer;
    trayer.setProcessEnvironment(desktop.environment());
    trayer.setStandardOutputFile(QProcess::nullDevice());
    trayer.setStandardErrorFile(QProcess::nullDevice());
    trayer.start(QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                                            QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"),
                                            QStringLiteral("--height"), QStringLiteral("24"), QStringLiteral("--SetDockType"),
                                            QStringLiteral("true")});
    ASSERT_TRUE(trayer.waitForStarted(3000));
    // waitForStarted only says that the process was launched; this gives it time to set up its
    // tray before the probe looks for one.
    spin(500);
    {
        // The inner block ends the probe before trayer is stopped for good, so the final shutdown
        // does not look like another loss of the tray.
        ProbeProcess probe(desktop, QStringLiteral(WHISKERLY_TRAY_PROBE), {}, ProbeProcess::Ending::quitCommand);
        const QRect icon = rectFrom(probe.await(QStringLiteral("icon "), 8000));
        ASSERT_FALSE(icon.isEmpty()) << "the icon docked";
        EXPECT_LE(icon.top(), 24) << "in trayer at the top edge";
        // The screen is 640 × 480; trayer was told to align right, so the icon is in the right
        // half.
        EXPECT_GT(icon.left(), 640 / 2) << "at the right";

        xdotool(desktop, {QStringLiteral("mousemove"), QString::number(icon.center().x()), QString::number(icon.center().y()),
                          QStringLiteral("click"), QStringLiteral("1")});
        const QRect panel = rectFrom(probe.await(QStringLiteral("panel "), 5000));
        ASSERT_FALSE(panel.isEmpty()) << "a click opened the panel";
        EXPECT_EQ(panel.width(), 340);
        // Below an icon in the screen's top half, as far as the 480-pixel screen allows.
        EXPECT_EQ(panel.top(), std::max(0, std::min(icon.bottom() + 1, 480 - panel.height())));
        EXPECT_GE(panel.left(), 0);
        EXPECT_LE(panel.right(), 639) << "inside the screen";

        // The pointer has not moved since the first click, so this one lands on the icon again.
        xdotool(desktop, {QStringLiteral("click"), QStringLiteral("1")});
        EXPECT_FALSE(probe.await(QStringLiteral("closed"), 3000).isEmpty()) << "a click on the icon closes it";
        // Listens a while longer, since a click that both closed and reopened the panel would show
        // only as a later "panel " line.
        const QStringList after = probe.takeLines(800);
        EXPECT_FALSE(after.filter(QStringLiteral("panel ")).size() > 0) << "and does not open it again";

        // The tray goes and comes back at the bottom: the icon docks there again.
        trayer.terminate();
        trayer.waitForFinished(3000);
        spin(500);
        (void)probe.takeLines(0);
        // The probe is still the same process, so this tests docking again and not a fresh start.
        trayer.start(QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("bottom"), QStringLiteral("--align"),
                                                QStringLiteral("left"), QStringLiteral("--widthtype"), QStringLiteral("request"),
                                                QStringLiteral("--height"), QStringLiteral("24"), QStringLiteral("--SetDockType"),
                                                QStringLiteral("true")});
        ASSERT_TRUE(trayer.waitForStarted(3000));
        QRect again;
        // The icon may report several places while the new tray settles, so each new line replaces
        // the last until one is in the bottom-left corner. The short inner wait lets the condition
        // be tried repeatedly within the 8 seconds.
        waitUntil([&] {
            const QString line = probe.await(QStringLiteral("icon "), 200);
            if (!line.isEmpty()) again = rectFrom(line);
            return again.top() >= 480 - 24 && again.left() < 640 / 2;
        }, 8000);
        EXPECT_GE(again.top(), 480 - 24) << "docked in the new tray at the bottom left";
        EXPECT_LT(again.left(), 640 / 2);
    }
    trayer.terminate();
    trayer.waitForFinished(3000);
}

TEST(StatusItemTray, AStatusNotifierHostGetsTheItemItsPixmapsAndTooltipAndActivateOpensThePanelAtThePointer) {
    const QStringList missing = X11Desktop::missingPrograms({false, false}, {QStringLiteral("xdotool"), QStringLiteral("dbus-daemon")});
    if (!missing.isEmpty()) GTEST_SKIP() << "not installed: " << missing.join(u' ').toStdString();
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning()) << bus.log().toStdString();
    QDBusConnection connection = bus.connect();
    FakeStatusNotifierWatcher watcher(connection);
    // Published before the probe starts, so that the probe finds a watcher when it chooses its
    // tray backend.
    ASSERT_TRUE(watcher.publish());
    X11Desktop desktop;
    if (const QString failed = desktop.start({false, false}); !failed.isEmpty()) GTEST_SKIP() << failed.toStdString();

    QProcessEnvironment env = desktop.environment();
    // Points the probe's session bus at the private one, away from the desktop session of whoever
    // runs the test.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    // The probe on the private bus: the desktop's environment with the bus address added.
    QProcess process;
    process.setProcessEnvironment(env);
    process.setStandardErrorFile(QProcess::nullDevice());
    QStringList lines;
    QObject::connect(&process, &QProcess::readyReadStandardOutput, [&] {
        while (process.canReadLine()) lines << QString::fromUtf8(process.readLine()).trimmed();
    });
    process.start(QStringLiteral(WHISKERLY_TRAY_PROBE));
    ASSERT_TRUE(process.waitForStarted(3000));
    // Returns the newest line with the prefix, or an empty string after the timeout. It then
    // forgets all lines, matching or not, so a later call cannot be answered by an old one.
    auto awaitLine = [&](const QString& prefix, int ms) {
        QString found;
        waitUntil([&] {
            for (const QString& l : lines)
                if (l.startsWith(prefix)) found = l;
            return !found.isEmpty();
        }, ms);
        lines.clear();
        return found;
    };

    ASSERT_TRUE(waitUntil([&] { return !watcher.senders.isEmpty(); }, 8000)) << "the item registered with the watcher";
    // An item may register with a bus name or with just an object path. A path starts with a slash
    // and does not say whom to call, so the sender's bus name is used then.
    const QString service = watcher.items().first().startsWith(u'/') ? watcher.senders.first() : watcher.items().first();
    // Asks the item for one property over the bus. A failed call yields an invalid QVariant,
    // because value(0) falls back to an empty one.
    auto get = [&](const QString& property) {
        QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/StatusNotifierItem"),
                                                           QStringLiteral("org.freedesktop.DBus.Properties"),
                                                           QStringLiteral("Get"));
        call << QStringLiteral("org.kde.StatusNotifierItem") << property;
        const QDBusMessage reply = connection.call(call, QDBus::Block, 3000);
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    };

    // The pixmaps: ARGB32 images of the offered sizes, with something drawn in them.
    const QDBusArgument pixmaps = get(QStringLiteral("IconPixmap")).value<QDBusArgument>();
    std::vector<std::pair<int, int>> sizes;
    bool drawn = false;
    pixmaps.beginArray();
    while (!pixmaps.atEnd()) {
        int width = 0, height = 0;
        QByteArray data;
        pixmaps.beginStructure();
        pixmaps >> width >> height >> data;
        pixmaps.endStructure();
        sizes.emplace_back(width, height);
        // Four bytes a pixel, without row padding: 22 × 22 makes 1936.
        EXPECT_EQ(data.size(), width * height * 4);
        // A fully transparent picture would be all zero bytes; one other byte in one of the
        // pixmaps is enough.
        drawn = drawn || data.count('\0') < data.size();
    }
    pixmaps.endArray();
    EXPECT_FALSE(sizes.empty());
    EXPECT_TRUE(std::find(sizes.begin(), sizes.end(), std::make_pair(22, 22)) != sizes.end());
    EXPECT_TRUE(drawn);

    // A structure of icon name, pictures, title and text, in that order.
    const QDBusArgument tooltip = get(QStringLiteral("ToolTip")).value<QDBusArgument>();
    QString iconName, title, text;
    tooltip.beginStructure();
    tooltip >> iconName;
    tooltip.beginArray();
    // The pictures are not checked, but they have to be read past to reach the two strings after
    // them.
    while (!tooltip.atEnd()) {
        int w = 0, h = 0;
        QByteArray data;
        tooltip.beginStructure();
        tooltip >> w >> h >> data;
        tooltip.endStructure();
    }
    tooltip.endArray();
    tooltip >> title >> text;
    tooltip.endStructure();
    // Joined, so that it does not matter which of the two fields carries the text.
    EXPECT_EQ(title + text, QStringLiteral("Mewtide"));

    // Qt drops the host's x and y: the panel goes to the pointer.
    xdotool(desktop, {QStringLiteral("mousemove"), QStringLiteral("200"), QStringLiteral("100")});
    spin(200);
    QDBusMessage activate = QDBusMessage::createMethodCall(service, QStringLiteral("/StatusNotifierItem"),
                                                           QStringLiteral("org.kde.StatusNotifierItem"),
                                                           QStringLiteral("Activate"));
    // Far from the pointer at (200, 100), so a panel placed by these numbers would fail the checks
    // below.
    activate << 600 << 470;
    // Does not wait for a reply; the probe's "panel " line tells whether the call worked.
    connection.call(activate, QDBus::NoBlock);
    const QRect panel = rectFrom(awaitLine(QStringLiteral("panel "), 5000));
    ASSERT_FALSE(panel.isEmpty()) << "Activate opened the panel";
    EXPECT_NEAR(panel.center().x(), 200, 2) << "centred on the pointer";
    // 101 is the row just below the pointer, moved up if the panel would pass the bottom of the
    // screen.
    EXPECT_EQ(panel.top(), std::max(0, std::min(101, 480 - panel.height()))) << "below a pointer in the top half";

    // Asks the probe to end by itself and kills it only if it has not done so within 3 seconds.
    process.write("quit\n");
    if (!process.waitForFinished(3000)) process.kill();
}

}  // namespace
