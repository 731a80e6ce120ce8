#pragma once

#include "Platform/Json.h"
#include "Sounds/SoundChoice.h"

#include <QJsonObject>
#include <expected>

namespace whiskerly {

// The sound chosen for each of the five events the cat makes a sound for.
struct SoundChoices {
    SoundChoice pet = SoundChoice::randomMeow;
    SoundChoice puff = SoundChoice::poof;
    SoundChoice reminder = SoundChoice::shortMeow;
    SoundChoice focusChime = SoundChoice::glass;
    SoundChoice cheer = SoundChoice::hero;

    QJsonObject toJson() const;
    // Lenient per key (an unknown name or a wrong type gives that key's default); fails only
    // when the value is not an object.
    static std::expected<SoundChoices, JsonError> fromJson(const QJsonValue& value);

    bool operator==(const SoundChoices&) const = default;
};

}  // namespace whiskerly
