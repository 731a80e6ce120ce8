#pragma once

#include "CatLooks/CustomCatHeader.h"
#include "CatLooks/CustomCatRecord.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace whiskerly {

// What adding a file means for the cats already added. Only the id and the version count.
struct CustomCatAddDecision {
    enum class Kind { add, replace, alreadyAdded, olderThanInstalled };
    Kind kind = Kind::add;
    std::optional<CustomCatRecord> old;  // replace: the record it supersedes

    bool operator==(const CustomCatAddDecision&) const = default;
};

// The content of "custom.json". After record() it holds one record per look id, sorted by id.
// A value; no file access.
struct CustomCatsIndex {
    std::vector<CustomCatRecord> cats;

    bool operator==(const CustomCatsIndex&) const = default;

    const CustomCatRecord* cat(const QString& lookID) const;
    CustomCatAddDecision decide(const CustomCatHeader& incoming) const;
    void record(CustomCatRecord record);
    std::optional<CustomCatRecord> remove(const QString& lookID);

    // Pretty printed, keys sorted, dates in whole seconds.
    QByteArray encoded() const;
    // Never fails. Bytes that do not decode as a whole (one broken record included) give an
    // empty index; records with an invalid id, an unsafe file name or another look's manifest
    // are dropped, the rest keep the file's order. `dropped`, when given, counts the records
    // left out (-1 for a file that does not decode).
    static CustomCatsIndex decode(const QByteArray& bytes, int* dropped = nullptr);
};

}  // namespace whiskerly
