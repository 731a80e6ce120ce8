#pragma once

#include <QByteArray>
#include <QString>

namespace whiskerly::Crypto {

// SHA-256 of the bytes as 64 lower-case hex digits.
QString sha256Hex(const QByteArray& bytes);
QByteArray sha256(const QByteArray& bytes);

// Ed25519: true only for a 64-byte signature of `message` made by the 32-byte `publicKey`.
bool verifyEd25519(const QByteArray& message, const QByteArray& signature, const QByteArray& publicKey);

}  // namespace whiskerly::Crypto
