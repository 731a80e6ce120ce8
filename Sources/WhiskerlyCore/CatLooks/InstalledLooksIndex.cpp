#include "CatLooks/InstalledLooksIndex.h"

#include "CatPacks/PackFileName.h"
#include "Platform/IsoDate.h"
#include "Platform/Json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

namespace whiskerly {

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
    if (!id || !file || !sha || !bytes || !preview || !date || !manifestValue.isObject()) return std::nullopt;
    const auto installedAt = IsoDate::read(*date);
    auto manifest = CatManifest::fromJson(manifestValue.toObject());
    if (!installedAt || !manifest) return std::nullopt;
    return InstalledLook{*id, *file, *sha, *bytes, *preview, std::move(*manifest), *installedAt};
}

const InstalledLook* InstalledLooksIndex::look(const QString& id) const {
    const auto it = std::find_if(looks.begin(), looks.end(), [&](const InstalledLook& l) { return l.id == id; });
    return it == looks.end() ? nullptr : &*it;
}

std::vector<CatCatalog::Look> InstalledLooksIndex::outdated(const CatCatalog& catalog) const {
    std::vector<CatCatalog::Look> result;
    for (const CatCatalog::Look& entry : catalog.looks)
        if (const InstalledLook* installed = look(entry.id); installed && installed->sha256 != entry.pack.sha256)
            result.push_back(entry);
    return result;
}

void InstalledLooksIndex::record(InstalledLook look) {
    std::erase_if(looks, [&](const InstalledLook& l) { return l.id == look.id; });
    looks.push_back(std::move(look));
    std::stable_sort(looks.begin(), looks.end(),
                     [](const InstalledLook& a, const InstalledLook& b) { return PackFileName::precedes(a.id, b.id); });
}

std::optional<InstalledLook> InstalledLooksIndex::remove(const QString& id) {
    const auto it = std::find_if(looks.begin(), looks.end(), [&](const InstalledLook& l) { return l.id == id; });
    if (it == looks.end()) return std::nullopt;
    InstalledLook removed = std::move(*it);
    looks.erase(it);
    return removed;
}

QByteArray InstalledLooksIndex::encoded() const {
    QJsonArray list;
    for (const InstalledLook& l : looks) list.append(l.toJson());
    return QJsonDocument(QJsonObject{{QStringLiteral("looks"), list}}).toJson(QJsonDocument::Indented);
}

InstalledLooksIndex InstalledLooksIndex::decode(const QByteArray& bytes, int* dropped) {
    int ignored = 0;
    int& left = dropped ? *dropped : ignored;
    left = -1;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return {};
    const QJsonValue list = document.object().value(QLatin1String("looks"));
    if (!list.isArray()) return {};
    left = 0;
    InstalledLooksIndex index;
    for (const QJsonValue& value : list.toArray()) {
        ++left;
        if (!value.isObject()) continue;
        auto record = InstalledLook::fromJson(value.toObject());
        if (!record || !PackFileName::isSafe(record->file) || !PackFileName::isSafe(record->previewFile) ||
            record->manifest.id != record->id)
            continue;
        index.looks.push_back(std::move(*record));
        --left;
    }
    return index;
}

}  // namespace whiskerly
