/*
 * Converts the record of chosen sounds to a JSON object and back, using one set of keys for both
 * directions and the sounds' stored names as values.
 */
#include "Sounds/SoundChoices.h"

namespace whiskerly {

namespace {

// Changing a key leaves choices stored under the old one unread.
const QString petKey = QStringLiteral("pet");
const QString puffKey = QStringLiteral("puff");
const QString reminderKey = QStringLiteral("reminder");
const QString focusChimeKey = QStringLiteral("focusChime");
const QString cheerKey = QStringLiteral("cheer");

}  // namespace

QJsonObject SoundChoices::toJson() const {
    return {{petKey, toString(pet)},
            {puffKey, toString(puff)},
            {reminderKey, toString(reminder)},
            {focusChimeKey, toString(focusChime)},
            {cheerKey, toString(cheer)}};
}

std::expected<SoundChoices, JsonError> SoundChoices::fromJson(const QJsonValue& value) {
    // Without this test toObject() would turn a wrong type into an empty object, and the failure
    // would pass for a record of defaults.
    if (!value.isObject()) return std::unexpected(JsonError::wrongType);
    const QJsonObject object = value.toObject();
    // The fallbacks come from the member initialisers, so the defaults are stated in one place.
    const SoundChoices defaults;
    SoundChoices choices;
    choices.pet = Json::lenientEnum(object, petKey, defaults.pet, soundChoiceFromString);
    choices.puff = Json::lenientEnum(object, puffKey, defaults.puff, soundChoiceFromString);
    choices.reminder = Json::lenientEnum(object, reminderKey, defaults.reminder, soundChoiceFromString);
    choices.focusChime = Json::lenientEnum(object, focusChimeKey, defaults.focusChime, soundChoiceFromString);
    choices.cheer = Json::lenientEnum(object, cheerKey, defaults.cheer, soundChoiceFromString);
    return choices;
}

}  // namespace whiskerly
