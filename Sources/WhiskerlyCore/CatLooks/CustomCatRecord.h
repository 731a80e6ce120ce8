#pragma once

#include "CatLooks/CustomCatHeader.h"
#include "CatPacks/CatManifest.h"
#include "Platform/Date.h"

#include <QJsonObject>
#include <QString>
#include <optional>

namespace whiskerly {

// One added custom cat as "custom.json" records it; every key is required.
struct CustomCatRecord {
    CustomCatHeader header;  // verified when the cat was added
    QString pcatFile;        // in the custom cats folder
    QString previewFile;     // in the custom cats folder; may not exist
    CatManifest manifest;    // as validated when the cat was added
    Date addedAt;            // whole seconds

    bool operator==(const CustomCatRecord&) const = default;

    const QString& lookID() const { return header.lookID; }

    QJsonObject toJson() const;
    static std::optional<CustomCatRecord> fromJson(const QJsonObject& object);
};

}  // namespace whiskerly
