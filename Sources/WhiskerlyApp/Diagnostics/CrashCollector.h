#pragma once

#include "Diagnostics/CrashPayloads.h"
#include "Diagnostics/DiagnosticsSnapshot.h"

#include <QString>
#include <memory>

namespace whiskerly {

class CrashReporter;

// Keeps the crash and hang records of this and earlier runs in `folder` (the data folder's
// "Diagnostics") and turns them into the report's "Crashes and hangs" section.
class CrashCollector {
public:
    CrashCollector(QString folder, QString appVersion, std::unique_ptr<CrashReporter> reporter,
                   CrashPayloads::Masks masks);
    ~CrashCollector();

    // Once at launch, on the main thread: the folder (0700), the handler and the watchdog, and the
    // half-written files a crash left behind removed. False when the folder cannot be made.
    bool start();
    // Any thread; reads the folder as it is.
    DiagnosticsSnapshot::Section reportSection() const;
    const QString& folder() const { return folder_; }

    // The home folder and the login of the running user.
    static CrashPayloads::Masks userMasks();

private:
    QString folder_;
    QString version_;
    std::unique_ptr<CrashReporter> reporter_;
    CrashPayloads::Masks masks_;
};

}  // namespace whiskerly
