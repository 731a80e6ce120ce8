// The cat model's custom cats: their tiles, adding one from a file with its progress and
// outcome text, choosing and removing one.

#include "Settings/CatSettingsViewModel.h"

#include "CatLooks/CatLookServices.h"
#include "CatLooks/CustomCats.h"

#include <QPointer>
#include <algorithm>

namespace whiskerly {

// Turns the custom cats store's records, progress reports and results into tiles, a progress value
// and a message for the pages. While a file is added, addingCatProgress_ holds a value; the end of
// the add empties it and either shows an error text or clears the old one. messageToken_ ties each
// delayed clearing to the text it was started for. Choosing and removing go through selectCat for
// the choice and leave the files to the store. Callbacks hold a QPointer because they may run
// after the model is gone.
QString CatSettingsViewModel::messageFor(CustomCatAddError error) {
    switch (error) {
    case CustomCatAddError::damaged: return QStringLiteral("This file is damaged. Ask for a new copy.");
    case CustomCatAddError::wrongBuild: return QStringLiteral("This cat is for a different version of Mewtide.");
    case CustomCatAddError::alreadyAdded: return QStringLiteral("This cat is already added.");
    case CustomCatAddError::olderVersion: return QStringLiteral("You already have a newer version of this cat.");
    case CustomCatAddError::serverTrouble: return QStringLiteral("This cat couldn't be saved. Try again.");
    }
    // The switch has no default, so a compiler can warn when an error is added without a text;
    // this covers a value outside the list.
    return QString();
}

bool CatSettingsViewModel::supportsCustomCats() const {
    return lookServices_ && lookServices_->customCats().supportsCustomCats();
}

CatEntries CatSettingsViewModel::customTiles() const {
    if (!supportsCustomCats()) return {};
    std::vector<const CustomCatRecord*> records;
    for (const CustomCatRecord& record : lookServices_->customCats().index().cats) records.push_back(&record);
    // Stable, so cats with an equal addedAt keep their index order and their tiles do not swap
    // places.
    std::stable_sort(records.begin(), records.end(),
                     [](const CustomCatRecord* a, const CustomCatRecord* b) { return a->addedAt < b->addedAt; });
    CatEntries entries;
    for (const CustomCatRecord* record : records) entries.push_back({record->lookID(), record->manifest.displayName});
    return entries;
}

void CatSettingsViewModel::setAddingCatProgress(std::optional<double> progress) {
    if (addingCatProgress_ == progress) return;
    addingCatProgress_ = progress;
    emit addingCatProgressChanged();
}

void CatSettingsViewModel::setCustomCatMessage(std::optional<QString> message) {
    if (customCatMessage_ == message) return;
    customCatMessage_ = std::move(message);
    emit customCatMessageChanged();
}

void CatSettingsViewModel::addCustomCat(const QString& path) {
    // The progress doubles as the busy flag: it holds a value from here until the done callback
    // empties it.
    if (!lookServices_ || addingCatProgress_) return;
    // Set before the add starts, since a report that finds no value is dropped.
    setAddingCatProgress(0.05);
    QPointer<CatSettingsViewModel> self(this);
    const auto add = addCustomCatFile ? addCustomCatFile
                                      : [services = lookServices_](const QString& file, CustomCats::Progress progress,
                                                                   CustomCats::Done done) {
                                            services->customCats().add(file, std::move(progress), std::move(done));
                                        };
    add(path,
        [self](double fraction) {
            // Never backwards, whatever order the reports come in.
            if (!self || !self->addingCatProgress_) return;
            // With 0.4 showing, a report of 0.3 leaves 0.4 and one of 0.6 moves it on; the first
            // reports cannot fall below 0.05.
            self->setAddingCatProgress(std::max(fraction, *self->addingCatProgress_));
        },
        [self](const std::expected<QString, CustomCatAddError>& result) {
            if (!self) return;
            // Emptied on success and failure alike, or no further file could be added.
            self->setAddingCatProgress(std::nullopt);
            if (!result) {
                self->showCustomCatMessage(messageFor(result.error()));
                return;
            }
            ++self->messageToken_;
            self->setCustomCatMessage(std::nullopt);
        });
}

void CatSettingsViewModel::showCustomCatMessage(const std::optional<QString>& text) {
    // Text A takes token 1 and text B, two seconds later, token 2. A's clearing at 6 s finds 2 and
    // leaves B, which its own clearing removes at 8 s.
    const int token = ++messageToken_;
    setCustomCatMessage(text);
    if (!text || !schedule) return;
    QPointer<CatSettingsViewModel> self(this);
    // A newer text or a successful add moves the token on: this clearing then does nothing.
    schedule(messageSeconds, [self, token] {
        if (self && self->messageToken_ == token) self->setCustomCatMessage(std::nullopt);
    });
}

void CatSettingsViewModel::chooseCustom(const QString& id) {
    if (!lookServices_) return;
    const auto& statuses = lookServices_->customCats().statuses();
    if (const auto status = statuses.find(id); status == statuses.end() || status->second != CustomCatStatus::ready)
        return;
    // A ready cat must also have reached this model's list of looks before it can be chosen.
    if (std::none_of(cats_.begin(), cats_.end(), [&](const CatCatalogEntry& e) { return e.id == id; })) return;
    // An earlier tap on a look still downloading must not take the choice back when that look
    // arrives.
    pendingSelection_.reset();
    selectCat(id);
}

void CatSettingsViewModel::removeCustom(const QString& id) {
    const bool welcomeThere =
        std::any_of(cats_.begin(), cats_.end(), [](const CatCatalogEntry& e) { return e.id == welcomeLookID; });
    // The new choice is written before the files go, so the cat never shows a removed look.
    if (selectedCatID_ == id && welcomeThere) {
        pendingSelection_.reset();
        selectCat(welcomeLookID);
    }
    if (lookServices_) lookServices_->customCats().remove(id);
}

// Follows the order removeCustom uses, Orange Tabby before the rest, but changes nothing. The
// result is a display name, not an id.
std::optional<QString> CatSettingsViewModel::replacementName(const QString& id) const {
    if (selectedCatID_ != id) return std::nullopt;
    CatEntries remaining;
    for (const CatCatalogEntry& entry : cats_)
        if (entry.id != id) remaining.push_back(entry);
    const auto welcome = std::find_if(remaining.begin(), remaining.end(),
                                      [](const CatCatalogEntry& e) { return e.id == welcomeLookID; });
    if (welcome != remaining.end()) return welcome->displayName;
    // The removed id is no longer in the list, so the selection has to fall to another look.
    const std::optional<QString> next = CatSelection::resolve(id, remaining);
    if (!next) return std::nullopt;
    const auto entry =
        std::find_if(remaining.begin(), remaining.end(), [&](const CatCatalogEntry& e) { return e.id == *next; });
    return entry->displayName;
}

}  // namespace whiskerly
