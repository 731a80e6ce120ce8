// Shows all of the application's art, light and dark. Reads lines on standard input: "open"
// opens the gallery window (when it is closed), "close" closes and deletes it, "quit" quits.
// With --closed it starts without the window; --screen FILE saves the screen after two seconds
// and quits. --others shows a themed dialog, the launch splash and a steps window beside it.
#include "ArtGalleryPane.h"

#include "App/LaunchSplash.h"
#include "Theme/ArtLibrary.h"
#include "Theme/StepsProgressWindow.h"
#include "Theme/ThemeAppearance.h"
#include "Theme/ThemeEnvironment.h"
#include "Theme/ThemedDialog.h"
#include "Theme/ThemedDialogView.h"
#include "Theme/ThemedDialogWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QHBoxLayout>
#include <QPointer>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

using namespace whiskerly;

namespace {

// Builds and shows the window with the light pane on the left and the dark one on the right. The
// window deletes itself when closed, so callers must not delete it and should hold the result in a
// pointer that notices its deletion.
QWidget* openGallery() {
    auto* window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(QStringLiteral("gallery.art"));
    window->setWindowTitle(QStringLiteral("Mewtide art"));
    auto* panes = new QHBoxLayout(window);
    panes->setContentsMargins(0, 0, 0, 0);
    panes->setSpacing(0);
    // The panes are created without a parent; adding them to the window's layout makes the window
    // their owner.
    panes->addWidget(new gallery::ArtGalleryPane(false));
    panes->addWidget(new gallery::ArtGalleryPane(true));
    window->resize(1900, 1060);
    window->move(0, 0);
    window->show();
    return window;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("artgallery"));
    QApplication::setWindowIcon(ArtLibrary::windowIcon());
    // Closing the window is one of its commands; it quits on "quit" only.
    QApplication::setQuitOnLastWindowClosed(false);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("closed"), QStringLiteral("Start without the window.")});
    parser.addOption({QStringLiteral("screen"), QStringLiteral("Save the screen to <file> after 2 s and quit."), QStringLiteral("file")});
    parser.addOption({QStringLiteral("others"), QStringLiteral("Also show a dialog, the splash and a steps window.")});
    parser.addOption({QStringLiteral("dark"), QStringLiteral("Show the other windows dark.")});
    parser.process(app);

    ThemeAppearance appearance(nullptr, nullptr);
    // The application starts light whatever the options say; --dark takes effect only inside the
    // --others branch, and each gallery pane sets its own appearance.
    appearance.apply(AppAppearance::light);

    // Turns null when the window is deleted, which is how the commands below tell open from
    // closed. Closing defers the deletion to the event loop, so the pointer clears after close()
    // has returned.
    QPointer<QWidget> window;
    if (!parser.isSet(QStringLiteral("closed"))) window = openGallery();

    // Splash and steps live in main's scope, outside the branch, so their windows last until the
    // event loop ends.
    LaunchSplash splash;
    std::shared_ptr<StepsProgressWindow> steps;
    if (parser.isSet(QStringLiteral("others"))) {
        if (parser.isSet(QStringLiteral("dark")))
            ThemeEnvironment::setForApplication(ThemeEnvironment::appearance, ThemeEnvironment::dark);
        ThemedDialog dialog;
        dialog.title = QStringLiteral("Nothing here yet");
        dialog.message = QStringLiteral("Your breaks will show up here once you take one.");
        dialog.art = QStringLiteral("empty-state");
        dialog.actions = {{QStringLiteral("OK"), ThemedDialog::Role::primary, [] {}}};
        // The three windows share y = 140 and start at x = 80, 620 and 1060, side by side.
        ThemedDialogWindow::show(std::move(dialog))->move(80, 140);
        splash.show();
        splash.window()->move(620, 140);
        steps = StepsProgressWindow::make(QStringLiteral("Preparing your report"),
                                          {QStringLiteral("Collecting the logs"), QStringLiteral("Writing the report"),
                                           QStringLiteral("Opening Mail")});
        steps->show();
        steps->advance();
        steps->view()->window()->move(1060, 140);
    }

    // Commands arrive through the event loop on the main thread, so the handler may touch windows
    // directly.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // Zero is the end of input and a negative value an error. A closed input stays readable,
        // so the notifier would fire without pause if it were left on. The program itself keeps
        // running, and a pending screenshot is still taken.
        if (got <= 0) {
            input.setEnabled(false);
            return;
        }
        // A read may end in the middle of a line, so the rest waits here: "op" followed by "en\n"
        // becomes one "open".
        pending.append(buffer, got);
        // One read may also hold several lines; each is taken out before it is acted on, and a
        // tail without a newline stays.
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QByteArray line = pending.left(end).trimmed();
            pending.remove(0, end + 1);
            if (line == "open" && !window) window = openGallery();
            else if (line == "close" && window) window->close();
            else if (line == "quit") QCoreApplication::quit();
            // Each line is echoed after it was handled, even when it matched no command, so a
            // driving script can wait for the echo. The flush is needed because output to a pipe
            // is buffered in blocks.
            std::printf("%s\n", line.constData());
            std::fflush(stdout);
        }
    });

    const QString screenFile = parser.value(QStringLiteral("screen"));
    if (!screenFile.isEmpty()) {
        // Capturing by reference works because screenFile lives in main until exec returns.
        QTimer::singleShot(2000, &app, [&] {
            // Window 0 means the whole screen, so the other windows are in the picture too. A
            // failed save makes the exit code 1.
            const bool ok = QGuiApplication::primaryScreen()->grabWindow(0).save(screenFile);
            QCoreApplication::exit(ok ? 0 : 1);
        });
    }
    return app.exec();
}
