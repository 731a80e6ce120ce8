/*
 * Joins the fatal-signal handler and the hang watchdog behind the CrashReporter interface; the
 * handler is reached through static calls, while the watchdog is an object that this one owns and
 * that ends with it.
 */
#include "Platform/CrashReporter.h"

#include "Platform/FatalSignalHandler.h"
#include "Platform/HangWatchdog.h"

namespace whiskerly {

namespace {

class SystemCrashReporter final : public CrashReporter {
public:
    bool installSignalHandler(const QString& folder, const QString& appVersion) override {
        return FatalSignalHandler::install(folder, appVersion);
    }
    bool startWatchdog(const QString& folder, const QString& appVersion) override {
        // A second call keeps the running watchdog and ignores its arguments.
        if (watchdog_) return true;
        watchdog_ = std::make_unique<HangWatchdog>(folder, appVersion);
        // Measuring runs (bench/share.sh) ask for the loop's long turns in the log.
        bool given = false;
        const double busyMs = qEnvironmentVariable("WHISKERLY_STALL_REPORT_MS").toDouble(&given);
        // Unset, non-numeric or non-positive text leaves the watchdog's own value.
        if (given && busyMs > 0) watchdog_->busyReportMs = busyMs;
        if (!watchdog_->start()) {
            // Dropped so that a later call can try again.
            watchdog_.reset();
            return false;
        }
        return true;
    }

private:
    std::unique_ptr<HangWatchdog> watchdog_;
};

}  // namespace

std::unique_ptr<CrashReporter> makeSystemCrashReporter() { return std::make_unique<SystemCrashReporter>(); }

bool isHandlingFatalSignal() { return FatalSignalHandler::isHandling(); }

}  // namespace whiskerly
