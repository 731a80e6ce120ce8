#include "App/Application.h"

#include "App/AppDelegate.h"
#include "App/CommandLine.h"
#include "App/InstanceLock.h"
#include "App/MewtideApplication.h"
#include "App/SingleInstance.h"
#include "App/TerminationGate.h"
#include "Intents/IntentsService.h"
#include "Platform/AtomicFile.h"
#include "Platform/BuildConfiguration.h"
#include "Platform/DataFolder.h"
#include "Platform/Log.h"
#include "Platform/UserDefaults.h"

#include <QApplication>
#include <QDir>
#include <cstdio>
#include <malloc.h>

namespace whiskerly {

int runApplication(int argc, char* argv[]) {
    // Pictures (decoded art, window stores, share cards) are large blocks. From this size up each
    // gets a mapping of its own that goes back to the system when freed. glibc would otherwise
    // raise the size to the largest block freed so far and keep later ones in its heaps, where
    // a worker thread's share outlives every malloc_trim.
    mallopt(M_MMAP_THRESHOLD, 512 * 1024);
    QCoreApplication::setApplicationName(QStringLiteral("Mewtide"));
    QCoreApplication::setOrganizationName(QStringLiteral("Whiskerly"));
    QCoreApplication::setApplicationVersion(BuildConfiguration::version());
    // Help, the version and usage errors are answered without a display.
    if (const auto exitCode = CommandLine::answer(argc, argv)) return *exitCode;

    // The overlay cat places itself in global screen coordinates, which only X11 (or XWayland) allows.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    // What we repaint is small (a trimmed cat, a bubble): plain PutImage requests cost less than
    // shared-memory ones, each of which the server answers with a completion event that wakes
    // the program once more per frame.
    const bool plainPutImage = !qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM");
    if (plainPutImage) qputenv("QT_XCB_NO_MITSHM", "1");

    MewtideApplication app(argc, argv);
    // Read once as the display connection opened; programs we start (a browser) keep their own.
    if (plainPutImage) qunsetenv("QT_XCB_NO_MITSHM");
    QApplication::setDesktopFileName(QStringLiteral("mewtide"));
    // An accessory: closing a window never ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    // One Mewtide per user, taken before any file of ours is touched: a second copy would
    // overwrite the first one's settings and history.
    const auto instanceLock = InstanceLock::acquire(dataFolder());
    if (!instanceLock && instanceLock.error() == InstanceLockError::heldElsewhere) {
        std::fputs("Mewtide is already running for this user.\n", stderr);
        // The running one shows itself, as it would for a start that reached the bus; no file
        // of ours is touched.
        SingleInstance(QDBusConnection::sessionBus()).reopenRunning();
        return 0;
    }

    Log::install(Log::standardLogFilePath());
    qCInfo(Log::launch).noquote() << "Mewtide" << BuildConfiguration::version() << "starting on"
                        << QApplication::platformName();

    // Requests from scripts and other programs, in place before the name is ours so that the
    // first caller finds it; answered as not ready until the launch installs the bridge.
    IntentsService intents;
    intents.publishOn(QDBusConnection::sessionBus());

    // One per session too, before launch health: a start refused here changes no file of ours.
    SingleInstance singleInstance(QDBusConnection::sessionBus());
    if (singleInstance.claim() == SingleInstance::Claim::runningElsewhere) return 0;

    // Before any store opens: the temporary files of writes that a kill cut short were never
    // acknowledged, and nothing else removes them.
    if (!instanceLock)
        qCWarning(Log::launch).noquote() << "Running without the instance lock:" << toString(instanceLock.error());
    else
        for (const QString& folder : {FileUserDefaults::standardFolder(), dataFolder()})
            if (const int removed = AtomicFile::removeLeftovers(folder); removed > 0)
                qCInfo(Log::launch) << "Removed" << removed << "temporary files left by an interrupted write";

    // The composition root. Every quit (signals, the session's end, shutdown, the menus) passes
    // its should-terminate answer; a clean quit marks the launch healthy and stops the reminders.
    AppDelegate::Environment environment = AppDelegate::Environment::standard();
    environment.intents = &intents;
    AppDelegate delegate(std::move(environment));
    TerminationGate termination;
    termination.connectTo(delegate);
    termination.listenForSystemRequests();
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, &AppDelegate::applicationWillTerminate);
    singleInstance.onReopen = [&delegate] { delegate.applicationShouldHandleReopen(); };
    delegate.applicationDidFinishLaunching();

    const int code = QApplication::exec();
    qCInfo(Log::launch) << "stopped with exit code" << code;
    return code;
}

}  // namespace whiskerly
