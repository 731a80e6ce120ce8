#pragma once

#include "CatPacks/PackFileName.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLatin1String>
#include <QString>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace whiskerly {

// The lists of looks the looks folder keeps ("installed.json", "custom.json"): one record per
// look id, sorted by id, written pretty printed as one array under one key. `idOf` gives a
// record's id (a member or a getter).
namespace LookRecordList {

template <class Record, class IDOf>
const Record* find(const std::vector<Record>& records, const QString& id, IDOf idOf) {
    const auto it = std::find_if(records.begin(), records.end(),
                                 [&](const Record& r) { return std::invoke(idOf, r) == id; });
    return it == records.end() ? nullptr : &*it;
}

// Replaces the record with the same id, or adds it, and keeps the list in id order.
template <class Record, class IDOf>
void record(std::vector<Record>& records, Record entry, IDOf idOf) {
    const QString id = std::invoke(idOf, entry);
    std::erase_if(records, [&](const Record& r) { return std::invoke(idOf, r) == id; });
    records.push_back(std::move(entry));
    std::stable_sort(records.begin(), records.end(), [&](const Record& a, const Record& b) {
        return PackFileName::precedes(std::invoke(idOf, a), std::invoke(idOf, b));
    });
}

template <class Record, class IDOf>
std::optional<Record> remove(std::vector<Record>& records, const QString& id, IDOf idOf) {
    const auto it = std::find_if(records.begin(), records.end(),
                                 [&](const Record& r) { return std::invoke(idOf, r) == id; });
    if (it == records.end()) return std::nullopt;
    Record removed = std::move(*it);
    records.erase(it);
    return removed;
}

// Pretty printed, keys sorted, each record by its own toJson().
template <class Record>
QByteArray encoded(const std::vector<Record>& records, QLatin1String key) {
    QJsonArray list;
    for (const Record& r : records) list.append(r.toJson());
    return QJsonDocument(QJsonObject{{key, list}}).toJson(QJsonDocument::Indented);
}

}  // namespace LookRecordList
}  // namespace whiskerly
