#pragma once

#include "CatLooks/CatCatalog.h"
#include "CatPacks/CatManifest.h"
#include "Platform/Date.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace whiskerly {

// One downloaded look as "installed.json" records it; every key is required.
struct InstalledLook {
    QString id;
    QString file;         // the pack file's name in the installed-looks folder
    QString sha256;       // from the catalog
    std::int64_t bytes = 0;
    QString previewFile;  // beside the pack
    CatManifest manifest;
    Date installedAt;     // whole seconds, as the file holds it

    bool operator==(const InstalledLook&) const = default;

    QJsonObject toJson() const;
    static std::optional<InstalledLook> fromJson(const QJsonObject& object);
};

// The content of "installed.json". After record() it holds one record per id, sorted by id.
struct InstalledLooksIndex {
    std::vector<InstalledLook> looks;

    bool operator==(const InstalledLooksIndex&) const = default;

    const InstalledLook* look(const QString& id) const;
    // The catalog's looks, in its order, installed with another pack digest.
    std::vector<CatCatalog::Look> outdated(const CatCatalog& catalog) const;
    void record(InstalledLook look);
    std::optional<InstalledLook> remove(const QString& id);

    // Pretty printed, keys sorted, dates in whole seconds.
    QByteArray encoded() const;
    // Never fails: bytes that do not decode give an empty index, and each record that does not
    // decode, names an unsafe file or carries another look's manifest is dropped on its own.
    // `dropped`, when given, counts the records left out (-1 for a file that does not decode).
    static InstalledLooksIndex decode(const QByteArray& bytes, int* dropped = nullptr);
};

}  // namespace whiskerly
