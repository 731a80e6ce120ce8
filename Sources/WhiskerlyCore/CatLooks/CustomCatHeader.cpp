/*
 * Turns the custom cat header into JSON and back. `CustomCatFile` signs and parses this object,
 * and `CustomCatRecord` nests it in its own, so a renamed key affects both stored forms.
 */
#include "CatLooks/CustomCatHeader.h"

#include "Platform/IsoDate.h"
#include "Platform/Json.h"

namespace whiskerly {

QJsonObject CustomCatHeader::toJson() const {
    return QJsonObject{
        {QStringLiteral("formatVersion"), formatVersion},
        {QStringLiteral("lookID"), lookID},
        {QStringLiteral("version"), version},
        {QStringLiteral("displayName"), displayName},
        {QStringLiteral("channel"), toString(channel)},
        {QStringLiteral("packSHA256"), packSHA256},
        {QStringLiteral("packBytes"), packBytes},
        {QStringLiteral("createdAt"), IsoDate::write(createdAt)},
    };
}

std::optional<CustomCatHeader> CustomCatHeader::fromJson(const QJsonObject& object) {
    // Each field is decoded on its own and judged together below; one empty result refuses the
    // whole header. A `formatVersion` of 7 passes here and is refused by `CustomCatFile::read`.
    const auto format = Json::decode<qint64>(object.value(QLatin1String("formatVersion")));
    const auto lookID = Json::decode<QString>(object.value(QLatin1String("lookID")));
    const auto version = Json::decode<qint64>(object.value(QLatin1String("version")));
    const auto name = Json::decode<QString>(object.value(QLatin1String("displayName")));
    const auto channelText = Json::decode<QString>(object.value(QLatin1String("channel")));
    const auto sha = Json::decode<QString>(object.value(QLatin1String("packSHA256")));
    const auto bytes = Json::decode<qint64>(object.value(QLatin1String("packBytes")));
    const auto created = Json::decode<QString>(object.value(QLatin1String("createdAt")));
    if (!format || !lookID || !version || !name || !channelText || !sha || !bytes || !created) return std::nullopt;
    const auto channel = channelFromString(*channelText);
    const auto createdAt = IsoDate::read(*created);
    if (!channel || !createdAt) return std::nullopt;
    // Filled by position, so the order must follow the struct's declaration. Three of the fields
    // are QStrings, and swapping them would still compile.
    return CustomCatHeader{*format, *lookID, *version, *name, *channel, *sha, *bytes, *createdAt};
}

}  // namespace whiskerly
