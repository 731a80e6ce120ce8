#include "App/Application.h"

#include "App/AppDelegate.h"
#include "App/CommandLine.h"
#include "App/UnixSignalWatcher.h"
#include "Platform/BuildConfiguration.h"
#include "Platform/Log.h"

#include <QApplication>
#include <QDir>

namespace whiskerly {

int runApplication(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("Mewtide"));
    QCoreApplication::setOrganizationName(QStringLiteral("Whiskerly"));
    QCoreApplication::setApplicationVersion(BuildConfiguration::version());
    // Help, the version and usage errors are answered without a display.
    if (const auto exitCode = CommandLine::answer(argc, argv)) return *exitCode;

    // The overlay cat places itself in global screen coordinates, which only X11 (or XWayland) allows.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");

    QApplication app(argc, argv);
    QApplication::setDesktopFileName(QStringLiteral("mewtide"));
    // An accessory: closing a window never ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    Log::install(Log::standardLogFilePath());
    qCInfo(Log::launch).noquote() << "Mewtide" << BuildConfiguration::version() << "starting on"
                        << QApplication::platformName();

    UnixSignalWatcher unixSignals({SIGINT, SIGTERM});
    QObject::connect(&unixSignals, &UnixSignalWatcher::received, &app, [](int signal) {
        qCInfo(Log::launch) << "quitting on signal" << signal;
        QApplication::quit();
    });

    // The composition root; a clean quit marks the launch healthy and stops the reminders.
    AppDelegate delegate(AppDelegate::Environment::standard());
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, &AppDelegate::applicationWillTerminate);
    delegate.applicationDidFinishLaunching();

    const int code = QApplication::exec();
    qCInfo(Log::launch) << "stopped with exit code" << code;
    return code;
}

}  // namespace whiskerly
