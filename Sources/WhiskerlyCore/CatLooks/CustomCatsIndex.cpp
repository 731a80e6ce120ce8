/*
 * Keeps the list of added custom cats, decides what an incoming file means for it, and converts it
 * to and from bytes. Lookup and changes go through `LookRecordList`, keyed by the id in each
 * record's header. `decide` changes nothing; the caller follows it with `record`.
 */
#include "CatLooks/CustomCatsIndex.h"

#include "CatLooks/CustomCatID.h"
#include "CatLooks/LookRecordList.h"
#include "CatPacks/PackFileName.h"
#include "Platform/Json.h"

#include <QJsonArray>

namespace whiskerly {

// The pointer leads into `cats`, so it must not be kept across `record` or `remove`.
const CustomCatRecord* CustomCatsIndex::cat(const QString& lookID) const {
    return LookRecordList::find(cats, lookID, &CustomCatRecord::lookID);
}

CustomCatAddDecision CustomCatsIndex::decide(const CustomCatHeader& incoming) const {
    const CustomCatRecord* existing = cat(incoming.lookID);
    if (!existing) return {CustomCatAddDecision::Kind::add, std::nullopt};
    // With version 3 stored, 4 replaces it, 3 is already added and 2 is older. The old record is
    // copied out, so it outlives the later `record` call.
    if (existing->header.version < incoming.version) return {CustomCatAddDecision::Kind::replace, *existing};
    if (existing->header.version == incoming.version) return {CustomCatAddDecision::Kind::alreadyAdded, std::nullopt};
    return {CustomCatAddDecision::Kind::olderThanInstalled, std::nullopt};
}

void CustomCatsIndex::record(CustomCatRecord record) {
    LookRecordList::record(cats, std::move(record), &CustomCatRecord::lookID);
}

std::optional<CustomCatRecord> CustomCatsIndex::remove(const QString& lookID) {
    return LookRecordList::remove(cats, lookID, &CustomCatRecord::lookID);
}

QByteArray CustomCatsIndex::encoded() const { return LookRecordList::encoded(cats, QLatin1String("cats")); }

CustomCatsIndex CustomCatsIndex::decode(const QByteArray& bytes, int* dropped) {
    int ignored = 0;
    int& left = dropped ? *dropped : ignored;
    // Set before the first early return, so each refusal of the whole file reports -1.
    left = -1;
    const std::optional<QJsonObject> document = Json::parseObject(bytes);
    if (!document) return {};
    const QJsonValue list = document->value(QLatin1String("cats"));
    // A document without the key counts as an empty list, not as a failure; `InstalledLooksIndex`
    // reports -1 here.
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
    // From here on the file counts as decoded, and only single records can drop out.
    left = 0;
    CustomCatsIndex index;
    for (CustomCatRecord& record : decoded) {
        if (!CustomCatID::isValid(record.lookID()) || !PackFileName::isSafe(record.pcatFile) ||
            !PackFileName::isSafe(record.previewFile) || record.manifest.id != record.lookID()) {
            ++left;
            continue;
        }
        // File order and repeated ids are kept as they come; `record` is what sorts and merges.
        index.cats.push_back(std::move(record));
    }
    return index;
}

}  // namespace whiskerly
