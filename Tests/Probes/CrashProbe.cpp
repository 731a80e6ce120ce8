// A child for the crash and hang tests: installs the crash reporter, then crashes, stalls or
// idles as its first argument says. Its malloc ends the process with 77 when the fatal-signal
// handler calls it, so a handler that allocates can never pass.
#include "Platform/CrashReporter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QElapsedTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>

// Replaces the C allocator for the whole process and then brings about one kind of failure per
// run. main reads the mode and the report folder, installs the signal handler and then the
// watchdog, and either dies on the spot or sets timers and enters the event loop for the watchdog
// to observe. Too few arguments or an unknown mode end it with 2, a reporter that fails to install
// with 3.
extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* pointer, size_t size);

// Defined in the executable, so calls from shared libraries land here too; the __libc_ name
// reaches glibc's allocator without recursing. The check runs on every allocation and so must not
// allocate itself. _exit skips exit handlers and stdio flushing.
extern "C" void* malloc(size_t size) noexcept {
    if (whiskerly::isHandlingFatalSignal()) _exit(77);
    return __libc_malloc(size);
}
extern "C" void* calloc(size_t count, size_t size) noexcept {
    if (whiskerly::isHandlingFatalSignal()) _exit(77);
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* pointer, size_t size) noexcept {
    if (whiskerly::isHandlingFatalSignal()) _exit(77);
    return __libc_realloc(pointer, size);
}

namespace {

// The pointee is volatile, so the store through it counts as a side effect and isn't optimised
// away.
volatile int* nowhere = nullptr;

// At 512 bytes or more a frame, 2^30 calls would need over 512 GiB of stack. Volatile keeps the
// compiler from reasoning with the value.
volatile int depthLimit = 1 << 30;  // never reached: the stack runs out first

// Reading pad after the call keeps each frame alive, so the recursion can't become a loop that
// uses no stack.
int recurse(int depth) {
    volatile char pad[512];
    pad[0] = static_cast<char>(depth);
    if (depth >= depthLimit) return 0;
    return recurse(depth + 1) + pad[0];
}

// Context switches of the watchdog's thread: it should sleep through an idle loop.
long watchdogSwitches() {
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(tid + QStringLiteral("/comm")));
        // The kernel ends comm with a newline, hence the trim, and keeps at most 15 characters of
        // a thread name, which this one fills exactly.
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != "Whiskerly.hangs") continue;
        QFile status(tasks.filePath(tid + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly)) return -1;
        long total = 0;
        // Two lines match, the voluntary and the nonvoluntary count: 12 and 3 give 15.
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.contains("ctxt_switches")) total += line.split(':').value(1).trimmed().toLong();
        return total;
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    QCoreApplication app(argc, argv);
    const QByteArray mode = argv[1];
    const QString folder = QString::fromLocal8Bit(argv[2]);
    auto reporter = whiskerly::makeSystemCrashReporter();
    if (!reporter->installSignalHandler(folder, QStringLiteral("9.9")) ||
        !reporter->startWatchdog(folder, QStringLiteral("9.9")))
        return 3;

    if (mode == "segv") *nowhere = 1;
    if (mode == "overflow") return recurse(0);
    if (mode == "abort") std::abort();
    if (mode == "hang") {
        // Blocks the main thread from about 100 to 2600 ms, which leaves the loop responsive for
        // some 1.9 s before it quits.
        QTimer::singleShot(100, [] { std::this_thread::sleep_for(std::chrono::milliseconds(2500)); });
        QTimer::singleShot(4500, &app, &QCoreApplication::quit);
    } else if (mode == "chain") {
        QElapsedTimer running;
        running.start();
        std::function<void()> step;
        step = [&] {
            if (running.elapsed() < 5000) QTimer::singleShot(0, step);
        };
        QTimer::singleShot(0, step);
        QTimer::singleShot(6500, &app, &QCoreApplication::quit);
    } else if (mode == "idle") {
        QTimer::singleShot(200, [&] {
            const long before = watchdogSwitches();
            // before is copied because the outer callback has returned by the time this one runs.
            QTimer::singleShot(3000, [&app, before] {
                std::printf("wakes %ld\n", watchdogSwitches() - before);
                std::fflush(stdout);
                app.quit();
            });
        });
    } else {
        return 2;
    }
    return app.exec();
}
