#pragma once

#include "Platform/Date.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace whiskerly {

// Why a catalog envelope was refused, in the order of the checks.
enum class CatCatalogError { badSignature, malformed, wrongChannel, older, unsupportedFormat, unsafeFileName };

QString toString(CatCatalogError error);

// The signed list of downloadable looks. Every key of every record is required; a missing key,
// a wrong type, an unknown channel or a date that is not whole seconds fails the whole payload.
struct CatCatalog {
    enum class Channel { live, staging };

    struct FileRef {
        QString file;
        QString sha256;  // 64 lower-case hex digits
        bool operator==(const FileRef&) const = default;
    };

    struct PackRef {
        QString file;
        std::int64_t bytes = 0;
        QString sha256;
        bool operator==(const PackRef&) const = default;
    };

    struct Look {
        QString id;
        QString displayName;
        std::int64_t order = 0;  // the maker's; carried, not interpreted
        FileRef preview;
        PackRef pack;
        bool operator==(const Look&) const = default;

        QJsonObject toJson() const;
        static std::optional<Look> fromJson(const QJsonObject& object);
    };

    static constexpr std::int64_t currentFormat = 1;

    std::int64_t formatVersion = currentFormat;
    Date generatedAt;
    Channel channel = Channel::live;
    std::vector<Look> looks;  // the maker's order

    bool operator==(const CatCatalog&) const = default;

    QJsonObject toJson() const;
    static std::optional<CatCatalog> fromJson(const QJsonObject& object);
    // The payload bytes a signer signs: compact JSON, sorted keys, `generatedAt` rounded down
    // to its whole second.
    QByteArray payloadData() const;
    // The payload bytes back; none for anything that is not a whole catalog.
    static std::optional<CatCatalog> decodePayload(const QByteArray& bytes);

    const Look* look(const QString& id) const;
};

QString toString(CatCatalog::Channel channel);
std::optional<CatCatalog::Channel> channelFromString(const QString& text);

}  // namespace whiskerly
