#include "Settings/UserDefaultsPreferencesRepository.h"

#include "Platform/Json.h"
#include "Platform/Log.h"
#include "Settings/ReplacedSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>
#include <vector>

namespace whiskerly {

const QString UserDefaultsPreferencesRepository::key = QStringLiteral("app.preferences.v1");
const QString UserDefaultsPreferencesRepository::corruptBackupKey = QStringLiteral("app.preferences.corrupt");

namespace {

struct StoredPreferences {
    AppPreferences preferences;
    // The stored values that decoding replaced, by key.
    QStringList replacedKeys;
};

std::optional<StoredPreferences> decodeStored(const QByteArray& bytes) {
    const auto object = Json::parseObject(bytes);
    if (!object) return std::nullopt;
    auto decoded = AppPreferences::fromJson(*object);
    if (!decoded) return std::nullopt;
    if (decoded->schemaVersion < AppPreferences::oldestReadableSchemaVersion ||
        decoded->schemaVersion > AppPreferences::currentSchemaVersion)
        return std::nullopt;
    // Compared before the schema version is brought up to date, which is no replacement.
    const auto written = decoded->toJson();
    return StoredPreferences{decoded->validated(),
                             written ? ReplacedSettings::keys(*object, *written) : QStringList()};
}

std::optional<QByteArray> encode(const AppPreferences& preferences) {
    auto object = preferences.toJson();
    if (!object) return std::nullopt;
    return Json::compact(*object);
}

// JSON has no form for an infinite or undefined number (the JSON writer would put null there).
bool isFiniteThroughout(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Double: return std::isfinite(value.toDouble());
    case QMetaType::Float: return std::isfinite(value.toFloat());
    case QMetaType::QVariantList:
        for (const auto& item : value.toList())
            if (!isFiniteThroughout(item)) return false;
        return true;
    case QMetaType::QVariantMap:
        for (const auto& item : value.toMap())
            if (!isFiniteThroughout(item)) return false;
        return true;
    default: return true;
    }
}

// A stored value that is not data, kept as its JSON text. Nothing when JSON cannot hold it.
std::optional<QByteArray> backupText(const QVariant& value) {
    if (!isFiniteThroughout(value)) return std::nullopt;
    const QJsonValue json = QJsonValue::fromVariant(value);
    if (json.isUndefined()) return std::nullopt;
    // A JSON document holds only arrays and objects: write a one-element array and unwrap it.
    const QByteArray wrapped = QJsonDocument(QJsonArray{json}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

}  // namespace

UserDefaultsPreferencesRepository::UserDefaultsPreferencesRepository(UserDefaults& defaults) : defaults_(defaults) {
    load();
}

UserDefaultsPreferencesRepository::~UserDefaultsPreferencesRepository() = default;

void UserDefaultsPreferencesRepository::load() {
    const QVariant stored = defaults_.object(key);
    const auto data = defaults_.data(key);
    if (data) {
        if (auto decoded = decodeStored(*data)) {
            // The key is public; the value may be personal and is left out.
            for (const QString& replaced : decoded->replacedKeys)
                qCWarning(Log::settings).noquote()
                    << QStringLiteral("Stored setting %1 was out of range or of the wrong type; replaced").arg(Log::pub(replaced));
            // Nothing is written: an older record stays as stored until the first update.
            preferences_ = decoded->preferences;
            return;
        }
        defaults_.set(corruptBackupKey, *data);
        recovered_ = true;
        qCCritical(Log::settings) << "Stored preferences were unreadable; kept a backup and restored defaults";
    } else if (stored.isValid()) {
        recovered_ = true;
        if (auto text = backupText(stored)) {
            defaults_.set(corruptBackupKey, *text);
            qCCritical(Log::settings) << "Stored preferences had an unexpected type; kept a backup and restored defaults";
        } else {
            qCCritical(Log::settings)
                << "Stored preferences had an unexpected type and could not be backed up; restored defaults";
        }
    }
    preferences_ = AppPreferences();
    if (!recovered_) return;  // a first run: the composition root writes the defaults
    if (auto bytes = encode(preferences_))
        defaults_.set(key, *bytes);
    else
        qCCritical(Log::settings) << "Could not encode the default preferences after recovery; they were not persisted";
}

void UserDefaultsPreferencesRepository::write() {
    if (auto bytes = encode(preferences_))
        defaults_.set(key, *bytes);
    else
        qCCritical(Log::settings) << "Could not encode preferences; the change was not persisted";
}

void UserDefaultsPreferencesRepository::update(const Change& change) {
    AppPreferences copy = preferences_;
    if (change) change(copy);
    preferences_ = copy.validated();
    write();
    if (notifying_) {
        // Called from an observer: the round in progress hands out this record to the observers
        // it has not reached yet, and one more round follows for those it already called.
        notificationPending_ = true;
        return;
    }
    notifyObservers();
}

void UserDefaultsPreferencesRepository::notifyObservers() {
    notifying_ = true;
    do {
        notificationPending_ = false;
        // Observers added during a round first hear of the next update.
        const std::vector<std::pair<QUuid, Observer>> round(observers_->begin(), observers_->end());
        for (const auto& [id, observer] : round) {
            // One released during the round may belong to an owner that is gone.
            if (!observers_->contains(id)) continue;
            // A copy: an update made by this observer must not change what it was handed.
            const AppPreferences current = preferences_;
            observer(current);
        }
    } while (notificationPending_);
    notifying_ = false;
}

std::unique_ptr<SettingsObservation> UserDefaultsPreferencesRepository::addObserver(Observer observer) {
    const QUuid id = QUuid::createUuid();
    observers_->emplace(id, std::move(observer));
    std::weak_ptr<Observers> weak = observers_;
    return std::make_unique<SettingsObservation>([weak, id] {
        if (auto observers = weak.lock()) observers->erase(id);
    });
}

bool UserDefaultsPreferencesRepository::hasCorruptBackup(const UserDefaults& defaults) {
    return defaults.data(corruptBackupKey).has_value();
}

bool UserDefaultsPreferencesRepository::importPreferencesIfMissing(const UserDefaults& source,
                                                                   UserDefaults& destination) {
    if (destination.data(key)) return false;
    const auto bytes = source.data(key);
    if (!bytes) return false;
    destination.set(key, *bytes);
    return true;
}

}  // namespace whiskerly
