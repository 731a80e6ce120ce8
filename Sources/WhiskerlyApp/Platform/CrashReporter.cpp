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
        if (watchdog_) return true;
        watchdog_ = std::make_unique<HangWatchdog>(folder, appVersion);
        if (!watchdog_->start()) {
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
