#pragma once

#include "CatLooks/CatCatalog.h"
#include "Platform/Date.h"

#include <QJsonObject>
#include <QString>
#include <optional>

namespace whiskerly {

// The signed header of a custom cat file. Every key is required; other keys are ignored.
struct CustomCatHeader {
    static constexpr qint64 currentFormat = 1;
    static constexpr qint64 maxVersion = 9999;

    qint64 formatVersion = currentFormat;
    QString lookID;
    qint64 version = 1;
    QString displayName;
    CatCatalog::Channel channel = CatCatalog::Channel::live;
    QString packSHA256;  // 64 lower-case hex digits
    qint64 packBytes = 0;
    Date createdAt;      // whole seconds in the file

    bool operator==(const CustomCatHeader&) const = default;

    QJsonObject toJson() const;
    // Types and presence only; the value rules are the reader's.
    static std::optional<CustomCatHeader> fromJson(const QJsonObject& object);
};

}  // namespace whiskerly
