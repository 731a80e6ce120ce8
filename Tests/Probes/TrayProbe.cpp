// The tray item and its panel over stand-in reminders, for the checks against a real tray:
// trayer (XEmbed) or a StatusNotifierWatcher on the session bus. Talks in lines on standard
// output: "icon X Y W H" when the icon's place changes, "activated X Y" with the pointer,
// "panel X Y W H" when the panel shows and "closed" when it hides. "quit" on standard input ends it.
#include "Desktop/FakeCatMenuModels.h"
#include "Platform/QtStatusItem.h"
#include "Reminders/CoordinatorHarness.h"
#include "StatusItem/StatusPopoverController.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

void say(const QString& line) {
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QString rectText(const QRect& r) {
    return QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    CoordinatorHarness reminders;
    reminders.start();
    FakeCatMenuDashboard dashboard;
    StatusPopoverController::Collaborators c;
    c.store = &reminders.store;
    c.coordinator = reminders.coordinator.get();
    c.dashboard = &dashboard;
    auto item = std::make_unique<QtStatusItem>();
    QtStatusItem* tray = item.get();
    StatusPopoverController controller(c, std::move(item));
    QObject::connect(tray, &StatusItem::activated, [](QPoint pointer) {
        say(QStringLiteral("activated %1 %2").arg(pointer.x()).arg(pointer.y()));
    });
    controller.setVisible(true);

    QRect icon;
    bool shown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (tray->geometry() != icon) {
            icon = tray->geometry();
            if (!icon.isEmpty()) say(QStringLiteral("icon ") + rectText(icon));
        }
        if (controller.isShown() != shown) {
            shown = controller.isShown();
            say(shown ? QStringLiteral("panel ") + rectText(controller.popover()->geometry()) : QStringLiteral("closed"));
        }
    });
    watch.start(20);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0 || QByteArray(buffer, int(n)).contains("quit")) app.quit();
    });
    say(QStringLiteral("ready"));
    return app.exec();
}
