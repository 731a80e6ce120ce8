#pragma once

#include "Platform/Date.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUuid>
#include <cmath>
#include <cstdint>
#include <expected>
#include <limits>
#include <optional>
#include <type_traits>

namespace whiskerly {

// Why a key could not be decoded.
enum class JsonError { missingKey, wrongType };

QString toString(JsonError error);

namespace Json {

// Decoding of one JSON value into a typed value; nothing when the value has the wrong type.
// Integers must be integral JSON numbers inside the type's range.
template <typename T>
std::optional<T> decode(const QJsonValue& value);

template <>
inline std::optional<bool> decode<bool>(const QJsonValue& value) {
    if (!value.isBool()) return std::nullopt;
    return value.toBool();
}

template <>
inline std::optional<double> decode<double>(const QJsonValue& value) {
    if (!value.isDouble()) return std::nullopt;
    const double d = value.toDouble();
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

template <typename Int>
std::optional<Int> decodeInteger(const QJsonValue& value) {
    if (!value.isDouble()) return std::nullopt;
    const double d = value.toDouble();
    if (!std::isfinite(d) || std::trunc(d) != d) return std::nullopt;
    // The upper bound is max + 1, exact in double for every integer width we use.
    if (d < double(std::numeric_limits<Int>::min()) || d >= double(std::numeric_limits<Int>::max()) + 1.0)
        return std::nullopt;
    return static_cast<Int>(d);
}

template <>
inline std::optional<int> decode<int>(const QJsonValue& value) { return decodeInteger<int>(value); }
template <>
inline std::optional<qint64> decode<qint64>(const QJsonValue& value) { return decodeInteger<qint64>(value); }

template <>
inline std::optional<QString> decode<QString>(const QJsonValue& value) {
    if (!value.isString()) return std::nullopt;
    return value.toString();
}

template <>
inline std::optional<Date> decode<Date>(const QJsonValue& value) {
    auto seconds = decode<double>(value);
    if (!seconds) return std::nullopt;
    return Date(*seconds);
}

// UUIDs: exactly 36 characters, any letter case.
std::optional<QUuid> parseUuid(const QString& text);
template <>
inline std::optional<QUuid> decode<QUuid>(const QJsonValue& value) {
    if (!value.isString()) return std::nullopt;
    return parseUuid(value.toString());
}

template <>
inline std::optional<QJsonObject> decode<QJsonObject>(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    return value.toObject();
}

template <>
inline std::optional<QJsonArray> decode<QJsonArray>(const QJsonValue& value) {
    if (!value.isArray()) return std::nullopt;
    return value.toArray();
}

// Required: missing or of the wrong type makes the record unreadable.
template <typename T>
std::expected<T, JsonError> required(const QJsonObject& object, const QString& key) {
    const auto it = object.constFind(key);
    if (it == object.constEnd()) return std::unexpected(JsonError::missingKey);
    auto decoded = decode<T>(*it);
    if (!decoded) return std::unexpected(JsonError::wrongType);
    return std::move(*decoded);
}

// Strict when present: missing gives the fallback, a wrong type makes the record unreadable.
// An explicit null counts as missing.
template <typename T>
std::expected<T, JsonError> strict(const QJsonObject& object, const QString& key, T fallback) {
    const auto it = object.constFind(key);
    if (it == object.constEnd() || it->isNull()) return fallback;
    auto decoded = decode<T>(*it);
    if (!decoded) return std::unexpected(JsonError::wrongType);
    return std::move(*decoded);
}

// Lenient: missing or of the wrong type gives the fallback.
template <typename T>
T lenient(const QJsonObject& object, const QString& key, T fallback) {
    const auto it = object.constFind(key);
    if (it == object.constEnd()) return fallback;
    auto decoded = decode<T>(*it);
    return decoded ? std::move(*decoded) : std::move(fallback);
}

// Optional value: missing, null or wrong type gives nothing.
template <typename T>
std::optional<T> optional(const QJsonObject& object, const QString& key) {
    const auto it = object.constFind(key);
    if (it == object.constEnd()) return std::nullopt;
    return decode<T>(*it);
}

// Enumerations stored by name: `parse` maps a text to the case or nothing.
template <typename E, typename Parse>
std::optional<E> decodeEnum(const QJsonValue& value, Parse parse) {
    if (!value.isString()) return std::nullopt;
    return parse(value.toString());
}

template <typename E, typename Parse>
E lenientEnum(const QJsonObject& object, const QString& key, E fallback, Parse parse) {
    const auto it = object.constFind(key);
    if (it == object.constEnd()) return fallback;
    auto decoded = decodeEnum<E>(*it, parse);
    return decoded ? *decoded : fallback;
}

template <typename E, typename Parse>
std::expected<E, JsonError> requiredEnum(const QJsonObject& object, const QString& key, Parse parse) {
    const auto it = object.constFind(key);
    if (it == object.constEnd()) return std::unexpected(JsonError::missingKey);
    auto decoded = decodeEnum<E>(*it, parse);
    if (!decoded) return std::unexpected(JsonError::wrongType);
    return *decoded;
}

template <typename E, typename Parse>
std::expected<E, JsonError> strictEnum(const QJsonObject& object, const QString& key, E fallback, Parse parse) {
    const auto it = object.constFind(key);
    if (it == object.constEnd() || it->isNull()) return fallback;
    auto decoded = decodeEnum<E>(*it, parse);
    if (!decoded) return std::unexpected(JsonError::wrongType);
    return *decoded;
}

// Encoding helpers matching what the stores write.
inline QJsonValue encode(Date date) { return date.secondsSinceReferenceDate; }
QString uuidText(const QUuid& uuid);  // upper case, no braces
inline QJsonValue encode(const QUuid& uuid) { return uuidText(uuid); }

// Compact JSON text of an object, as the stores write it.
QByteArray compact(const QJsonObject& object);
// Parses an object; nothing when the bytes are not one JSON object.
std::optional<QJsonObject> parseObject(const QByteArray& bytes);

}  // namespace Json
}  // namespace whiskerly
