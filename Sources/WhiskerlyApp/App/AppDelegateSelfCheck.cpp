// The composition root's launch self-check: the settings and the chosen look during launch, the
// built-in look and the page art after the first scan, the one notice 3 s later, and the
// recovery dialogs for a broken built-in look with their relaunch.

#include "App/AppDelegate.h"

#include "App/LaunchSelfCheck.h"
#include "App/RecoveryStep.h"
#include "App/UserNotice.h"
#include "CatLooks/CatLookServices.h"
#include "CatPacks/CatPackCatalog.h"
#include "Diagnostics/AboutInfo.h"
#include "Diagnostics/DiagnosticsExporter.h"
#include "Platform/BuildConfiguration.h"
#include "Platform/Log.h"
#include "Platform/Relauncher.h"
#include "Settings/UserDefaultsPreferencesRepository.h"
#include "Theme/AppDialogs.h"
#include "Theme/ArtLibrary.h"
#include "Theme/ThemedDialogWindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <algorithm>

namespace whiskerly {

namespace {

constexpr int noticeDelayMs = 3000;
constexpr int pageArtDelayMs = 1000;

}  // namespace

void AppDelegate::checkSettingsAtLaunch() {
    QElapsedTimer timer;
    timer.start();
    selfCheck_->checkSettings(settingsStore_->recoveredFromCorruptPreferences());
    selfCheckNanoseconds_ += timer.nsecsElapsed();
}

void AppDelegate::checkChosenLookAtLaunch() {
    QElapsedTimer timer;
    timer.start();

    // Only a downloaded look needs its files checked before it is drawn; any other passes and
    // the catalog is scanned now. A slow check holds the scan for the budget at most, with the
    // built-in look standing in, and puts the chosen look on once it has answered. The look
    // counts as ready once a scan has put a look on the cat, so the cat never comes out in the
    // placeholder.
    QPointer<AppDelegate> self(this);
    auto scanned = std::make_shared<bool>(false);
    // The scan was part of the launch before any check; its start is not counted as the check's.
    auto scanStart = std::make_shared<qint64>(0);
    const auto scanOnce = [self, scanned, scanStart] {
        if (!self || std::exchange(*scanned, true)) return;
        QElapsedTimer scanTimer;
        scanTimer.start();
        if (self->catCatalog_) self->catCatalog_->scan();
        *scanStart = scanTimer.nsecsElapsed();
    };
    selfCheck_->checkChosenLook(settingsStore_->preferences().selectedCatID, lookServices_.get(),
                                LaunchSelfCheck::verificationBudgetMs, scanOnce, [self] {
                                    if (self) self->applySelectedCat();
                                });
    selfCheckNanoseconds_ += timer.nsecsElapsed() - *scanStart;
}

void AppDelegate::runSelfChecksAfterFirstScan() {
    QElapsedTimer timer;
    timer.start();
    const auto& packs = catCatalog_->packs();
    selfCheck_->checkBundledLook(
        std::ranges::any_of(packs, [](const CatPack& pack) { return pack.manifest.id == defaultLookID; }));
    // The ten stills are decoded off the main thread and not kept, once the cat is out: decoding
    // them beside the launch would take the processor from it. The answer comes before the notice.
    QPointer<AppDelegate> self(this);
    QTimer::singleShot(pageArtDelayMs, this, [self] {
        if (!self) return;
        self->selfCheck_->findMissingPageArt(ArtLibrary::searchFolders(), [self](const QStringList& missing) {
            if (self) self->selfCheck_->checkPageArt(missing);
        });
    });
    QTimer::singleShot(noticeDelayMs, this, &AppDelegate::presentSelfCheckNotice);
    selfCheckNanoseconds_ += timer.nsecsElapsed();
    qCInfo(Log::performance).noquote()
        << QStringLiteral("Self-checks took %1 ms").arg(double(selfCheckNanoseconds_) / 1e6, 0, 'f', 2);
}

void AppDelegate::presentSelfCheckNotice() {
    if (selfCheck_->allPassed()) standardDefaults_.remove(RecoverySteps::lastReloadKey);
    QPointer<AppDelegate> self(this);
    const auto notice = selfCheck_->takeNotice(lookServices_.get(), [self](const QString& id) {
        if (!self || !self->catCatalog_) return false;
        return std::ranges::any_of(self->catCatalog_->packs(), [&](const CatPack& pack) { return pack.manifest.id == id; });
    });
    if (notice) present(*notice);
}

void AppDelegate::recheckChosenLookAfterWake() {
    if (!settingsStore_ || !lookServices_) return;
    QPointer<AppDelegate> self(this);
    selfCheck_->checkChosenLook(
        settingsStore_->preferences().selectedCatID, lookServices_.get(), LaunchSelfCheck::verificationBudgetMs,
        [self] {
            if (self) QTimer::singleShot(noticeDelayMs, self.data(), &AppDelegate::presentSelfCheckNotice);
        },
        [self] {
            if (self) self->applySelectedCat();
        });
}

void AppDelegate::repairLookThatFailedToDraw(const QString& id) {
    if (!lookServices_ || !lookRepairs_.claim(id)) return;
    selfCheck_->repairChosenLook(id, QStringLiteral("frames failed to draw"), lookServices_.get());
    QTimer::singleShot(noticeDelayMs, this, &AppDelegate::presentSelfCheckNotice);
}

void AppDelegate::showRecovery(const QString& problem) {
    // Once per problem and launch: a broken built-in look fails again on every rescan.
    if (!recoveryProblems_.insert(problem).second) return;
    ++recoveriesShown_;
    qCCritical(Log::selfcheck).noquote() << "Recovery needed:" << problem;
    QPointer<AppDelegate> self(this);
    // A text, a flag or anything else under the key reads as no relaunch.
    const auto lastReloadAt = standardDefaults_.date(RecoverySteps::lastReloadKey);
    if (RecoverySteps::next(lastReloadAt, clock_.now()) == RecoveryStep::contactSupport) {
        const QString address = AboutInfo::supportEmail(BuildConfiguration::value(QStringLiteral("WKSupportEmail")));
        ThemedDialogWindow::show(AppDialogs::stillBroken(AboutInfo::isPlaceholder(address) ? QString() : address,
                                                         [self, problem] {
                                                             if (self) self->diagnosticsExporter()->reportProblem(problem);
                                                         }));
        return;
    }
    ThemedDialog dialog;
    dialog.art = QStringLiteral("empty-state");
    dialog.title = QStringLiteral("Your cat's pictures are missing");
    dialog.message = QStringLiteral("Reloading Mewtide usually fixes this. Your reminders and history are safe.");
    dialog.actions.emplace_back(QStringLiteral("Not Now"), ThemedDialog::Role::cancel);
    dialog.actions.emplace_back(QStringLiteral("Reload"), ThemedDialog::Role::primary, [self] {
        if (self) self->reload();
    });
    ThemedDialogWindow::show(std::move(dialog));
}

void AppDelegate::reload() {
    standardDefaults_.setDate(RecoverySteps::lastReloadKey, clock_.now());
    const bool started = environment_.relaunch ? environment_.relaunch()
                                               : Relauncher::relaunchAfterExit(QCoreApplication::applicationFilePath(),
                                                                               QCoreApplication::applicationPid());
    qCInfo(Log::selfcheck).noquote() << (started ? QStringLiteral("Relaunching for repair")
                                                 : QStringLiteral("Quitting for repair; the relaunch did not start"));
    // A relaunch that did not start is no reason to stay: the user asked for a fresh start.
    if (requestTermination) requestTermination(QStringLiteral("a reload for repair"));
}

}  // namespace whiskerly
