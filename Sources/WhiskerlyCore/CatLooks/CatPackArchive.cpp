/*
 * Reads and writes the container that holds a look's files. unpack checks the length prefix, then
 * the index, then walks the entries while a running offset proves that they cover the data without
 * gaps or overlaps. pack produces that same layout from a source, using the same name test and the
 * same ordering, so the two must be changed together. Neither returns a partial result: one bad
 * entry fails the whole call.
 */
#include "CatLooks/CatPackArchive.h"

#include "CatPacks/PackFileName.h"
#include "Platform/Json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtEndian>
#include <algorithm>

namespace whiskerly::CatPackArchive {

std::expected<MemoryPackSource, ArchiveError> unpack(const QByteArray& container) {
    const auto bad = std::unexpected(ArchiveError::badContainer);
    const qint64 size = container.size();
    if (size < 4 || size > maxContainerBytes) return bad;
    // The four bytes are known to exist by now. The unsigned value is widened to 64 bits, so it
    // cannot turn negative, nor can the addition of 4 below overflow.
    const qint64 indexLength = qFromBigEndian<quint32>(container.constData());
    if (indexLength > maxIndexBytes || size < indexLength + 4) return bad;

    const auto index = Json::parseObject(container.mid(4, indexLength));
    if (!index) return bad;
    const auto packName = Json::required<QString>(*index, QStringLiteral("name"));
    const auto entries = Json::required<QJsonArray>(*index, QStringLiteral("files"));
    if (!packName || !entries || !PackFileName::isSafe(*packName)) return bad;

    // Points into `container`, which must stay unchanged while the entries are copied out.
    const char* blob = container.constData() + 4 + indexLength;
    const qint64 blobSize = size - 4 - indexLength;
    qint64 offset = 0;
    std::map<QString, QByteArray> files;
    QString previous;
    for (qsizetype i = 0; i < entries->size(); ++i) {
        const auto entry = Json::decode<QJsonObject>(entries->at(i));
        if (!entry) return bad;
        const auto name = Json::required<QString>(*entry, QStringLiteral("name"));
        const auto entryOffset = Json::required<qint64>(*entry, QStringLiteral("offset"));
        const auto length = Json::required<qint64>(*entry, QStringLiteral("length"));
        if (!name || !entryOffset || !length) return bad;
        if (!PackFileName::isSafe(*name)) return bad;
        // Each name must come strictly after the one before, which also refuses duplicates; the
        // emplace below therefore does not drop a file silently.
        if (i > 0 && !PackFileName::precedes(previous, *name)) return bad;
        // Comparing with the remaining bytes avoids adding two values from the index, which could
        // overflow. With 10 data bytes, a first entry of offset 0 and length 4 leaves 6, so the
        // second must start at 4 and may be at most 6 long. A length of 0 is allowed.
        if (*entryOffset != offset || *length < 0 || *length > blobSize - offset) return bad;
        files.emplace(*name, QByteArray(blob + offset, *length));
        offset += *length;
        previous = *name;
    }
    // Bytes left over after the last entry are refused, so no data goes unlisted. An empty file
    // list passes only with no data at all.
    if (offset != blobSize) return bad;
    return MemoryPackSource(*packName, std::move(files));
}

std::expected<QByteArray, ArchiveError> pack(const CatPackSource& source) {
    const auto bad = std::unexpected(ArchiveError::badContainer);
    if (!PackFileName::isSafe(source.name())) return bad;
    std::vector<QString> names = source.fileNames();
    // unpack refuses names out of this order, so the source's own order cannot be used.
    std::sort(names.begin(), names.end(), PackFileName::precedes);
    QJsonArray entries;
    QByteArray blob;
    for (const auto& name : names) {
        if (!PackFileName::isSafe(name)) return bad;
        const auto bytes = source.data(name);
        if (!bytes) return bad;
        // The offset is the data's size before this file is appended, so the append must come
        // after: files of 4 and 6 bytes get offsets 0 and 4.
        entries.append(QJsonObject{{QStringLiteral("length"), qint64(bytes->size())},
                                   {QStringLiteral("name"), name},
                                   {QStringLiteral("offset"), qint64(blob.size())}});
        blob.append(*bytes);
    }
    // QJsonObject keeps its keys sorted, so "files" precedes "name".
    const QByteArray index =
        QJsonDocument(QJsonObject{{QStringLiteral("files"), entries}, {QStringLiteral("name"), source.name()}})
            .toJson(QJsonDocument::Compact);
    // Reserves the prefix and then overwrites it with the index length in bytes, which leaves out
    // the prefix itself, as unpack expects.
    QByteArray container(4, '\0');
    qToBigEndian<quint32>(quint32(index.size()), container.data());
    container.append(index);
    container.append(blob);
    return container;
}

}  // namespace whiskerly::CatPackArchive
