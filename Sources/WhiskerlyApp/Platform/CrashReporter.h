#pragma once

#include <QString>
#include <memory>

namespace whiskerly {

// Leaves a payload file in `folder` when the program dies of a fatal signal, and one when the
// main thread stops answering for 2 s or more; the diagnostics report reads them back.
class CrashReporter {
public:
    virtual ~CrashReporter() = default;
    // Prepares everything the handler needs, then installs it for SIGSEGV, SIGBUS, SIGILL, SIGFPE
    // and SIGABRT. False when the folder or the alternate stack cannot be prepared.
    virtual bool installSignalHandler(const QString& folder, const QString& appVersion) = 0;
    // Starts watching the calling thread's event loop (call on the main thread).
    virtual bool startWatchdog(const QString& folder, const QString& appVersion) = 0;
};

// The POSIX handler and the timerfd watchdog.
std::unique_ptr<CrashReporter> makeSystemCrashReporter();

// True from the first instruction of the fatal-signal handler: tests use it to catch calls that
// are not async-signal-safe.
bool isHandlingFatalSignal();

}  // namespace whiskerly
