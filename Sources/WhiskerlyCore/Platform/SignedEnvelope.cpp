/*
 * Wraps bytes and their Ed25519 signature in a JSON object, and unwraps them again. seal() signs
 * the raw payload before encoding it, and open() goes the other way: parse, decode, verify, then
 * hand out the payload. Each step of open() returns at its first failure, so no payload bytes
 * leave it before the signature has been checked.
 */
#include "Platform/SignedEnvelope.h"

#include "Platform/Crypto.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace whiskerly {

QString toString(EnvelopeError error) {
    switch (error) {
    case EnvelopeError::malformed: return QStringLiteral("malformed");
    case EnvelopeError::badSignature: return QStringLiteral("badSignature");
    }
    return QStringLiteral("malformed");
}

namespace SignedEnvelope {

std::expected<QByteArray, EnvelopeError> open(const QByteArray& envelope, const QByteArray& publicKey) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(envelope, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::unexpected(EnvelopeError::malformed);
    const QJsonObject object = document.object();
    const QJsonValue payloadText = object.value(QStringLiteral("payload"));
    const QJsonValue signatureText = object.value(QStringLiteral("signature"));
    // A missing key yields an undefined value, which is not a string, so absent and wrongly typed
    // fields both end here.
    if (!payloadText.isString() || !signatureText.isString()) return std::unexpected(EnvelopeError::malformed);
    const auto payload = Crypto::base64Decode(payloadText.toString().toUtf8());
    if (!payload) return std::unexpected(EnvelopeError::malformed);
    const auto signature = Crypto::base64Decode(signatureText.toString().toUtf8());
    if (!signature) return std::unexpected(EnvelopeError::malformed);
    // The check covers the decoded bytes, not their Base64 text, because those are what seal()
    // signs.
    if (!Crypto::verifyEd25519(*payload, *signature, publicKey)) return std::unexpected(EnvelopeError::badSignature);
    return *payload;
}

std::optional<QByteArray> seal(const QByteArray& payload, const QByteArray& secretKey) {
    const auto signature = Crypto::signEd25519(payload, secretKey);
    if (!signature) return std::nullopt;
    QJsonObject object;
    object.insert(QStringLiteral("payload"), QString::fromLatin1(Crypto::base64Encode(payload)));
    object.insert(QStringLiteral("signature"), QString::fromLatin1(Crypto::base64Encode(*signature)));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

}  // namespace SignedEnvelope

}  // namespace whiskerly
