/*
 * Builds the diagnostics report and either saves it where the user chooses or attaches it to a
 * problem mail. Both paths run in three stages: the program's state is captured on the main
 * thread, the log is read and the report rendered and written on the queue, and the outcome is
 * posted back to the main thread for dialogs and follow-up. Work on the queue uses copies of the
 * settings, not members. The exporter may be gone by the time an outcome arrives, so each callback
 * checks its guarded pointer first.
 */
#include "Diagnostics/DiagnosticsExporter.h"

#include "Diagnostics/AboutInfo.h"
#include "Diagnostics/DiagnosticsLog.h"
#include "Diagnostics/DiagnosticsReport.h"
#include "Diagnostics/ProblemReport.h"
#include "Diagnostics/ReportsFolder.h"
#include "Platform/FileReveal.h"
#include "Platform/Log.h"
#include "Platform/MailComposer.h"
#include "Platform/SerialQueue.h"
#include "Theme/AppDialogs.h"
#include "Theme/StepsProgressWindow.h"
#include "Theme/ThemedDialogWindow.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>

namespace whiskerly {

namespace {

Date currentDate() { return Date::fromQDateTime(QDateTime::currentDateTimeUtc()); }

// A dialog with a single button that only acknowledges the message.
ThemedDialog failure(const QString& title, const QString& message) {
    ThemedDialog dialog;
    dialog.art = QStringLiteral("empty-state");
    dialog.title = title;
    dialog.message = message;
    dialog.actions.emplace_back(QStringLiteral("Got It"), ThemedDialog::Role::primary);
    return dialog;
}

// The part taken on the main thread, timed: the program's state copied, nothing read or rendered.
DiagnosticsExporter::Builder captureTimed(const std::function<DiagnosticsExporter::Builder()>& gather) {
    QElapsedTimer timer;
    timer.start();
    // Only this call touches live state; the builder it returns is run later on the queue, so it
    // must carry its own copies.
    DiagnosticsExporter::Builder build = gather();
    qCInfo(Log::diagnostics) << "State captured on the main thread in" << timer.nsecsElapsed() / 1000 << "us";
    return build;
}

}  // namespace

DiagnosticsExporter::DiagnosticsExporter(Configuration configuration, Services services, QObject* parent)
    : QObject(parent), configuration_(std::move(configuration)), services_(std::move(services)),
      queue_(std::make_unique<SerialQueue>(QStringLiteral("Whiskerly.diagnostics"))) {}

DiagnosticsExporter::~DiagnosticsExporter() = default;

// Runs on the queue for both kinds of report, so it takes all it needs as arguments.
DiagnosticsSnapshot::Log DiagnosticsExporter::readLog(const QString& logFile, Date now, const QTimeZone& zone) {
    QStringList raw;
    if (!logFile.isEmpty() && QFile::exists(logFile)) raw = Log::readLogFile(logFile);
    // Covers no log file configured, a missing file and one that yields no lines: the recent lines
    // kept in memory are used instead.
    if (raw.isEmpty()) raw = Log::recentLines();
    return DiagnosticsSnapshot::LogLines{DiagnosticsLog::format(raw, now, zone)};
}

QString DiagnosticsExporter::proposedFolder() {
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // The location may be named without existing on disk, so it is checked before being offered;
    // the home folder is the fallback.
    if (!desktop.isEmpty() && QDir(desktop).exists()) return desktop;
    return QDir::homePath();
}

DiagnosticsExporter::Services DiagnosticsExporter::systemServices(MailComposer* mail) {
    Services services;
    services.chooseSavePath = [](const QString& path) -> std::optional<QString> {
        const QString chosen = QFileDialog::getSaveFileName(nullptr, QStringLiteral("Save Diagnostics Report"), path,
                                                            QStringLiteral("Plain text (*.txt)"));
        // The file dialog returns an empty string when cancelled, which becomes no path here.
        if (chosen.isEmpty()) return std::nullopt;
        return chosen;
    };
    services.reveal = [](const QString& file) { FileReveal().reveal(file); };
    services.showDialog = [](ThemedDialog dialog) { ThemedDialogWindow::show(std::move(dialog)); };
    services.mail = mail;
    return services;
}

// Marks the end of an export or report, whether it succeeded, failed or was cancelled.
void DiagnosticsExporter::settle() {
    if (onSettled) onSettled();
}

void DiagnosticsExporter::exportWithSavePanel() {
    const QString proposed =
        QDir(proposedFolder()).filePath(ProblemReport::exportFileName(QDateTime::currentDateTime()));
    const std::optional<QString> path = services_.chooseSavePath ? services_.chooseSavePath(proposed) : std::nullopt;
    // A cancelled panel counts as a normal end: no dialog is shown, but listeners are still told.
    if (!path || !gather) {
        settle();
        return;
    }
    Builder build = captureTimed(gather);
    const QString logFile = configuration_.logFile;
    const QString target = *path;
    QPointer<DiagnosticsExporter> self(this);
    queue_->async([self, build, logFile, target] {
        const QTimeZone zone = QTimeZone::systemTimeZone();
        const QString text = DiagnosticsReport::render(build(readLog(logFile, currentDate(), zone)));
        QSaveFile file(target);
        // The data goes to a temporary file that replaces the target only on commit, so a failed
        // save leaves an existing file as it was. The chain stops at the first failure, and the
        // error text is taken while the file object still exists.
        const bool ok = file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.commit();
        const QString error = file.errorString();
        // Posted to the application object, not to the exporter, because the exporter may already
        // be destroyed; the check of self then happens on the main thread, where it is deleted.
        QMetaObject::invokeMethod(
            qApp,
            [self, ok, error, target] {
                if (!self) return;
                if (ok) {
                    qCInfo(Log::diagnostics) << "Diagnostics report saved";
                    if (self->services_.reveal) self->services_.reveal(target);
                } else {
                    qCWarning(Log::diagnostics) << "Diagnostics save failed:" << error;
                    if (self->services_.showDialog)
                        self->services_.showDialog(failure(QStringLiteral("Couldn't save the report"), error));
                }
                self->settle();
            },
            Qt::QueuedConnection);
    });
}

void DiagnosticsExporter::reportProblem(const QString& description) {
    if (!gather) return;
    Builder build = captureTimed(gather);
    const QString name = ProblemReport::reportFileName(QDateTime::currentDateTime());
    const QString words = description.trimmed();
    // A window left from an earlier report is closed first, so one progress window shows at a
    // time.
    if (progress_) progress_->close();
    progress_ = StepsProgressWindow::make(QStringLiteral("Preparing your report"),
                                          {QStringLiteral("Collecting diagnostics"),
                                           QStringLiteral("Opening your mail program")});
    progress_->show();
    // Callbacks hold the window weakly: once a newer report replaces it, an older report finds
    // nothing to advance or close.
    std::weak_ptr<StepsProgressWindow> progress = progress_;
    const Configuration config = configuration_;
    QPointer<DiagnosticsExporter> self(this);
    queue_->async([self, build, name, words, config, progress] {
        QElapsedTimer timer;
        timer.start();
        // One moment and one zone serve the whole report, so the log's formatting and the folder's
        // preparation agree on the time.
        const QTimeZone zone = QTimeZone::systemTimeZone();
        const Date now = currentDate();
        const QString text =
            ProblemReport::fileText(words, DiagnosticsReport::render(build(readLog(config.logFile, now, zone))));
        qCInfo(Log::diagnostics) << "Report collected in" << timer.elapsed() << "ms";
        std::expected<QString, ReportsFolder::ReportsFolderError> written;
        // Writing is tried only in a prepared folder; an error from either step ends up in the
        // same result and is handled once below.
        if (auto prepared = ReportsFolder::prepare(config.reportsFolder, now); !prepared)
            written = std::unexpected(prepared.error());
        else
            written = ReportsFolder::writeNew(config.reportsFolder, name, text.toUtf8());
        QMetaObject::invokeMethod(
            qApp,
            [self, written, words, config, progress] {
                if (!self) return;
                auto window = progress.lock();
                if (!written) {
                    const QString reason = ReportsFolder::toString(written.error());
                    qCWarning(Log::diagnostics) << "Report could not be written:" << reason;
                    if (window) window->close();
                    if (self->services_.showDialog)
                        self->services_.showDialog(failure(QStringLiteral("Couldn't prepare the report"), reason));
                    self->settle();
                    return;
                }
                // Collecting is done, so the window moves to its second step, opening the mail
                // program.
                if (window) window->advance();
                // The placeholder address reaches nobody: no mail to it.
                if (AboutInfo::isPlaceholder(config.supportEmail) || !self->services_.mail) {
                    if (window) window->close();
                    self->withoutMail(*written);
                    self->settle();
                    return;
                }
                const Mail mail{config.supportEmail, ProblemReport::mailSubject(config.version),
                                ProblemReport::mailBody(words), *written};
                const QString file = *written;
                // The outcome may come much later, so the exporter and the window are both looked
                // up again. The file path is copied for the fallback.
                self->services_.mail->compose(mail, [self, progress, file](MailOutcome outcome) {
                    if (!self) return;
                    auto window = progress.lock();
                    if (outcome == MailOutcome::handedOver) {
                        qCInfo(Log::diagnostics) << "Problem report opened in the mail program";
                        if (window) window->finish();
                    } else {
                        // Any outcome other than a handover falls back to showing the file, so the
                        // written report is not lost to the user.
                        if (window) window->close();
                        self->withoutMail(file);
                    }
                    self->settle();
                });
            },
            Qt::QueuedConnection);
    });
}

// Reveals the written report before the dialog about it is shown. Each service is optional and
// skipped when unset.
void DiagnosticsExporter::withoutMail(const QString& file) {
    if (services_.reveal) services_.reveal(file);
    ThemedDialog dialog = AppDialogs::reportWithoutMail(configuration_.supportEmail);
    // A placeholder address cannot receive mail, so the button that would write to it is taken
    // out. It is matched by its title, which must stay the same as in the dialog's definition.
    if (AboutInfo::isPlaceholder(configuration_.supportEmail))
        std::erase_if(dialog.actions, [](const ThemedDialog::Action& a) { return a.title == QStringLiteral("Send Email"); });
    if (services_.showDialog) services_.showDialog(std::move(dialog));
}

}  // namespace whiskerly
