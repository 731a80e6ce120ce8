#pragma once

#include "Platform/UserDefaults.h"
#include "Settings/SettingsStore.h"

#include <QUuid>
#include <map>
#include <memory>

namespace whiskerly {

// The settings store over a user-defaults domain: the record is kept in memory and written as
// UTF-8 JSON data under `key` on every update. Construction reads the stored value once; an
// unusable one is backed up under `corruptBackupKey` and replaced by the defaults. Never fails.
class UserDefaultsPreferencesRepository final : public SettingsStore {
public:
    static const QString key;               // "app.preferences.v1"
    static const QString corruptBackupKey;  // "app.preferences.corrupt"

    // `defaults` must outlive the repository.
    explicit UserDefaultsPreferencesRepository(UserDefaults& defaults);
    ~UserDefaultsPreferencesRepository() override;

    AppPreferences preferences() const override { return preferences_; }
    void update(const Change& change) override;
    [[nodiscard]] std::unique_ptr<SettingsObservation> addObserver(Observer observer) override;

    // True when construction found a stored value it could not use and restored defaults.
    bool recoveredFromCorruptPreferences() const { return recovered_; }

    // Whether a backup of an unusable stored record exists.
    static bool hasCorruptBackup(const UserDefaults& defaults);
    // Copies the stored record's bytes from `source` when `destination` has none; true when it
    // copied. Nothing is decoded here.
    static bool importPreferencesIfMissing(const UserDefaults& source, UserDefaults& destination);

private:
    using Observers = std::map<QUuid, Observer>;

    void load();
    void write();
    void notifyObservers();

    UserDefaults& defaults_;
    std::shared_ptr<Observers> observers_ = std::make_shared<Observers>();
    bool recovered_ = false;
    AppPreferences preferences_;
    bool notifying_ = false;
    bool notificationPending_ = false;
};

}  // namespace whiskerly
