/*
 * Keeps the list of downloaded looks, compares it with a catalog, and converts it to and from
 * bytes. Lookup and changes go through `LookRecordList`, keyed by `id`. Decoding judges each
 * record separately, unlike `CustomCatsIndex`, where one unreadable record discards the list.
 */
#include "CatLooks/InstalledLooksIndex.h"

#include "CatLooks/LookRecordList.h"
#include "CatPacks/PackFileName.h"
#include "Platform/IsoDate.h"
#include "Platform/Json.h"

#include <QJsonArray>

namespace whiskerly {

// The keys must match those in `fromJson`. `bytes` is cast because std::int64_t is `long` on some
// platforms, which QJsonValue can't convert without ambiguity.
QJsonObject InstalledLook::toJson() const {
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("file"), file},
        {QStringLiteral("sha256"), sha256},
        {QStringLiteral("bytes"), qint64(bytes)},
        {QStringLiteral("previewFile"), previewFile},
        {QStringLiteral("manifest"), manifest.toJson()},
        {QStringLiteral("installedAt"), IsoDate::write(installedAt)},
    };
}

std::optional<InstalledLook> InstalledLook::fromJson(const QJsonObject& object) {
    const auto id = Json::decode<QString>(object.value(QLatin1String("id")));
    const auto file = Json::decode<QString>(object.value(QLatin1String("file")));
    const auto sha = Json::decode<QString>(object.value(QLatin1String("sha256")));
    const auto bytes = Json::decode<qint64>(object.value(QLatin1String("bytes")));
    const auto preview = Json::decode<QString>(object.value(QLatin1String("previewFile")));
    const auto date = Json::decode<QString>(object.value(QLatin1String("installedAt")));
    const QJsonValue manifestValue = object.value(QLatin1String("manifest"));
    // The manifest is tested for being an object first, since `toObject()` on another type gives
    // an empty one.
    if (!id || !file || !sha || !bytes || !preview || !date || !manifestValue.isObject()) return std::nullopt;
    const auto installedAt = IsoDate::read(*date);
    auto manifest = CatManifest::fromJson(manifestValue.toObject());
    if (!installedAt || !manifest) return std::nullopt;
    // Filled by position, so the order must follow the struct; four fields are QStrings and a swap
    // would compile.
    return InstalledLook{*id, *file, *sha, *bytes, *preview, std::move(*manifest), *installedAt};
}

// Null when the id isn't installed. The pointer leads into `looks` and must not be kept across
// `record` or `remove`.
const InstalledLook* InstalledLooksIndex::look(const QString& id) const {
    return LookRecordList::find(looks, id, &InstalledLook::id);
}

std::vector<CatCatalog::Look> InstalledLooksIndex::outdated(const CatCatalog& catalog) const {
    std::vector<CatCatalog::Look> result;
    // Driven by the catalog: a look that isn't installed is skipped, and so is an installed one
    // the catalog no longer lists. Any digest difference counts, with no notion of newer or older.
    for (const CatCatalog::Look& entry : catalog.looks)
        if (const InstalledLook* installed = look(entry.id); installed && installed->sha256 != entry.pack.sha256)
            result.push_back(entry);
    return result;
}

void InstalledLooksIndex::record(InstalledLook look) { LookRecordList::record(looks, std::move(look), &InstalledLook::id); }

std::optional<InstalledLook> InstalledLooksIndex::remove(const QString& id) {
    return LookRecordList::remove(looks, id, &InstalledLook::id);
}

QByteArray InstalledLooksIndex::encoded() const { return LookRecordList::encoded(looks, QLatin1String("looks")); }

InstalledLooksIndex InstalledLooksIndex::decode(const QByteArray& bytes, int* dropped) {
    int ignored = 0;
    int& left = dropped ? *dropped : ignored;
    // Stays -1 on the early returns below, including a document without a "looks" array.
    left = -1;
    const std::optional<QJsonObject> document = Json::parseObject(bytes);
    if (!document) return {};
    const QJsonValue list = document->value(QLatin1String("looks"));
    if (!list.isArray()) return {};
    left = 0;
    InstalledLooksIndex index;
    for (const QJsonValue& value : list.toArray()) {
        // Each entry is counted as dropped up front and taken back once it is kept, so each
        // `continue` needs no counting of its own. With three entries and a bad second one, `left`
        // goes 1, 0, 1, 2, 1 and ends at 1.
        ++left;
        if (!value.isObject()) continue;
        auto record = InstalledLook::fromJson(value.toObject());
        // The file names are checked before a record is kept, and the manifest must carry the
        // record's own id.
        if (!record || !PackFileName::isSafe(record->file) || !PackFileName::isSafe(record->previewFile) ||
            record->manifest.id != record->id)
            continue;
        index.looks.push_back(std::move(*record));
        --left;
    }
    return index;
}

}  // namespace whiskerly
