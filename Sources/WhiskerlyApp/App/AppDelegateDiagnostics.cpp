#include "App/AppDelegate.h"

#include "Diagnostics/AboutInfo.h"
#include "Diagnostics/CrashCollector.h"
#include "Diagnostics/DiagnosticsExporter.h"
#include "Diagnostics/ReportsFolder.h"
#include "Platform/BuildConfiguration.h"
#include "Platform/CrashReporter.h"
#include "Platform/DataFolder.h"
#include "Platform/Log.h"
#include "Platform/MailComposer.h"
#include "Platform/MotionPreference.h"
#include "Reminders/ReminderCoordinator.h"
#include "Settings/SettingsStore.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QPointer>
#include <QSysInfo>

namespace whiskerly {

void AppDelegate::startCrashCollector() {
    if (crashCollector_) return;
    crashCollector_ = std::make_unique<CrashCollector>(QDir(dataFolder()).filePath(QStringLiteral("Diagnostics")),
                                                       appVersionForDiagnostics(), makeSystemCrashReporter(),
                                                       CrashCollector::userMasks());
    crashCollector_->start();
}

QString AppDelegate::appVersionForDiagnostics() {
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("unknown") : version;
}

DiagnosticsExporter* AppDelegate::diagnosticsExporter() {
    if (!diagnosticsExporter_) {
        mailComposer_ = std::make_unique<XdgEmailComposer>();
        DiagnosticsExporter::Configuration configuration;
        configuration.supportEmail = AboutInfo::supportEmail(BuildConfiguration::value(QStringLiteral("WKSupportEmail")));
        configuration.version = appVersionForDiagnostics();
        configuration.reportsFolder = ReportsFolder::standardPath();
        configuration.logFile = Log::standardLogFilePath();
        diagnosticsExporter_ = std::make_unique<DiagnosticsExporter>(
            configuration, DiagnosticsExporter::systemServices(mailComposer_.get()));
        QPointer<AppDelegate> self(this);
        diagnosticsExporter_->gather = [self]() -> DiagnosticsExporter::Builder {
            if (!self) return [](DiagnosticsSnapshot::Log log) {
                DiagnosticsSnapshot s;
                s.log = std::move(log);
                return s;
            };
            return self->diagnosticsSnapshot();
        };
    }
    return diagnosticsExporter_.get();
}

DiagnosticsExporter::Builder AppDelegate::diagnosticsSnapshot() {
    DiagnosticsSnapshot captured;
    captured.appVersion = appVersionForDiagnostics();
    // An installed copy runs from below the install prefix; a build-tree run is "unbundled".
    const QString prefix = QFileInfo(QStringLiteral(WHISKERLY_INSTALLED_DATA)).path() + QLatin1Char('/');
    if (QCoreApplication::applicationFilePath().startsWith(prefix)) captured.bundleID = QStringLiteral("org.mewtide.Mewtide");
    captured.systemVersion = QSysInfo::prettyProductName() + QStringLiteral(", kernel ") + QSysInfo::kernelVersion();
    captured.safeMode = launchStatus_.safeMode;
    captured.failedStarts = int(launchStatus_.failedStarts);
    if (settingsStore_) captured.preferences = settingsStore_->preferences();

    const QList<QScreen*> screens = QGuiApplication::screens();
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const QRect g = screens[i]->geometry();
        captured.displays.push_back({QStringLiteral("screen-%1").arg(i), screens[i]->name(),
                                     QStringLiteral("(%1, %2, %3, %4)").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()),
                                     screens[i]->devicePixelRatio(), i == 0,
                                     captured.preferences.preferredDisplayID == QStringLiteral("screen-%1").arg(i)});
    }
    const bool desktopReduced = motionPreference_ && motionPreference_->reduceMotion();
    const bool appReduced = captured.preferences.reduceMotion;
    const auto onOff = [](bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); };
    captured.capabilities.push_back(
        {QStringLiteral("Reduce Motion"), QStringLiteral("desktop ") + onOff(desktopReduced) + QStringLiteral(", app ") +
                                              onOff(appReduced) + QStringLiteral(", effective ") +
                                              (desktopReduced || appReduced ? QStringLiteral("reduced") : QStringLiteral("full"))});
    captured.capabilities.push_back({QStringLiteral("Launch self-check"),
                                     launchSelfCheckSummary ? launchSelfCheckSummary() : QStringLiteral("not run")});
    captured.catState = QStringLiteral("unknown");
    std::optional<SchedulerSnapshot> scheduler;
    if (reminderCoordinator_) {
        scheduler = reminderCoordinator_->snapshot();
        captured.history = reminderCoordinator_->history().recent(10000);
    }
    const QString crashFolder = crashCollector_ ? crashCollector_->folder() : QString();
    const CrashPayloads::Masks masks = CrashCollector::userMasks();
    return [captured, scheduler, crashFolder, masks](DiagnosticsSnapshot::Log log) {
        DiagnosticsSnapshot s = captured;
        s.generatedAt = Date::fromQDateTime(QDateTime::currentDateTimeUtc());
        s.timeZone = QTimeZone::systemTimeZone();
        if (scheduler) {
            s.next = scheduler->next;
            s.pausedUntil = scheduler->pausedUntil;
        }
        if (!crashFolder.isEmpty()) s.sections.insert(s.sections.begin(), CrashPayloads::reportSection(crashFolder, masks));
        s.log = std::move(log);
        return s;
    };
}

void AppDelegate::connectDiagnosticsHooks() {
    if (!appSettings_) return;
    QPointer<AppDelegate> self(this);
    appSettings_->onExportDiagnostics = [self] {
        if (self) self->diagnosticsExporter()->exportWithSavePanel();
    };
    appSettings_->onReportProblem = [self](const QString& words) {
        if (self) self->diagnosticsExporter()->reportProblem(words);
    };
}

}  // namespace whiskerly
