#pragma once

#include "Diagnostics/DiagnosticsSnapshot.h"
#include "Theme/ThemedDialog.h"

#include <QObject>
#include <QString>
#include <QTimeZone>
#include <functional>
#include <memory>
#include <optional>

namespace whiskerly {

class MailComposer;
class SerialQueue;
class StepsProgressWindow;

// Takes the diagnostics report out of the application, always at the user's request: saved where
// the user chooses, or written with the user's words into the private reports folder and attached
// to a new mail to support. Reading the log, rendering and writing run on the queue
// "Whiskerly.diagnostics"; everything the user sees stays on the main thread.
class DiagnosticsExporter final : public QObject {
    Q_OBJECT
public:
    // Completes a snapshot captured on the main thread; may run on any thread.
    using Builder = std::function<DiagnosticsSnapshot(DiagnosticsSnapshot::Log)>;

    struct Services {
        // Asks where to save, proposing `path`; none when cancelled.
        std::function<std::optional<QString>(const QString& path)> chooseSavePath;
        std::function<void(const QString& file)> reveal;
        std::function<void(ThemedDialog)> showDialog;
        MailComposer* mail = nullptr;
    };

    struct Configuration {
        QString supportEmail;  // already through AboutInfo::supportEmail
        QString version;
        QString reportsFolder;
        QString logFile;
    };

    DiagnosticsExporter(Configuration configuration, Services services, QObject* parent = nullptr);
    ~DiagnosticsExporter() override;

    std::function<Builder()> gather;
    // Tests: called on the main thread when a request has run its course.
    std::function<void()> onSettled;

    void exportWithSavePanel();
    void reportProblem(const QString& description);

    // The log file read back (earlier runs too), else this run's ring; formatted for the report.
    static DiagnosticsSnapshot::Log readLog(const QString& logFile, Date now, const QTimeZone& zone);
    // The Desktop folder, else home, for the save dialog.
    static QString proposedFolder();
    // The system's file dialog, the file manager and the themed dialogs.
    static Services systemServices(MailComposer* mail);

    std::shared_ptr<StepsProgressWindow> progress() const { return progress_; }

private:
    void settle();
    void withoutMail(const QString& file);

    Configuration configuration_;
    Services services_;
    std::unique_ptr<SerialQueue> queue_;
    std::shared_ptr<StepsProgressWindow> progress_;
};

}  // namespace whiskerly
