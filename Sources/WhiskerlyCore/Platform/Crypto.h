#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <optional>

namespace whiskerly::Crypto {

// SHA-256 of the bytes as 64 lower-case hex digits.
QString sha256Hex(const QByteArray& bytes);
QByteArray sha256(const QByteArray& bytes);
// SHA-256 of what `device` gives, read in chunks of at most `chunkBytes` until a read returns
// nothing or fails; a read error ends early with the digest of what was read.
QString sha256Hex(QIODevice& device, qint64 chunkBytes = 1'048'576);

// Ed25519: true only for a 64-byte signature of `message` made by the 32-byte `publicKey`.
bool verifyEd25519(const QByteArray& message, const QByteArray& signature, const QByteArray& publicKey);

// For the tools that publish signed files; the application itself never signs.
struct Ed25519KeyPair {
    QByteArray publicKey;  // 32 bytes
    QByteArray secretKey;  // 64 bytes
};
// A fresh key pair from the system's random source; none when libsodium cannot start.
std::optional<Ed25519KeyPair> generateEd25519KeyPair();
// The 64-byte signature of `message`; none for a secret key that is not 64 bytes.
std::optional<QByteArray> signEd25519(const QByteArray& message, const QByteArray& secretKey);

// Standard Base64 (RFC 4648, with padding, no line breaks).
QByteArray base64Encode(const QByteArray& bytes);
// Strict standard Base64: padding required, no white space or other character ignored.
std::optional<QByteArray> base64Decode(const QByteArray& text);

}  // namespace whiskerly::Crypto
