/*
 * Holds a copy of the cat preferences for the settings pages and moves changes between those
 * pages, the store and the look services. A page calls a setter, which changes the copy, and then
 * a commit, which writes that copy to the store. The store's observer brings changes back through
 * refreshSelectedCat, while new packs and download states come in through packsArrived and
 * statesArrived, on a later event loop turn. While a record is being applied applying_ is above
 * zero and commits are ignored, so signal handlers can't write the same record back.
 */
#include "Settings/CatSettingsViewModel.h"

#include "CatLooks/CatCatalogService.h"
#include "CatLooks/CatLookServices.h"
#include "CatLooks/CustomCats.h"
#include "CatLooks/InstalledLooks.h"
#include "CatPacks/CatPackCatalog.h"
#include "Platform/AccessibilityProbe.h"
#include "Platform/Log.h"
#include "Platform/SerialQueue.h"
#include "Platform/SystemSettings.h"
#include "Settings/SettingsStore.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QThread>
#include <QTimer>
#include <algorithm>

namespace whiskerly {

// The store is required, while the four pointers may be null and are tested before use here. A
// model without a catalogue or look services still handles the plain preferences.
CatSettingsViewModel::CatSettingsViewModel(SettingsStore& store, CatPackCatalog* catalog,
                                           AccessibilityProbe* accessibility, const SystemSettings* systemSettings,
                                           CatLookServices* lookServices, QObject* parent)
    : QObject(parent),
      store_(store),
      catalog_(catalog),
      accessibility_(accessibility),
      systemSettings_(systemSettings),
      lookServices_(lookServices),
      pictureQueue_(std::make_unique<SerialQueue>(QStringLiteral("look previews"))) {
    schedule = [this](double seconds, std::function<void()> work) {
        // Seconds become whole milliseconds with the fraction cut off, so 0.25 gives 250 and
        // 0.0005 gives 0. Passing this as context cancels the call if the model is destroyed
        // first.
        QTimer::singleShot(int(seconds * 1000), this, std::move(work));
    };
    // The fields are filled from one snapshot by plain assignment, without signals, as nobody can
    // be connected yet. selectedCatID_ is left out because it has to be resolved against a list of
    // looks that arrives later.
    const AppPreferences preferences = store_.preferences();
    catName_ = preferences.catName;
    nameFollowsLook_ = preferences.nameFollowsLook;
    size_ = preferences.size;
    activityLevel_ = preferences.activityLevel;
    appearStyle_ = preferences.appearStyle;
    dockPerchingEnabled_ = preferences.dockPerchingEnabled;
    catShadow_ = preferences.catShadow;
    saveEnergyOnLowBattery_ = preferences.saveEnergyOnLowBattery;
    napWhenAway_ = preferences.napWhenAway;
    calmWhenBusy_ = preferences.calmWhenBusy;
    showFeelings_ = preferences.showFeelings;
    outOfTheWay_ = preferences.outOfTheWay;
    puffSound_ = preferences.puffSound;

    if (catalog_) {
        // Looks arrive a turn after they are published, and the current list a turn after
        // construction, never inside it.
        connect(catalog_, &CatPackCatalog::packsChanged, this, [this] {
            // The list is read at delivery and not captured with the signal, so two quick changes
            // both deliver the newest packs.
            if (catalog_) packsArrived(catalog_->packs());
        }, Qt::QueuedConnection);
        QMetaObject::invokeMethod(this, [this] {
            if (catalog_) packsArrived(catalog_->packs());
        }, Qt::QueuedConnection);
    }

    // The look services' values arrive like the looks: a turn after each change, and the
    // current ones a turn after construction.
    if (lookServices_) {
        if (CatCatalogService* service = lookServices_->catalog()) {
            connect(service, &CatCatalogService::catalogChanged, this, [this] { updateDownloadable(); },
                    Qt::QueuedConnection);
            // A catalogue that was loaded before this model existed may not signal again, so the
            // first reading is posted here.
            QMetaObject::invokeMethod(this, [this] { updateDownloadable(); }, Qt::QueuedConnection);
        }
        if (CatLookDownloader* downloader = lookServices_->downloader()) {
            // Going online or needing a fresh download changes no field here, so both signals are
            // passed straight on as badgesChanged.
            connect(downloader, &CatLookDownloader::isOnlineChanged, this, &CatSettingsViewModel::badgesChanged,
                    Qt::QueuedConnection);
            connect(downloader, &CatLookDownloader::needsFreshDownloadChanged, this,
                    &CatSettingsViewModel::badgesChanged, Qt::QueuedConnection);
            // The posted call below is tied to this model and not to the downloader, which could
            // be gone by the time it runs. The QPointer is null in that case and the delivery is
            // skipped.
            QPointer<CatLookDownloader> source(downloader);
            auto deliver = [this, source] {
                if (source) statesArrived(source->states());
            };
            connect(downloader, &CatLookDownloader::statesChanged, this, deliver, Qt::QueuedConnection);
            QMetaObject::invokeMethod(this, deliver, Qt::QueuedConnection);
        }
        connect(&lookServices_->customCats(), &CustomCats::changed, this, &CatSettingsViewModel::customCatsChanged,
                Qt::QueuedConnection);
    }

    QPointer<CatSettingsViewModel> self(this);
    // The record passed in is ignored. refreshSelectedCat reads the store again, so a posted call
    // applies the newest record and not the one that set it off.
    observation_ = store_.addObserver([self](const AppPreferences&) {
        if (!self) return;
        // On the model's own thread the refresh runs at once, so the fields already match the
        // store when the observer returns.
        if (QThread::currentThread() == self->thread()) {
            self->refreshSelectedCat();
        } else {
            // A change made on another thread is posted, so that the fields are altered and the
            // signals sent on the model's thread.
            QMetaObject::invokeMethod(self, [self] {
                if (self) self->refreshSelectedCat();
            }, Qt::QueuedConnection);
        }
    });
}

CatSettingsViewModel::~CatSettingsViewModel() {
    // Fetches answer to this model only; nobody else wants their bytes.
    for (auto& [id, reply] : fetches_)
        if (auto* r = qobject_cast<QNetworkReply*>(reply.data())) {
            // Disconnecting has to come before abort, because abort emits finished, and a handler
            // would then run on a model that is being destroyed.
            r->disconnect(this);
            r->abort();
            r->deleteLater();
        }
}

CatPackCatalog* CatSettingsViewModel::catalog() const { return catalog_; }

// --- mirrors the pages set ---

void CatSettingsViewModel::setCatName(const QString& name) {
    // Setters hand over the field, the new value and the signal to send. The store is written by
    // the matching commit, so a page can follow a slider or text field without saving each step.
    setMirror(*this, catName_, name, &CatSettingsViewModel::catNameChanged);
}
void CatSettingsViewModel::setNameFollowsLook(bool on) {
    setMirror(*this, nameFollowsLook_, on, &CatSettingsViewModel::nameFollowsLookChanged);
}
void CatSettingsViewModel::setSize(double size) { setMirror(*this, size_, size, &CatSettingsViewModel::sizeChanged); }
void CatSettingsViewModel::setActivityLevel(ActivityLevel level) {
    setMirror(*this, activityLevel_, level, &CatSettingsViewModel::activityLevelChanged);
}
void CatSettingsViewModel::setAppearStyle(AppearStyle style) {
    setMirror(*this, appearStyle_, style, &CatSettingsViewModel::appearStyleChanged);
}
void CatSettingsViewModel::setDockPerchingEnabled(bool on) {
    setMirror(*this, dockPerchingEnabled_, on, &CatSettingsViewModel::dockPerchingEnabledChanged);
}
void CatSettingsViewModel::setCatShadow(bool on) {
    setMirror(*this, catShadow_, on, &CatSettingsViewModel::catShadowChanged);
}
void CatSettingsViewModel::setSaveEnergyOnLowBattery(bool on) {
    setMirror(*this, saveEnergyOnLowBattery_, on, &CatSettingsViewModel::saveEnergyOnLowBatteryChanged);
}
void CatSettingsViewModel::setNapWhenAway(bool on) {
    setMirror(*this, napWhenAway_, on, &CatSettingsViewModel::napWhenAwayChanged);
}
void CatSettingsViewModel::setCalmWhenBusy(bool on) {
    setMirror(*this, calmWhenBusy_, on, &CatSettingsViewModel::calmWhenBusyChanged);
}
void CatSettingsViewModel::setShowFeelings(bool on) {
    setMirror(*this, showFeelings_, on, &CatSettingsViewModel::showFeelingsChanged);
}
void CatSettingsViewModel::setOutOfTheWay(const OutOfTheWaySettings& settings) {
    setMirror(*this, outOfTheWay_, settings, &CatSettingsViewModel::outOfTheWayChanged);
}

// --- commits ---

void CatSettingsViewModel::write(const std::function<void(AppPreferences&)>& change) {
    // While this model applies a record its handlers would only write that record back.
    if (applying_ > 0) return;
    // A change edits named fields in the store's record, so preferences this model does not commit
    // keep the values others gave them.
    store_.update(change);
}

void CatSettingsViewModel::commitName() {
    // The shown name follows from the store's observer, cut as it was stored.
    write([name = AppPreferences::trimmedCatName(catName_)](AppPreferences& p) { p.catName = name; });
}

void CatSettingsViewModel::commitNameFollowsLook() {
    // The look's name is worked out in the capture list, before the store is touched, and both
    // fields go into one update. Turning the switch on with a look named Tabby selected stores
    // Tabby right away; turning it off gives no name and keeps the current one.
    write([on = nameFollowsLook_, lookName = lookNameToApply()](AppPreferences& p) {
        p.nameFollowsLook = on;
        if (lookName) p.catName = AppPreferences::trimmedCatName(*lookName);
    });
}

void CatSettingsViewModel::commitSize() {
    write([size = size_](AppPreferences& p) { p.size = size; });
}

void CatSettingsViewModel::commitActivityLevel() {
    write([level = activityLevel_](AppPreferences& p) { p.activityLevel = level; });
}

void CatSettingsViewModel::commitAppearStyle() {
    write([style = appearStyle_](AppPreferences& p) { p.appearStyle = style; });
}

void CatSettingsViewModel::commitDockPerchingEnabled() {
    // write has this test too, but here it must come first, or applying a stored record could open
    // the accessibility settings.
    if (applying_ > 0) return;
    const bool trusted = accessibility_ && accessibility_->isTrusted();
    // A missing probe counts as no permission. Turning perching off skips this step whatever the
    // permission is.
    if (dockPerchingEnabled_ && !trusted) {
        // Perching reads the bottom panel through the accessibility bus.
        qCInfo(Log::settings) << "Dock perching needs accessibility; opening its settings";
        // The message covers both cases, no settings helper at all and one that failed to open the
        // pane.
        if (!systemSettings_ || !systemSettings_->open(SettingsPane::accessibility))
            qCInfo(Log::settings) << "No accessibility settings to open";
    }
    // The choice is stored even without permission, so it need not be made again once permission
    // is granted.
    write([on = dockPerchingEnabled_](AppPreferences& p) { p.dockPerchingEnabled = on; });
}

void CatSettingsViewModel::commitCatShadow() {
    write([on = catShadow_](AppPreferences& p) { p.catShadow = on; });
}

void CatSettingsViewModel::commitEnergy() {
    // The three switches are stored together from the model, so the setter for the changed one has
    // to run before this.
    write([save = saveEnergyOnLowBattery_, nap = napWhenAway_, calm = calmWhenBusy_](AppPreferences& p) {
        p.saveEnergyOnLowBattery = save;
        p.napWhenAway = nap;
        p.calmWhenBusy = calm;
    });
}

void CatSettingsViewModel::commitShowFeelings() {
    write([on = showFeelings_](AppPreferences& p) { p.showFeelings = on; });
}

void CatSettingsViewModel::commitOutOfTheWay() {
    // The value is stored whole, so a caller that changes one field has to start from the current
    // settings.
    write([settings = outOfTheWay_](AppPreferences& p) { p.outOfTheWay = settings; });
}

void CatSettingsViewModel::selectCat(const QString& id) {
    // Needed besides the test in write, since the last line would otherwise move the selection
    // without storing it.
    if (applying_ > 0) return;
    std::optional<QString> lookName;
    if (nameFollowsLook_) {
        const auto entry =
            std::find_if(cats_.begin(), cats_.end(), [&](const CatCatalogEntry& e) { return e.id == id; });
        // An id that is not in the list is still stored, but brings no name with it. A name that
        // already matches is left alone too.
        if (entry != cats_.end() && entry->displayName != catName_) lookName = entry->displayName;
    }
    // Captures by reference, so the store has to run the change before update returns. Id and name
    // go into one record, and observers never see the new look with the old name.
    write([&](AppPreferences& p) {
        p.selectedCatID = id;
        if (lookName) p.catName = AppPreferences::trimmedCatName(*lookName);
    });
    // If the observer ran during the write, it has resolved the id against the known looks; this
    // sets the selection to the requested id itself.
    setMirror(*this, selectedCatID_, OptionalCatID(id), &CatSettingsViewModel::selectedCatIDChanged);
}

// Gives nothing when the switch is off, no look is selected, the look is not listed, or the cat
// already bears its name. Callers can therefore treat a value as a name that has to be written.
std::optional<QString> CatSettingsViewModel::lookNameToApply() const {
    if (!nameFollowsLook_ || !selectedCatID_) return std::nullopt;
    const auto entry =
        std::find_if(cats_.begin(), cats_.end(), [&](const CatCatalogEntry& e) { return e.id == *selectedCatID_; });
    if (entry == cats_.end() || entry->displayName == catName_) return std::nullopt;
    return entry->displayName;
}

// --- following the store and the catalogue ---

void CatSettingsViewModel::refreshSelectedCat() {
    const AppPreferences p = store_.preferences();
    Batch batch;
    // The stored id is resolved against the looks known now and not copied, which is why
    // packsArrived has to work it out again for a new list.
    batch.assign(selectedCatID_, CatSelection::resolve(p.selectedCatID, cats_),
                 &CatSettingsViewModel::selectedCatIDChanged);
    batch.assign(catShadow_, p.catShadow, &CatSettingsViewModel::catShadowChanged);
    batch.assign(size_, p.size, &CatSettingsViewModel::sizeChanged);
    batch.assign(puffSound_, p.puffSound, &CatSettingsViewModel::puffSoundChanged);
    batch.assign(appearStyle_, p.appearStyle, &CatSettingsViewModel::appearStyleChanged);
    batch.assign(outOfTheWay_, p.outOfTheWay, &CatSettingsViewModel::outOfTheWayChanged);
    batch.assign(saveEnergyOnLowBattery_, p.saveEnergyOnLowBattery,
                 &CatSettingsViewModel::saveEnergyOnLowBatteryChanged);
    batch.assign(napWhenAway_, p.napWhenAway, &CatSettingsViewModel::napWhenAwayChanged);
    batch.assign(calmWhenBusy_, p.calmWhenBusy, &CatSettingsViewModel::calmWhenBusyChanged);
    // Every instance lives on while others edit: a stale name or switch would be written back
    // by this instance's next commit.
    batch.assign(catName_, p.catName, &CatSettingsViewModel::catNameChanged);
    batch.assign(nameFollowsLook_, p.nameFollowsLook, &CatSettingsViewModel::nameFollowsLookChanged);
    batch.assign(activityLevel_, p.activityLevel, &CatSettingsViewModel::activityLevelChanged);
    batch.assign(dockPerchingEnabled_, p.dockPerchingEnabled, &CatSettingsViewModel::dockPerchingEnabledChanged);
    batch.assign(showFeelings_, p.showFeelings, &CatSettingsViewModel::showFeelingsChanged);
    // Signals go out after the fields are assigned, so a handler for one change reads the rest of
    // the new record too. Handing over applying_ lets write ignore commits made by those handlers.
    batch.emitAll(*this, applying_);
}

// Takes in a new list of looks in a fixed order: the list, the selection that depends on it, the
// downloads, the signals, and last a choice that was waiting for its look.
void CatSettingsViewModel::packsArrived(const std::vector<CatPack>& packs) {
    dropChangedPictures(packs);
    // A picture that did not decode is tried once more with each new list, never per repaint.
    failedPictures_.clear();
    CatEntries entries;
    entries.reserve(packs.size());
    for (const CatPack& pack : packs) entries.push_back({pack.manifest.id, pack.manifest.displayName});
    Batch batch;
    batch.assign(cats_, CatSelection::sorted(std::move(entries)), &CatSettingsViewModel::catsChanged);
    // Has to follow the assignment of cats_, because the stored id is resolved against the new
    // list.
    batch.assign(selectedCatID_, CatSelection::resolve(store_.preferences().selectedCatID, cats_),
                 &CatSettingsViewModel::selectedCatIDChanged);
    // Runs before the signals, so that a handler of catsChanged finds a newly installed look
    // already gone from the downloadable ones.
    updateDownloadable();
    batch.emitAll(*this, applying_);

    // Comes after emitAll, since selectCat returns at once while applying_ is raised and the
    // waiting choice would be lost.
    if (pendingSelection_ && std::any_of(cats_.begin(), cats_.end(), [&](const CatCatalogEntry& e) {
            return e.id == *pendingSelection_;
        })) {
        // Cleared before selecting, so that anything the selection sets off can't pick the same
        // look a second time.
        const QString id = *std::exchange(pendingSelection_, std::nullopt);
        selectCat(id);
    }
    warmPreviews();
}

void CatSettingsViewModel::statesArrived(const std::map<QString, LookDownloadState>& states) {
    // An unchanged map sends no signal; the first posted delivery, for instance, stays silent if
    // nothing is downloading. The check of the waiting choice below still runs, as that choice may
    // have been made since the last delivery.
    if (downloadStates_ != states) {
        downloadStates_ = states;
        emit downloadStatesChanged();
    }
    // A look chosen for download that failed is not chosen later by another route.
    if (pendingSelection_)
        if (const auto it = downloadStates_.find(*pendingSelection_);
            it != downloadStates_.end() && std::holds_alternative<LookDownloadFailed>(it->second))
            pendingSelection_.reset();
}

// Rebuilds both lists from the catalogue and the looks at hand, so it has to run after either one
// changes.
void CatSettingsViewModel::updateDownloadable() {
    // A remote preview that failed may be fetched again from here on.
    failedPreviews_.clear();
    std::vector<CatCatalog::Look> downloadable;
    std::vector<CatCatalog::Look> updatable;
    const CatCatalogService* service = lookServices_ ? lookServices_->catalog() : nullptr;
    // The service can exist before it has a catalogue. Both lists are then empty, and what was
    // offered before is withdrawn.
    if (service && service->catalog()) {
        // Keeps the catalogue's order and leaves out looks already in cats_. With a, b and c in
        // the catalogue and a and c in cats_, just b is offered.
        for (const CatCatalog::Look& look : service->catalog()->looks)
            if (std::none_of(cats_.begin(), cats_.end(), [&](const CatCatalogEntry& e) { return e.id == look.id; }))
                downloadable.push_back(look);
        // Updates are judged from the index of installed looks and not from cats_, so a look can
        // be updatable without being offered as a download.
        updatable = lookServices_->installed().index().outdated(*service->catalog());
    }
    // The lists are built aside and compared first, so a refresh that changes nothing does not
    // make the pages redraw.
    if (downloadable != downloadable_) {
        downloadable_ = std::move(downloadable);
        emit downloadableChanged();
    }
    if (updatable != updatable_) {
        updatable_ = std::move(updatable);
        emit updatableChanged();
    }
}

}  // namespace whiskerly
