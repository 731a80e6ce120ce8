/*
 * Reads custom cat files and builds them. Reading goes front to back, and each stage rests on the
 * one before: magic and format byte, then lengths, then the signature, then the header's values,
 * and last the pack's size and digest. The signature covers the header bytes alone; the pack is
 * tied to it through `packBytes` and `packSHA256`. `make` writes the same layout in the same
 * order, so a change to one side needs the matching change in the other.
 */
#include "CatLooks/CustomCatFile.h"

#include "CatLooks/CustomCatID.h"
#include "Platform/Crypto.h"
#include "Platform/IsoDate.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace whiskerly {

QString toString(CustomCatFileError error) {
    switch (error) {
    case CustomCatFileError::notACustomCat: return QStringLiteral("notACustomCat");
    case CustomCatFileError::unsupportedVersion: return QStringLiteral("unsupportedVersion");
    case CustomCatFileError::malformed: return QStringLiteral("malformed");
    case CustomCatFileError::badSignature: return QStringLiteral("badSignature");
    case CustomCatFileError::wrongChannel: return QStringLiteral("wrongChannel");
    case CustomCatFileError::damagedPack: return QStringLiteral("damagedPack");
    }
    // Reached only by a value outside the enumerators; the caller gets a null string.
    return QString();
}

namespace CustomCatFile {

namespace {

std::optional<QJsonObject> jsonObject(const QByteArray& bytes) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    return document.object();
}

// `read` compares digests as text, so one spelling has to be fixed: an upper-case digest is
// refused even if it stands for the same bytes.
bool isLowerHexDigest(const QString& text) {
    if (text.size() != 64) return false;
    for (const QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return false;
    return true;
}

}  // namespace

bool isCustomCatFile(const QString& path) {
    // The folder part is cut off first, so a dot in a folder name can't pass for an extension.
    // Without a slash the index is -1 and the name starts at 0.
    const qsizetype slash = path.lastIndexOf(u'/');
    const QStringView name = QStringView(path).mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    // Covers both no dot (-1) and a name that starts with its only dot (0): ".mycat" is refused,
    // "Mia.old.MYCAT" passes as "mycat".
    if (dot <= 0) return false;
    const QString extension = name.mid(dot + 1).toString().toLower();
    return fileExtensions.contains(extension);
}

std::expected<Contents, CustomCatFileError> read(const QByteArray& file, const QByteArray& publicKey,
                                                 CatCatalog::Channel channel) {
    const qint64 size = file.size();
    if (size < qint64(magic.size()) || !file.startsWith(QByteArrayView(magic.data(), magic.size())))
        return std::unexpected(CustomCatFileError::notACustomCat);
    if (size == qint64(magic.size())) return std::unexpected(CustomCatFileError::malformed);
    // Index 4 exists because a file of just the magic was refused above. The test comes before the
    // length checks, so a file of another format is reported as such and not as malformed.
    if (file[4] != formatByte) return std::unexpected(CustomCatFileError::unsupportedVersion);
    if (size < prefixBytes || size > maxFileBytes) return std::unexpected(CustomCatFileError::malformed);

    // Unsigned bytes, because a plain char of 0x80 or more could turn negative and spoil the sum
    // below.
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.constData());
    // Big-endian: the bytes 0, 0, 1, 44 give 256 + 44 = 300. In 64 bits even four 0xFF bytes stay
    // positive.
    const qint64 headerLength =
        (qint64(bytes[5]) << 24) | (qint64(bytes[6]) << 16) | (qint64(bytes[7]) << 8) | qint64(bytes[8]);
    if (headerLength < 1 || headerLength > maxHeaderBytes) return std::unexpected(CustomCatFileError::malformed);
    // The slices below need this: they must lie within the file. A header of 300 bytes needs at
    // least 364 bytes after the prefix.
    if (size - prefixBytes < headerLength + signatureBytes) return std::unexpected(CustomCatFileError::malformed);

    const QByteArray headerBytes = file.sliced(prefixBytes, headerLength);
    const QByteArray signature = file.sliced(prefixBytes + headerLength, signatureBytes);
    const qint64 packOffset = prefixBytes + headerLength + signatureBytes;

    if (!Crypto::verifyEd25519(headerBytes, signature, publicKey)) {
        // Unverified, the header may only choose between two refusals.
        const auto object = jsonObject(headerBytes);
        const QJsonValue claimed = object ? object->value(QLatin1String("channel")) : QJsonValue();
        const auto claimedChannel = claimed.isString() ? channelFromString(claimed.toString()) : std::nullopt;
        // No readable claim, or a claim to be this very channel, leaves the signature as the
        // reason. Only a claim to a different known channel gives `wrongChannel`.
        if (!claimedChannel || *claimedChannel == channel) return std::unexpected(CustomCatFileError::badSignature);
        return std::unexpected(CustomCatFileError::wrongChannel);
    }

    const auto object = jsonObject(headerBytes);
    const auto header = object ? CustomCatHeader::fromJson(*object) : std::nullopt;
    if (!header) return std::unexpected(CustomCatFileError::malformed);
    if (header->formatVersion != CustomCatHeader::currentFormat || !CustomCatID::isValid(header->lookID) ||
        header->version < 1 || header->version > CustomCatHeader::maxVersion || !isLowerHexDigest(header->packSHA256) ||
        header->packBytes < 1 || header->packBytes > maxPackBytes || header->displayName.trimmed().isEmpty())
        return std::unexpected(CustomCatFileError::malformed);
    // Needed even after a valid signature: the key proves who signed the header, not which channel
    // it was signed for.
    if (header->channel != channel) return std::unexpected(CustomCatFileError::wrongChannel);

    // An exact match, so extra bytes after the pack are refused like missing ones. It also keeps
    // the next slice in range and spares hashing a pack of the wrong length.
    if (size - packOffset != header->packBytes) return std::unexpected(CustomCatFileError::damagedPack);
    QByteArray pack = file.sliced(packOffset, header->packBytes);
    if (Crypto::sha256Hex(pack) != header->packSHA256) return std::unexpected(CustomCatFileError::damagedPack);
    return Contents{*header, std::move(pack)};
}

// `packBytes` and `packSHA256` must already describe `pack`: they are signed as given, and a
// mismatch shows only when `read` answers `damagedPack`.
std::expected<QByteArray, CustomCatFileError> make(const CustomCatHeader& header, const QByteArray& pack,
                                                   const QByteArray& secretKey) {
    CustomCatHeader copy = header;
    copy.createdAt = IsoDate::floored(copy.createdAt);
    // QJsonObject keeps its keys sorted, so the compact text is the canonical one.
    const QByteArray json = QJsonDocument(copy.toJson()).toJson(QJsonDocument::Compact);
    // The limit also guarantees that the length fits the four bytes written below.
    if (json.size() > maxHeaderBytes) return std::unexpected(CustomCatFileError::malformed);
    const auto signature = Crypto::signEd25519(json, secretKey);
    if (!signature) return std::unexpected(CustomCatFileError::malformed);

    QByteArray file;
    file.reserve(prefixBytes + json.size() + signatureBytes + pack.size());
    file.append(magic.data(), magic.size());
    file.append(formatByte);
    const auto length = quint32(json.size());
    // Highest byte first, as `read` expects: 300 is written as 0, 0, 1, 44.
    file.append(char(length >> 24)).append(char(length >> 16)).append(char(length >> 8)).append(char(length));
    file.append(json).append(*signature).append(pack);
    return file;
}

}  // namespace CustomCatFile
}  // namespace whiskerly
