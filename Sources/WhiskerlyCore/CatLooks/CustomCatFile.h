#pragma once

#include "CatLooks/CatCatalog.h"
#include "CatLooks/CustomCatHeader.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <expected>

namespace whiskerly {

enum class CustomCatFileError { notACustomCat, unsupportedVersion, malformed, badSignature, wrongChannel, damagedPack };
QString toString(CustomCatFileError error);

// One user's cat in one file: "NZWK", the format byte 1, the header's length N (4 bytes,
// big-endian), N bytes of header JSON, the 64-byte Ed25519 signature of exactly those bytes,
// then the pack container the header describes. Pure functions; any thread.
namespace CustomCatFile {

inline constexpr std::array<char, 4> magic{'N', 'Z', 'W', 'K'};
inline constexpr char formatByte = 1;
inline constexpr qint64 prefixBytes = 9;
inline constexpr qint64 signatureBytes = 64;
inline constexpr qint64 maxHeaderBytes = 16'384;
inline constexpr qint64 maxPackBytes = 134'217'728;
inline constexpr qint64 maxFileBytes = 134'283'264;
inline const QString fileExtension = QStringLiteral("mycat");
inline const QStringList fileExtensions{QStringLiteral("mycat"), QStringLiteral("nzcat"), QStringLiteral("nuzzlet-cat")};

struct Contents {
    CustomCatHeader header;
    QByteArray pack;  // its own buffer
};

// The name only: its last extension, in any case, is one of `fileExtensions`.
bool isCustomCatFile(const QString& path);

// The whole file against the build's key and channel. Before the signature holds, only the
// header's claimed channel is read, to tell another build's file from a forged one.
[[nodiscard]] std::expected<Contents, CustomCatFileError> read(const QByteArray& file, const QByteArray& publicKey,
                                                               CatCatalog::Channel channel);

// The maker's side. `createdAt` is floored to its second; a header over 16,384 bytes of JSON,
// or a secret key the signer refuses, is `malformed`. Other header rules are the reader's.
[[nodiscard]] std::expected<QByteArray, CustomCatFileError> make(const CustomCatHeader& header, const QByteArray& pack,
                                                                 const QByteArray& secretKey);

}  // namespace CustomCatFile
}  // namespace whiskerly
