#pragma once

#include <QByteArray>
#include <QString>
#include <expected>
#include <optional>

namespace whiskerly {

// Why an envelope was refused, in the order of the checks.
enum class EnvelopeError { malformed, badSignature };

QString toString(EnvelopeError error);

// A signed file as published: the JSON object {"payload": Base64 of the payload bytes,
// "signature": Base64 of the 64-byte Ed25519 signature of exactly those bytes}. The payload is
// never re-encoded, so its byte form only matters to the signer.
namespace SignedEnvelope {

// The payload bytes, only once the signature over them checks out with the 32-byte key.
// Malformed: not a JSON object with both texts, or either text not strict Base64.
// Bad signature: a key that is not 32 bytes, or a signature that does not verify.
[[nodiscard]] std::expected<QByteArray, EnvelopeError> open(const QByteArray& envelope, const QByteArray& publicKey);

// The envelope's JSON bytes for `payload` signed by the 64-byte secret key; none for a key of
// another size. For the publishing tools.
std::optional<QByteArray> seal(const QByteArray& payload, const QByteArray& secretKey);

}  // namespace SignedEnvelope

}  // namespace whiskerly
