#include "CatLooks/CustomCatsIndex.h"

#include "CatLooks/CustomCatID.h"
#include "CatPacks/PackFileName.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

namespace whiskerly {

const CustomCatRecord* CustomCatsIndex::cat(const QString& lookID) const {
    const auto it = std::find_if(cats.begin(), cats.end(), [&](const CustomCatRecord& r) { return r.lookID() == lookID; });
    return it == cats.end() ? nullptr : &*it;
}

CustomCatAddDecision CustomCatsIndex::decide(const CustomCatHeader& incoming) const {
    const CustomCatRecord* existing = cat(incoming.lookID);
    if (!existing) return {CustomCatAddDecision::Kind::add, std::nullopt};
    if (existing->header.version < incoming.version) return {CustomCatAddDecision::Kind::replace, *existing};
    if (existing->header.version == incoming.version) return {CustomCatAddDecision::Kind::alreadyAdded, std::nullopt};
    return {CustomCatAddDecision::Kind::olderThanInstalled, std::nullopt};
}

void CustomCatsIndex::record(CustomCatRecord record) {
    std::erase_if(cats, [&](const CustomCatRecord& r) { return r.lookID() == record.lookID(); });
    cats.push_back(std::move(record));
    // Custom ids are ASCII: plain comparison is byte order.
    std::stable_sort(cats.begin(), cats.end(),
                     [](const CustomCatRecord& a, const CustomCatRecord& b) { return a.lookID() < b.lookID(); });
}

std::optional<CustomCatRecord> CustomCatsIndex::remove(const QString& lookID) {
    const auto it = std::find_if(cats.begin(), cats.end(), [&](const CustomCatRecord& r) { return r.lookID() == lookID; });
    if (it == cats.end()) return std::nullopt;
    CustomCatRecord removed = std::move(*it);
    cats.erase(it);
    return removed;
}

QByteArray CustomCatsIndex::encoded() const {
    QJsonArray list;
    for (const CustomCatRecord& r : cats) list.append(r.toJson());
    return QJsonDocument(QJsonObject{{QStringLiteral("cats"), list}}).toJson(QJsonDocument::Indented);
}

CustomCatsIndex CustomCatsIndex::decode(const QByteArray& bytes, int* dropped) {
    int ignored = 0;
    int& left = dropped ? *dropped : ignored;
    left = -1;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return {};
    const QJsonValue list = document.object().value(QLatin1String("cats"));
    if (list.isUndefined()) {
        left = 0;
        return {};
    }
    if (!list.isArray()) return {};
    // One record that does not decode costs the whole list.
    std::vector<CustomCatRecord> decoded;
    for (const QJsonValue& value : list.toArray()) {
        auto record = value.isObject() ? CustomCatRecord::fromJson(value.toObject()) : std::nullopt;
        if (!record) return {};
        decoded.push_back(std::move(*record));
    }
    left = 0;
    CustomCatsIndex index;
    for (CustomCatRecord& record : decoded) {
        if (!CustomCatID::isValid(record.lookID()) || !PackFileName::isSafe(record.pcatFile) ||
            !PackFileName::isSafe(record.previewFile) || record.manifest.id != record.lookID()) {
            ++left;
            continue;
        }
        index.cats.push_back(std::move(record));
    }
    return index;
}

}  // namespace whiskerly
