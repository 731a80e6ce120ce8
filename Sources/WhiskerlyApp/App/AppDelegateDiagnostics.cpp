/*
 * Gathers facts about the running program for crash reports, the computer check and the
 * diagnostics export. The exporter and the probe are built on first request and then reused,
 * reading the delegate's members through guarded closures. A report is made in two stages:
 * diagnosticsSnapshot copies the program's state at once and returns a builder, which later adds
 * the log, the time and the crash section. The snapshot itself asks the probe for its facts, so an
 * export can be what first creates the probe. The settings hooks at the end let the user start an
 * export or a problem report.
 */
#include "App/AppDelegate.h"

#include "App/LaunchSelfCheck.h"

#include "Diagnostics/AboutInfo.h"
#include "Diagnostics/CrashCollector.h"
#include "Diagnostics/DiagnosticsExporter.h"
#include "Diagnostics/ReportsFolder.h"
#include "Diagnostics/SystemCheckProbe.h"
#include "Platform/BuildConfiguration.h"
#include "Platform/CrashReporter.h"
#include "Platform/DataFolder.h"
#include "Platform/Log.h"
#include "Platform/MailComposer.h"
#include "Platform/MotionPreference.h"
#include "Platform/AccessibilityProbe.h"
#include "Platform/SystemSettings.h"
#include "Platform/X11OverlayWindowing.h"
#include "App/DesktopLayers.h"
#include "CatPacks/CatAccessibility.h"
#include "Desktop/CatController.h"
#include "Desktop/DisplayManager.h"
#include "Desktop/OverlayPanelController.h"
#include "Platform/ResourceBundle.h"
#include "Platform/ScreenGeometry.h"
#include "App/LoginItemController.h"
#include "Focus/DoNotDisturbController.h"
#include "Intents/VoiceCommandsModel.h"
#include "Intents/VoiceCommandsWindow.h"
#include "Lines/CatLineService.h"
#include "Reminders/AccessibilityTexts.h"
#include "Reminders/NotificationPresenting.h"
#include "Reminders/ReminderCoordinator.h"
#include "Settings/SettingsStore.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QUrl>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QPointer>
#include <QSysInfo>

namespace whiskerly {

// Repeated calls are harmless, since an existing collector is kept. The folder chosen here is the
// one diagnosticsSnapshot later reads crash reports from.
void AppDelegate::startCrashCollector() {
    if (crashCollector_) return;
    crashCollector_ = std::make_unique<CrashCollector>(QDir(dataFolder()).filePath(QStringLiteral("Diagnostics")),
                                                       appVersionForDiagnostics(), makeSystemCrashReporter(),
                                                       CrashCollector::userMasks());
    crashCollector_->start();
}

// An unset application version becomes "unknown", so reports and crash records never carry an
// empty version.
QString AppDelegate::appVersionForDiagnostics() {
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("unknown") : version;
}

DiagnosticsExporter* AppDelegate::diagnosticsExporter() {
    if (!diagnosticsExporter_) {
        // Made before the exporter, whose services receive a plain pointer to it. The composer
        // must therefore stay alive as long as the exporter does.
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
            // If the delegate is gone there is no state to describe, but the caller still gets a
            // usable builder, one that fills in the log and leaves the other fields at their
            // defaults.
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

// Builds the probe once from closures that look up their sources at call time. It can therefore be
// created early in the launch and will still see controllers that are made afterwards.
SystemCheckProbe* AppDelegate::systemCheckProbe() {
    if (systemCheckProbe_) return systemCheckProbe_.get();
    QPointer<AppDelegate> self(this);
    SystemCheckProbe::Sources s;
    s.session = [] { return SystemFacts::currentSession(); };
    s.compositing = [self] {
        // The cast yields null both for a windowing object of another type and for a missing one.
        // Those cases and a compositing state not yet known are all reported as false.
        auto* x11 = self && self->desktop_ ? dynamic_cast<X11OverlayWindowing*>(self->desktop_->windowing.get()) : nullptr;
        return x11 && x11->lastKnownCompositing().value_or(false);
    };
    s.accessibilityTrusted = [self] { return self && self->accessibilityProbe_ && self->accessibilityProbe_->isTrusted(); };
    s.notifications = [self]() -> NotificationPresenting* { return self ? self->notifications_.get() : nullptr; };
    s.dndShortcuts = [self] {
        // A failed listing counts as unknown and not as missing, because it says nothing about
        // whether the shortcuts are installed.
        if (!self || !self->dnd_ || self->dnd_->listFailed()) return SystemCheck::ShortcutsState::unknown;
        return self->dnd_->isReady() ? SystemCheck::ShortcutsState::installed : SystemCheck::ShortcutsState::missing;
    };
    // The continuation runs on both paths: after the refresh, or at once when there is no
    // controller. Leaving out the second would stall whoever waits for the check. The success flag
    // is ignored, since dndShortcuts reads the resulting state itself.
    s.refreshDnd = [self](std::function<void()> next) {
        if (self && self->dnd_)
            self->dnd_->refresh([next](bool) { next(); });
        else
            next();
    };
    s.aiAvailability = [self] {
        return self && self->lineService_ ? self->lineService_->availability() : AILineAvailability::unknown;
    };
    s.loginItem = [self] {
        if (!self || !self->loginItems_) return SystemCheck::LoginItem::unavailable;
        // There is no default label, so a compiler can warn when a new status is not handled. The
        // unavailable case leaves the switch and shares the return below it.
        switch (self->loginItems_->status()) {
        case LoginItemStatus::enabled: return SystemCheck::LoginItem::on;
        case LoginItemStatus::disabled: return SystemCheck::LoginItem::off;
        case LoginItemStatus::requiresApproval: return SystemCheck::LoginItem::needsApproval;
        case LoginItemStatus::unavailable: break;
        }
        return SystemCheck::LoginItem::unavailable;
    };
    // No value means that the count is not known, which differs from a count of 0.
    s.voiceCommandsAdded = [self]() -> std::optional<int> {
        return self && self->voiceCommands_ ? self->voiceCommands_->addedCount() : std::nullopt;
    };
    // Without a model there is nothing to refresh, so the callback is run directly to let the
    // caller go on. It may be empty here, hence the test.
    s.refreshVoiceCommands = [self](std::function<void()> done) {
        if (self && self->voiceCommands_)
            self->voiceCommands_->refresh(done);
        else if (done)
            done();
    };
    s.openSettings = [self](SystemCheck::Fix fix) {
        if (!self) return;
        // The settings opener is created when a fix is first used and then kept. Any fix other
        // than accessibilitySettings opens the notifications pane.
        if (!self->systemSettings_) self->systemSettings_ = std::make_unique<SystemSettings>();
        self->systemSettings_->open(fix == SystemCheck::Fix::accessibilitySettings ? SettingsPane::accessibility
                                                                                    : SettingsPane::notifications);
    };
    s.openAutostartFolder = [self] {
        if (self && self->loginItems_)
            QDesktopServices::openUrl(QUrl::fromLocalFile(self->loginItems_->autostartFolder()));
    };
    s.openFocusPage = [self] {
        if (self) self->showMainWindow(AppPage::focus);
    };
    s.openVoiceCommands = [self] {
        if (self && self->voiceCommandsWindow_) self->voiceCommandsWindow_->show();
    };
    systemCheckProbe_ = std::make_unique<SystemCheckProbe>(std::move(s));
    return systemCheckProbe_.get();
}

// Copies the present state into a snapshot and returns a builder that holds those copies and no
// pointer to the delegate. The builder can therefore run after the delegate is gone, and changes
// made in the meantime do not mix into the report.
DiagnosticsExporter::Builder AppDelegate::diagnosticsSnapshot() {
    DiagnosticsSnapshot captured;
    captured.appVersion = appVersionForDiagnostics();
    // An installed copy, in any prefix; a build-tree run is "unbundled".
    if (ResourceBundle::runsInstalled(ResourceBundle::current())) captured.bundleID = QStringLiteral("org.mewtide.Mewtide");
    captured.systemVersion = QSysInfo::prettyProductName() + QStringLiteral(", kernel ") + QSysInfo::kernelVersion();
    captured.safeMode = launchStatus_.safeMode;
    captured.failedStarts = int(launchStatus_.failedStarts);
    if (settingsStore_) captured.preferences = settingsStore_->preferences();

    // The cat's own screen list, by the ids the rest of the program keeps ("screen-" plus the
    // connector), so that the chosen display is marked; Qt's list only when there is no cat.
    const ScreenGeometry* geometry = desktop_ ? desktop_->screens.get() : nullptr;
    // Writes position and then size: a 1920 by 1080 screen placed to the right of another of the
    // same size reads (1920, 0, 1920, 1080).
    const auto frameText = [](const QRect& g) {
        return QStringLiteral("(%1, %2, %3, %4)").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
    };
    if (geometry) {
        const auto chosen = displayManager_ ? displayManager_->chosenScreen() : std::nullopt;
        const auto& infos = geometry->screens();
        // The first screen in the list is flagged by its index. The last field marks the chosen
        // display by comparing ids, and stays false for all screens when none is chosen.
        for (std::size_t i = 0; i < infos.size(); ++i)
            captured.displays.push_back({infos[i].id, infos[i].name, frameText(infos[i].qtGeometry), infos[i].scale,
                                         i == 0, chosen && chosen->id == infos[i].id});
    } else {
        // Connector names go through screenID so that the ids have the same form as in the other
        // branch. No display is marked as chosen here.
        const QList<QScreen*> screens = QGuiApplication::screens();
        for (qsizetype i = 0; i < screens.size(); ++i)
            captured.displays.push_back({ScreenGeometry::screenID(screens[i]->name()), screens[i]->name(),
                                         frameText(screens[i]->geometry()), screens[i]->devicePixelRatio(), i == 0,
                                         false});
    }
    // The desktop and the application can each ask for less motion, and either is enough. With the
    // desktop off and the application on, the line reads "desktop off, app on, effective reduced".
    const bool desktopReduced = motionPreference_ && motionPreference_->reduceMotion();
    const bool appReduced = captured.preferences.reduceMotion;
    const auto onOff = [](bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); };
    captured.capabilities.push_back(
        {QStringLiteral("Reduce Motion"), QStringLiteral("desktop ") + onOff(desktopReduced) + QStringLiteral(", app ") +
                                              onOff(appReduced) + QStringLiteral(", effective ") +
                                              (desktopReduced || appReduced ? QStringLiteral("reduced") : QStringLiteral("full"))});
    captured.capabilities.push_back({QStringLiteral("Launch self-check"),
                                     selfCheck_->diagnosticsLine()});
    captured.catState = QStringLiteral("unknown");
    if (catController_) {
        captured.catState = accessibilityDescription(catController_->state());
        // The reasons are independent and may add up: a cat hidden by the user during a
        // full-screen window gets both "user" and "fullscreen". An empty list means that none of
        // the three applies.
        const CatVisibilityState& hidden = catController_->visibility();
        if (hidden.userHidden) captured.visibilityReasons << QStringLiteral("user");
        if (hidden.fullscreenSuppressed) captured.visibilityReasons << QStringLiteral("fullscreen");
        if (hidden.safeModeHidden) captured.visibilityReasons << QStringLiteral("safe mode");
    }
    if (overlayController_) {
        // The screen is found from the panel's present frame. If that frame lies on no known
        // screen, or there is no screen list, the last placed screen is reported instead.
        const auto holding = geometry ? geometry->screenFor(overlayController_->frame()) : std::nullopt;
        captured.catScreenID = holding ? std::optional<QString>(holding->id) : overlayController_->lastPlacedScreenID;
    }
    // The facts are taken as they stand; no refresh is started here, so answers that need one
    // reflect the last refresh made elsewhere.
    captured.sections.push_back(
        {QStringLiteral("Computer check"),
         SystemCheck::diagnosticsLines(SystemCheck::rows(systemCheckProbe()->facts(), SystemCheck::Context::settings,
                                                         AccessPermission::path()))});
    // Stays empty without a coordinator, so the builder can tell a missing schedule from one with
    // nothing planned. The history request is capped at 10000 entries to bound the size of the
    // report.
    std::optional<SchedulerSnapshot> scheduler;
    if (reminderCoordinator_) {
        scheduler = reminderCoordinator_->snapshot();
        captured.history = reminderCoordinator_->history().recent(10000);
    }
    // An empty folder name marks the absence of a collector, and the builder then leaves out the
    // crash section.
    const QString crashFolder = crashCollector_ ? crashCollector_->folder() : QString();
    const CrashPayloads::Masks masks = CrashCollector::userMasks();
    return [captured, scheduler, crashFolder, masks](DiagnosticsSnapshot::Log log) {
        // Works on a copy, so the captured snapshot is unchanged and the builder can be run again.
        // The time and time zone are read here because they describe when the report is produced,
        // not when the state was captured.
        DiagnosticsSnapshot s = captured;
        s.generatedAt = Date::fromQDateTime(QDateTime::currentDateTimeUtc());
        s.timeZone = QTimeZone::systemTimeZone();
        if (scheduler) {
            s.next = scheduler->next;
            s.pausedUntil = scheduler->pausedUntil;
        }
        // Put at the front so that crash reports come before the computer check. The folder is
        // read at this point, so reports written after the snapshot are included.
        if (!crashFolder.isEmpty()) s.sections.insert(s.sections.begin(), CrashPayloads::reportSection(crashFolder, masks));
        s.log = std::move(log);
        return s;
    };
}

// Connects the two settings actions to the exporter. It is fetched inside each closure, so it is
// not built until one of them is first used, unless something else has asked for it before.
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
