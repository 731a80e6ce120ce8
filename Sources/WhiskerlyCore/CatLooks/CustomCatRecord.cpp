/*
 * Stores one added cat as JSON and restores it, leaving header and manifest to their own
 * converters. Reading is all or nothing: a single missing or unreadable part gives no record. File
 * names and matching ids are checked by `CustomCatsIndex::decode`, not here.
 */
#include "CatLooks/CustomCatRecord.h"

#include "Platform/IsoDate.h"
#include "Platform/Json.h"

namespace whiskerly {

QJsonObject CustomCatRecord::toJson() const {
    return QJsonObject{
        {QStringLiteral("header"), header.toJson()},
        {QStringLiteral("pcatFile"), pcatFile},
        {QStringLiteral("previewFile"), previewFile},
        {QStringLiteral("manifest"), manifest.toJson()},
        {QStringLiteral("addedAt"), IsoDate::write(addedAt)},
    };
}

std::optional<CustomCatRecord> CustomCatRecord::fromJson(const QJsonObject& object) {
    const QJsonValue headerValue = object.value(QLatin1String("header"));
    const QJsonValue manifestValue = object.value(QLatin1String("manifest"));
    const auto pcat = Json::decode<QString>(object.value(QLatin1String("pcatFile")));
    const auto preview = Json::decode<QString>(object.value(QLatin1String("previewFile")));
    const auto added = Json::decode<QString>(object.value(QLatin1String("addedAt")));
    // The two nested values are tested for being objects, since `toObject()` would quietly turn
    // another type into an empty object.
    if (!headerValue.isObject() || !manifestValue.isObject() || !pcat || !preview || !added) return std::nullopt;
    auto header = CustomCatHeader::fromJson(headerValue.toObject());
    auto manifest = CatManifest::fromJson(manifestValue.toObject());
    const auto addedAt = IsoDate::read(*added);
    if (!header || !manifest || !addedAt) return std::nullopt;
    // Filled by position in the struct's order; `pcatFile` and `previewFile` share a type, so a
    // swap would go unnoticed.
    return CustomCatRecord{std::move(*header), *pcat, *preview, std::move(*manifest), *addedAt};
}

}  // namespace whiskerly
