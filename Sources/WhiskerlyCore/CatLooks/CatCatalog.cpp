/*
 * Converts the look catalog between its structs and JSON, in both directions. Writing runs from
 * payloadData through toJson to each look's own toJson; reading runs from decodePayload through
 * fromJson to Look::fromJson. Reading is all or nothing: the first part that does not decode turns
 * the whole result into nullopt, so a caller does not receive a partly filled catalog. These
 * functions check shape and types, while limits on values such as file names and sizes are left to
 * CatCatalogVerifier.
 */
#include "CatLooks/CatCatalog.h"

#include "Platform/IsoDate.h"
#include "Platform/Json.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace whiskerly {

// The switch has no default, so a compiler can warn when a new error lacks a name. The return
// after it covers a value outside the enumerators.
QString toString(CatCatalogError error) {
    switch (error) {
    case CatCatalogError::badSignature: return QStringLiteral("badSignature");
    case CatCatalogError::malformed: return QStringLiteral("malformed");
    case CatCatalogError::wrongChannel: return QStringLiteral("wrongChannel");
    case CatCatalogError::older: return QStringLiteral("older");
    case CatCatalogError::unsupportedFormat: return QStringLiteral("unsupportedFormat");
    case CatCatalogError::unsafeFileName: return QStringLiteral("unsafeFileName");
    }
    return QStringLiteral("malformed");
}

QString toString(CatCatalog::Channel channel) {
    return channel == CatCatalog::Channel::staging ? QStringLiteral("staging") : QStringLiteral("live");
}

// Matches the exact spellings that toString writes, so the two must change together or a written
// catalog can no longer be read. The comparison is case-sensitive: "Live" gives none.
std::optional<CatCatalog::Channel> channelFromString(const QString& text) {
    if (text == QLatin1String("live")) return CatCatalog::Channel::live;
    if (text == QLatin1String("staging")) return CatCatalog::Channel::staging;
    return std::nullopt;
}

namespace {

std::optional<QString> catalogText(const QJsonObject& object, const char* key) {
    return Json::decode<QString>(object.value(QLatin1String(key)));
}

// Decodes as qint64, which on some platforms is a different 64-bit type from std::int64_t; the
// optional converts on return.
std::optional<std::int64_t> catalogInteger(const QJsonObject& object, const char* key) {
    return Json::decode<qint64>(object.value(QLatin1String(key)));
}

std::optional<CatCatalog::FileRef> fileRefFromJson(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    const QJsonObject o = value.toObject();
    const auto file = catalogText(o, "file");
    const auto sha = catalogText(o, "sha256");
    if (!file || !sha) return std::nullopt;
    return CatCatalog::FileRef{*file, *sha};
}

// Any integer is accepted for the size here, even zero or a negative one.
// CatCatalogVerifier::check sets the range.
std::optional<CatCatalog::PackRef> packRefFromJson(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    const QJsonObject o = value.toObject();
    const auto file = catalogText(o, "file");
    const auto bytes = catalogInteger(o, "bytes");
    const auto sha = catalogText(o, "sha256");
    if (!file || !bytes || !sha) return std::nullopt;
    return CatCatalog::PackRef{*file, *bytes, *sha};
}

}  // namespace

// The casts to qint64 pick one QJsonValue constructor; where std::int64_t is `long`, the call
// would otherwise be ambiguous. The keys must stay the ones fromJson asks for.
QJsonObject CatCatalog::Look::toJson() const {
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("displayName"), displayName},
        {QStringLiteral("order"), qint64(order)},
        {QStringLiteral("preview"), QJsonObject{{QStringLiteral("file"), preview.file},
                                                {QStringLiteral("sha256"), preview.sha256}}},
        {QStringLiteral("pack"), QJsonObject{{QStringLiteral("file"), pack.file},
                                             {QStringLiteral("bytes"), qint64(pack.bytes)},
                                             {QStringLiteral("sha256"), pack.sha256}}},
    };
}

// Keys other than these five are not looked at, so an extra key does not fail a look.
std::optional<CatCatalog::Look> CatCatalog::Look::fromJson(const QJsonObject& object) {
    const auto id = catalogText(object, "id");
    const auto name = catalogText(object, "displayName");
    const auto order = catalogInteger(object, "order");
    const auto preview = fileRefFromJson(object.value(QLatin1String("preview")));
    const auto pack = packRefFromJson(object.value(QLatin1String("pack")));
    if (!id || !name || !order || !preview || !pack) return std::nullopt;
    return Look{*id, *name, *order, *preview, *pack};
}

QJsonObject CatCatalog::toJson() const {
    QJsonArray list;
    for (const Look& l : looks) list.append(l.toJson());
    return QJsonObject{
        {QStringLiteral("formatVersion"), qint64(formatVersion)},
        {QStringLiteral("generatedAt"), IsoDate::write(generatedAt)},
        {QStringLiteral("channel"), toString(channel)},
        {QStringLiteral("looks"), list},
    };
}

// The format number is read but not compared with currentFormat. A catalog of format 2 that still
// has these keys therefore decodes, and the verifier can answer unsupportedFormat; one whose shape
// has changed ends as malformed.
std::optional<CatCatalog> CatCatalog::fromJson(const QJsonObject& object) {
    const auto format = catalogInteger(object, "formatVersion");
    const auto generatedText = catalogText(object, "generatedAt");
    const auto channelText = catalogText(object, "channel");
    const QJsonValue list = object.value(QLatin1String("looks"));
    // A missing "looks" key yields an undefined value, which is no array and fails here. An empty
    // array passes and gives a catalog without looks.
    if (!format || !generatedText || !channelText || !list.isArray()) return std::nullopt;
    const auto generated = IsoDate::read(*generatedText);
    const auto channel = channelFromString(*channelText);
    if (!generated || !channel) return std::nullopt;
    // The values follow the declaration order of the struct's fields, so reordering those fields
    // means changing this line too.
    CatCatalog catalog{*format, *generated, *channel, {}};
    for (const QJsonValue& value : list.toArray()) {
        if (!value.isObject()) return std::nullopt;
        auto look = Look::fromJson(value.toObject());
        // One bad look refuses the catalog instead of being skipped: nine good entries and one
        // without an id give none.
        if (!look) return std::nullopt;
        catalog.looks.push_back(std::move(*look));
    }
    return catalog;
}

// Works on a copy, so the object keeps its fraction of a second while the signed bytes do not: a
// time 12.7 seconds into a minute is written as 12. Reading the payload back can thus give a
// `generatedAt` slightly earlier than the original.
QByteArray CatCatalog::payloadData() const {
    CatCatalog copy = *this;
    copy.generatedAt = IsoDate::floored(generatedAt);
    // QJsonObject keeps its keys sorted, so the compact form has sorted keys.
    return QJsonDocument(copy.toJson()).toJson(QJsonDocument::Compact);
}

// Empty input is a parse error, and a top-level array parses but is not an object; both give none.
std::optional<CatCatalog> CatCatalog::decodePayload(const QByteArray& bytes) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    return fromJson(document.object());
}

// Returns the first match in list order, or nullptr. The pointer leads into `looks`, so it is
// valid only while this catalog lives and that vector is not changed.
const CatCatalog::Look* CatCatalog::look(const QString& id) const {
    for (const Look& l : looks)
        if (l.id == id) return &l;
    return nullptr;
}

}  // namespace whiskerly
