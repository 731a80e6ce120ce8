/*
 * Keeps preferences as untyped values and reads them back through typed accessors, each of which
 * fetches the value with object() and decides by its stored type. One store lives in memory and
 * counts its writes; the other loads a JSON file once when constructed and rewrites the whole file
 * when a value changes. toJson() and fromJson() must stay a matching pair, since tagged objects
 * are how byte arrays survive the trip. A file that could not be read or moved aside puts the
 * store in a read-only state where changes last only in memory.
 */
#include "Platform/UserDefaults.h"

#include "Platform/AtomicFile.h"
#include "Platform/Date.h"
#include "Platform/Log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <cmath>

namespace whiskerly {

std::optional<QByteArray> UserDefaults::data(const QString& key) const {
    const QVariant v = object(key);
    if (v.typeId() != QMetaType::QByteArray) return std::nullopt;
    return v.toByteArray();
}

std::optional<QString> UserDefaults::string(const QString& key) const {
    const QVariant v = object(key);
    if (v.typeId() != QMetaType::QString) return std::nullopt;
    return v.toString();
}

// Text is not parsed here: a stored "5" gives no number, although integer() reads it as 5. Flags
// count as 1 or 0.
std::optional<double> UserDefaults::number(const QString& key) const {
    const QVariant v = object(key);
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? 1.0 : 0.0;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double: return v.toDouble();
    default: return std::nullopt;
    }
}

std::optional<Date> UserDefaults::date(const QString& key) const {
    // Only numbers: a flag or a text under a date key is someone else's value, not a date.
    const QVariant v = object(key);
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double: {
        const double seconds = v.toDouble();
        if (!std::isfinite(seconds)) return std::nullopt;
        return Date(seconds);
    }
    default: return std::nullopt;
    }
}

qint64 UserDefaults::integer(const QString& key) const {
    const QVariant v = object(key);
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? 1 : 0;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt: return v.toLongLong();
    // Unsigned values above INT64_MAX are capped, as a plain conversion would turn them negative.
    case QMetaType::ULongLong: return qint64(std::min<quint64>(v.toULongLong(), quint64(INT64_MAX)));
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (!std::isfinite(d)) return 0;
        // This bound is 2^63 as a double, one more than INT64_MAX. Converting it or anything
        // larger to qint64 is undefined, so both ends are clamped first; what remains loses its
        // fraction, so -2.7 gives -2.
        if (d >= 9.2233720368547758e18) return INT64_MAX;
        if (d <= -9.2233720368547758e18) return INT64_MIN;
        return qint64(d);
    }
    // Text that is not wholly an integer gives 0, so "12" reads as 12 but "12.5" as 0.
    case QMetaType::QString: return v.toString().toLongLong();
    default: return 0;
    }
}

bool UserDefaults::boolean(const QString& key) const {
    const QVariant v = object(key);
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().toLower();
        // "YES", "true" and "2" are true; "no", "0" and "on" are false, because text that does not
        // parse counts as 0.
        return s == QStringLiteral("yes") || s == QStringLiteral("true") || s.toLongLong() != 0;
    }
    // The comparison is made on the double, so 0.5 is true here although integer() truncates it to
    // 0.
    return number(key).value_or(0) != 0;
}

double UserDefaults::real(const QString& key) const { return number(key).value_or(0); }

void InMemoryUserDefaults::set(const QString& key, const QVariant& value) {
    // Counts calls, not changes: a removal or an unchanged value adds one too.
    ++writes_;
    if (!value.isValid())
        values_.remove(key);
    else
        values_.insert(key, value);
}

// --- file-backed domain -------------------------------------------------------------------

namespace {

const QString dataTag = QStringLiteral("$data");
const QString textTag = QStringLiteral("$text");

QJsonValue toJson(const QVariant& value) {
    if (value.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = value.toByteArray();
        // Data that is valid UTF-8 is kept readable; anything else goes in base64.
        const QString asText = QString::fromUtf8(bytes);
        // Decoding replaces invalid sequences with U+FFFD, so they do not encode back to the same
        // bytes: a lone FF returns as EF BF BD and therefore goes to base64.
        if (asText.toUtf8() == bytes) return QJsonObject{{textTag, asText}};
        return QJsonObject{{dataTag, QString::fromLatin1(bytes.toBase64())}};
    }
    if (value.typeId() == QMetaType::QVariantList) {
        QJsonArray array;
        for (const auto& item : value.toList()) array.append(toJson(item));
        return array;
    }
    if (value.typeId() == QMetaType::QVariantMap) {
        QJsonObject object;
        const auto map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) object.insert(it.key(), toJson(it.value()));
        return object;
    }
    // A QStringList also ends up here; it is stored as an array and loads back as a QVariantList.
    return QJsonValue::fromVariant(value);
}

QVariant fromJson(const QJsonValue& value) {
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        // The size test leaves a map that has this key among others as a map.
        if (object.size() == 1 && object.contains(textTag) && object.value(textTag).isString())
            return object.value(textTag).toString().toUtf8();
        if (object.size() == 1 && object.contains(dataTag) && object.value(dataTag).isString())
            return QByteArray::fromBase64(object.value(dataTag).toString().toLatin1());
        QVariantMap map;
        for (auto it = object.begin(); it != object.end(); ++it) map.insert(it.key(), fromJson(it.value()));
        return map;
    }
    if (value.isArray()) {
        QVariantList list;
        for (const auto& item : value.toArray()) list.append(fromJson(item));
        return list;
    }
    if (value.isDouble()) {
        const double d = value.toDouble();
        // JSON does not tell 3 from 3.0, so whole numbers come back as qint64 even if saved as
        // doubles. The limit lies just under 2^53 (about 9.007e15), up to which a double holds
        // each integer exactly.
        if (std::trunc(d) == d && std::abs(d) < 9.0e15) return qint64(d);
        return d;
    }
    return value.toVariant();
}

}  // namespace

FileUserDefaults::FileUserDefaults(QString folder, QString domain)
    : path_(QDir(folder).filePath(domain + QStringLiteral(".json"))) {
    load();
}

QString FileUserDefaults::standardFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Whiskerly"));
}

bool FileUserDefaults::domainExists(const QString& folder, const QString& domain) {
    return QFileInfo::exists(QDir(folder).filePath(domain + QStringLiteral(".json")));
}

void FileUserDefaults::load() {
    QFile file(path_);
    // A missing file is a normal first start: the store is empty and stays writable.
    if (!file.exists()) return;
    if (!file.open(QIODevice::ReadOnly)) {
        // The file may still hold good settings, and the next save would replace them with this
        // empty map, so saving is blocked.
        readOnly_ = true;
        qCWarning(Log::preferences) << "defaults file cannot be read; keeping it untouched:"
                                    << Log::priv(path_) << file.errorString();
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    QJsonParseError error{};
    const auto document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        const QString aside = AtomicFile::uniqueSiblingPath(
            path_ + QStringLiteral(".corrupt-") +
            Date::fromQDateTime(QDateTime::currentDateTimeUtc()).fileStamp());
        // Once renamed, the path is free and the next save starts a new file. If the rename fails,
        // the old content is still there, so the store turns read-only instead.
        if (QFile::rename(path_, aside)) {
            movedAside_ = aside;
            qCWarning(Log::preferences) << "defaults file was not valid JSON; moved aside to" << Log::priv(aside);
        } else {
            readOnly_ = true;
            qCWarning(Log::preferences) << "defaults file was not valid JSON and could not be moved aside";
        }
        return;
    }
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) values_.insert(it.key(), fromJson(it.value()));
}

bool FileUserDefaults::save() {
    if (readOnly_) {
        // The new value is already in values_ and stays readable until this object goes away.
        unsaved_ = true;
        lastWrite_ = DefaultsWrite::failed;
        return false;
    }
    QJsonObject object;
    for (auto it = values_.begin(); it != values_.end(); ++it) object.insert(it.key(), toJson(it.value()));
    auto written = AtomicFile::write(path_, QJsonDocument(object).toJson(QJsonDocument::Indented));
    unsaved_ = !written;
    lastWrite_ = written ? DefaultsWrite::saved
                 : written.error() == FileWriteError::noSpace ? DefaultsWrite::noSpace
                                                             : DefaultsWrite::failed;
    if (!written) {
        if (writeFailures_.failed())
            qCWarning(Log::preferences) << "defaults file could not be written:" << Log::priv(path_)
                                        << AtomicFile::toString(written.error());
        return false;
    }
    writeFailures_.succeeded();
    return true;
}

void FileUserDefaults::set(const QString& key, const QVariant& value) {
    if (!value.isValid()) {
        remove(key);
        return;
    }
    // The map changes before the write, so a failed save keeps the value, and the next successful
    // one writes it along with everything else.
    values_.insert(key, value);
    save();
}

void FileUserDefaults::remove(const QString& key) {
    // Removing an absent key writes nothing, and so does not retry an earlier failed save either.
    if (values_.remove(key) > 0) save();
}

}  // namespace whiskerly
