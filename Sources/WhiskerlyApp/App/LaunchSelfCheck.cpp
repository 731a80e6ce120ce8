/*
 * Collects the outcomes of the launch checks, repairs a broken chosen look and turns the results
 * into a user notice and a diagnostics line. The settings and bundled look checks record results
 * handed in by the caller, while reading page art and verifying the chosen look run on a serial
 * queue and post their answers back to this object's thread. Outcomes are recorded on that thread,
 * so the list has no lock. `findMissingPageArt` records nothing itself: its names must be passed
 * to `checkPageArt`.
 */
#include "App/LaunchSelfCheck.h"

#include "App/SelfCheckSummary.h"
#include "CatLooks/CatCatalogService.h"
#include "CatLooks/CatLookDownloader.h"
#include "CatLooks/CatLookInstallCheck.h"
#include "CatLooks/CatLookServices.h"
#include "CatLooks/InstalledLooks.h"
#include "CatPacks/CatImageDecoder.h"
#include "CatPacks/PackFileName.h"
#include "Platform/Log.h"
#include "Platform/SerialQueue.h"
#include "Theme/ArtLibrary.h"
#include "Theme/ArtNames.h"

#include <QDir>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <malloc.h>

namespace whiskerly {

LaunchSelfCheck::LaunchSelfCheck(Environment environment, QObject* parent)
    : QObject(parent), environment_(std::move(environment)) {
    if (!environment_.verify) {
        reader_ = std::make_unique<CatImageDecoder>();
        // The lambda holds a bare pointer to `reader_`, so the reader must outlive every
        // verification on the queue.
        environment_.verify = [reader = reader_.get()](const InstalledLook& record,
                                                       const QString& path) -> std::expected<void, QString> {
            const auto checked = CatLookInstallCheck::recheck(record, path, *reader);
            if (!checked) return std::unexpected(CatLookInstallCheck::toString(checked.error()));
            return {};
        };
    }
    if (!environment_.readArt) environment_.readArt = [](const QString& path) { return ArtLibrary::read(path); };
}

LaunchSelfCheck::~LaunchSelfCheck() = default;

// Created on first use, so no queue exists until a check needs one. There is no lock around the
// creation, so call this from one thread only.
SerialQueue& LaunchSelfCheck::queue() {
    if (!queue_) queue_ = std::make_unique<SerialQueue>(QStringLiteral("Whiskerly.selfcheck"));
    return *queue_;
}

// Also true while nothing has been recorded yet.
bool LaunchSelfCheck::allPassed() const {
    return std::ranges::all_of(outcomes_, [](const SelfCheckOutcome& o) { return o.repair() == nullptr; });
}

void LaunchSelfCheck::record(SelfCheckOutcome outcome) {
    // Makes room for the new outcome by dropping the oldest ones. At exactly `maximumOutcomes`
    // entries the count comes to 1, and the list is full again after the push. Dropped outcomes no
    // longer count in `allPassed` or the diagnostics line.
    if (outcomes_.size() >= maximumOutcomes)
        outcomes_.erase(outcomes_.begin(), outcomes_.begin() + std::ptrdiff_t(outcomes_.size() - maximumOutcomes + 1));
    if (const auto* repair = outcome.repair())
        qCCritical(Log::selfcheck).noquote() << QStringLiteral("Self-check: %1: %2").arg(toString(repair->what), repair->reason);
    outcomes_.push_back(std::move(outcome));
}

void LaunchSelfCheck::checkSettings(bool recoveredFromCorruption) {
    if (!recoveredFromCorruption) return record(SelfCheckOutcome::passed());
    record(SelfCheckOutcome::repaired({SelfCheckItem::settingsFile(), QStringLiteral("unreadable, kept aside, defaults in use"),
                                       UserNotice::settingsReset()}));
}

void LaunchSelfCheck::checkBundledLook(bool found) {
    if (found) return record(SelfCheckOutcome::passed());
    record(SelfCheckOutcome::failedSafe(
        {SelfCheckItem::bundledLook(), QStringLiteral("orange-tabby missing or invalid"), UserNotice::bundledLookBroken()}));
}

// Gives one outcome for all missing names, joined by commas, and no user notice.
void LaunchSelfCheck::checkPageArt(const QStringList& missing) {
    if (missing.isEmpty()) return record(SelfCheckOutcome::passed());
    record(SelfCheckOutcome::failedSafe(
        {SelfCheckItem::pageArt(missing.join(QLatin1Char(','))), QStringLiteral("not loaded"), std::nullopt}));
}

// A picture is missing only when no folder yields a loadable file, so an empty folder list reports
// every name. `readArt` is copied into the job so that the worker does not read the member.
void LaunchSelfCheck::findMissingPageArt(const QStringList& folders, std::function<void(const QStringList&)> done) {
    // The answer's context is this object: when it goes first, the answer is dropped.
    queue().async([this, folders, readArt = environment_.readArt, done = std::move(done)] {
        QStringList missing;
        for (const QString& name : ArtNames::selfChecked()) {
            const QString file = ArtLibrary::stillFile(name, ThemeAppearanceMode::dark);
            // One picture at a time, each let go before the next (home-hero alone is 8.6 MB).
            const bool loads = std::ranges::any_of(folders, [&](const QString& folder) {
                return !readArt(QDir(folder).filePath(file)).isNull();
            });
            if (!loads) missing.append(name);
        }
        // This thread's freed pictures go back to the system rather than stay in its arena.
        malloc_trim(0);
        QMetaObject::invokeMethod(
            this,
            [missing, done] {
                if (done) done(missing);
            },
            Qt::QueuedConnection);
    });
}

// Without services or an installed entry for the id, this passes at once and runs `then` and
// `done` before returning, but not `checked`. Otherwise `then` runs at the budget or at the
// answer, whichever comes first, followed at the answer by `checked` and `done`.
void LaunchSelfCheck::checkChosenLook(const QString& id, CatLookServices* services, int budgetMs,
                                      std::function<void()> then, std::function<void()> checked,
                                      std::function<void()> done) {
    const InstalledLook* entry = services ? services->installed().index().look(id) : nullptr;
    if (!entry) {
        record(SelfCheckOutcome::passed());
        if (then) then();
        if (done) done();
        return;
    }
    // Copied because the entry points into the index, which may change while the queue works.
    const InstalledLook installed = *entry;
    const QString path = PackFileName::joined(services->installed().root(), installed.file);
    checkingLookID_ = id;
    // Both the budget and the answer land on the main thread, so a plain flag keeps `then` to one run.
    auto thenOnce = std::make_shared<std::function<void()>>(std::move(then));
    const auto runThen = [thenOnce] {
        // The stored function is emptied before it runs, so a nested call finds nothing. With a
        // budget of 500 ms and a check of 800 ms, `then` runs at 500 and the call at 800 does
        // nothing.
        if (auto run = std::exchange(*thenOnce, nullptr)) run();
    };
    // The budget limits only the wait for `then`. The verification goes on, and its result is
    // still recorded and repaired later.
    QTimer::singleShot(budgetMs, this, runThen);
    // The answer's context is this object: a verification still out when it goes is dropped.
    QPointer<CatLookServices> lookServices(services);
    queue().async([this, lookServices, id, installed, path, verify = environment_.verify, runThen,
                   checked = std::move(checked), done = std::move(done)] {
        auto result = verify(installed, path);
        QMetaObject::invokeMethod(
            this,
            [this, lookServices, id, result = std::move(result), runThen, checked, done] {
                if (result)
                    record(SelfCheckOutcome::passed());
                else
                    repairChosenLook(id, result.error(), lookServices.data());
                // A newer check may have replaced the id: if A's answer comes after B was started,
                // B's mark must stay.
                if (checkingLookID_ == id) checkingLookID_.reset();
                runThen();
                if (checked) checked();
                if (done) done();
            },
            Qt::QueuedConnection);
    });
}

// Removes the broken look and, with a downloader, fetches it again if the loaded catalog lists it.
// The outcome is recorded even when the services are gone and nothing could be removed.
void LaunchSelfCheck::repairChosenLook(const QString& id, const QString& problem, CatLookServices* services) {
    if (services) {
        if (CatLookDownloader* downloader = services->downloader()) {
            // Marked before the removal and the new download, so the request for a fresh copy is
            // in place when `download` runs.
            downloader->markNeedsFreshDownload(id);
            services->installed().remove(id);
            downloader->clearState(id);
            if (downloader->onInstalled) downloader->onInstalled(id);
            const CatCatalogService* catalog = services->catalog();
            if (catalog && catalog->catalog())
                if (const auto* look = catalog->catalog()->look(id)) downloader->download(*look, DownloadMode::visible);
        } else {
            services->installed().remove(id);
        }
    }
    // The notice says true for downloading in every case; `takeNotice` replaces that with the
    // state at the time it is asked.
    record(SelfCheckOutcome::repaired(
        {SelfCheckItem::chosenLook(id), problem, UserNotice::chosenLookUnavailable(id, true)}));
}

std::optional<UserNotice> LaunchSelfCheck::takeNotice(CatLookServices* services,
                                                      const std::function<bool(const QString&)>& lookIsInstalled) {
    const auto notice = SelfCheckSummary::notice(outcomes_, shownTopics_);
    if (!notice) return std::nullopt;
    // Marked as shown before the checks below, so a notice they suppress is not offered again
    // later.
    shownTopics_.insert(notice->topic());
    const auto* look = std::get_if<UserNotice::ChosenLookUnavailable>(&notice->value);
    if (!look) return notice;
    // The look may be back by now, for example when its new download has finished, and then there
    // is nothing to tell.
    if (lookIsInstalled && lookIsInstalled(look->id)) return std::nullopt;
    const CatCatalogService* catalog = services ? services->catalog() : nullptr;
    if (!catalog || !catalog->catalog() || !catalog->catalog()->look(look->id)) return std::nullopt;
    const CatLookDownloader* downloader = services->downloader();
    const auto state = downloader ? downloader->state(look->id) : std::nullopt;
    const bool downloading = state && std::holds_alternative<LookDownloading>(*state);
    return UserNotice::chosenLookUnavailable(look->id, downloading);
}

// Joins failures as "item: reason; item: reason". Without any, it gives the number of outcomes
// still kept, so an empty list reads "all passed (0 checks)".
QString LaunchSelfCheck::diagnosticsLine() const {
    QStringList failures;
    for (const auto& outcome : outcomes_)
        if (const auto* repair = outcome.repair()) failures.append(toString(repair->what) + QStringLiteral(": ") + repair->reason);
    if (failures.isEmpty()) return QStringLiteral("all passed (%1 checks)").arg(outcomes_.size());
    return failures.join(QStringLiteral("; "));
}

}  // namespace whiskerly
