/*
 * Prepares the folder for crash records, starts the reporter that fills it and reads it back as a
 * report section. The folder has to exist before the handler and watchdog are given it, which
 * fixes the order in start.
 */
#include "Diagnostics/CrashCollector.h"

#include "Platform/AtomicFile.h"
#include "Platform/CrashReporter.h"
#include "Platform/Log.h"

#include <QDir>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace whiskerly {

CrashCollector::CrashCollector(QString folder, QString appVersion, std::unique_ptr<CrashReporter> reporter,
                               CrashPayloads::Masks masks)
    : folder_(std::move(folder)), version_(std::move(appVersion)), reporter_(std::move(reporter)),
      masks_(std::move(masks)) {}

CrashCollector::~CrashCollector() = default;

bool CrashCollector::start() {
    if (!QDir().mkpath(folder_)) {
        qCWarning(Log::diagnostics) << "Could not save crash/hang reports: the folder cannot be made";
        return false;
    }
    ::chmod(QFile::encodeName(folder_).constData(), 0700);
    AtomicFile::removeLeftovers(folder_);
    if (reporter_) {
        // A reporter that fails to start is only logged: start still returns true, and records of
        // earlier runs stay readable.
        if (!reporter_->installSignalHandler(folder_, version_))
            qCWarning(Log::diagnostics) << "Crash handler not installed";
        if (!reporter_->startWatchdog(folder_, version_)) qCWarning(Log::diagnostics) << "Hang watchdog not started";
    }
    return true;
}

DiagnosticsSnapshot::Section CrashCollector::reportSection() const {
    return CrashPayloads::reportSection(folder_, masks_);
}

CrashPayloads::Masks CrashCollector::userMasks() {
    CrashPayloads::Masks masks{QDir::homePath(), {}};
    // The entry may be missing, which leaves the user mask empty. The name is copied at once
    // because getpwuid reuses its storage.
    if (const passwd* pw = getpwuid(getuid())) masks.user = QString::fromLocal8Bit(pw->pw_name);
    return masks;
}

}  // namespace whiskerly
