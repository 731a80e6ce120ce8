/*
 * Holds the non-template part of the JSON helpers: error names, UUID text in both directions, and
 * whole objects to and from bytes.
 */
#include "Platform/Json.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace whiskerly {

QString toString(JsonError error) {
    switch (error) {
    case JsonError::missingKey: return QStringLiteral("missing key");
    case JsonError::wrongType: return QStringLiteral("wrong type");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

namespace Json {

std::optional<QUuid> parseUuid(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral(
        "^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    // The length test is needed besides the pattern, whose $ also matches before a final line
    // break.
    if (text.size() != 36 || !pattern.match(text).hasMatch()) return std::nullopt;
    const QUuid uuid = QUuid::fromString(text);
    // QUuid gives the null UUID for text it cannot parse, so null is accepted only when the text
    // spells it out.
    if (uuid.isNull() && text != QStringLiteral("00000000-0000-0000-0000-000000000000")) return std::nullopt;
    return uuid;
}

QString uuidText(const QUuid& uuid) { return uuid.toString(QUuid::WithoutBraces).toUpper(); }

QByteArray compact(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

std::optional<QJsonObject> parseObject(const QByteArray& bytes) {
    QJsonParseError error{};
    const auto document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    return document.object();
}

}  // namespace Json
}  // namespace whiskerly
