/*
 * Checks that a sealed envelope opens with the public key of the pair that signed it, and that a
 * different key or a loosely formed envelope is refused with a definite error. An envelope is a
 * JSON object holding the payload and its signature as Base64 text. One test takes envelopes from
 * seal; the other builds them by hand, first shows that the good one opens, then spoils one part
 * at a time so that the refusal can be pinned to that part.
 */
#include "Platform/SignedEnvelope.h"

#include "Platform/Crypto.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// Puts both strings in exactly as given, with no encoding or check, so that a case can carry
// broken Base64.
QByteArray envelopeOf(const QString& payload, const QString& signature) {
    return QJsonDocument(QJsonObject{{QStringLiteral("payload"), payload}, {QStringLiteral("signature"), signature}})
        .toJson(QJsonDocument::Compact);
}

}  // namespace

TEST(SignedEnvelope, OpensWhatItSealedWithTheMatchingKeyOnly) {
    const auto keys = *Crypto::generateEd25519KeyPair();
    const QByteArray payload = "{\"format\":1}";
    const QByteArray sealed = *SignedEnvelope::seal(payload, keys.secretKey);
    EXPECT_EQ(SignedEnvelope::open(sealed, keys.publicKey), payload);

    const auto other = *Crypto::generateEd25519KeyPair();
    EXPECT_EQ(SignedEnvelope::open(sealed, other.publicKey), std::unexpected(EnvelopeError::badSignature));
    EXPECT_FALSE(SignedEnvelope::seal(payload, keys.publicKey).has_value()) << "a 32-byte key cannot sign";
}

TEST(SignedEnvelope, TakesOnlyStrictBase64AndA32ByteKey) {
    const auto keys = *Crypto::generateEd25519KeyPair();
    const QByteArray payload = "hello, feed";
    const QString payloadText = QString::fromLatin1(Crypto::base64Encode(payload));
    // The signature covers the raw payload bytes, not their Base64 text.
    const QString signatureText = QString::fromLatin1(Crypto::base64Encode(*Crypto::signEd25519(payload, keys.secretKey)));
    ASSERT_EQ(SignedEnvelope::open(envelopeOf(payloadText, signatureText), keys.publicKey), payload);

    // Text that does not parse strictly is malformed, while a well-formed envelope whose key or
    // signature has the wrong length counts as badSignature.
    struct Case {
        const char* rule;
        QByteArray envelope;
        QByteArray key;
        EnvelopeError error;
    };
    // The payload is 11 bytes, three groups of 3 and 2 left over, so its Base64 is 16 characters
    // ending in one equals sign, which this loop takes off.
    QString unpadded = payloadText;
    while (unpadded.endsWith(QLatin1Char('='))) unpadded.chop(1);
    ASSERT_NE(unpadded, payloadText) << "the payload's Base64 needs padding for this table";
    // A signature may happen to hold neither a plus nor a slash, so the URL-safe case also appends
    // those two characters to be sure they occur.
    const Case cases[] = {
        {"not JSON", "payload", keys.publicKey, EnvelopeError::malformed},
        {"a JSON array", "[]", keys.publicKey, EnvelopeError::malformed},
        {"no signature", QJsonDocument(QJsonObject{{QStringLiteral("payload"), payloadText}}).toJson(), keys.publicKey,
         EnvelopeError::malformed},
        {"a signature that is a number",
         QJsonDocument(QJsonObject{{QStringLiteral("payload"), payloadText}, {QStringLiteral("signature"), 5}}).toJson(),
         keys.publicKey, EnvelopeError::malformed},
        {"a line break in the payload", envelopeOf(payloadText.left(4) + QLatin1Char('\n') + payloadText.mid(4), signatureText),
         keys.publicKey, EnvelopeError::malformed},
        {"a space in the signature", envelopeOf(payloadText, QLatin1Char(' ') + signatureText), keys.publicKey,
         EnvelopeError::malformed},
        {"padding left off", envelopeOf(unpadded, signatureText), keys.publicKey, EnvelopeError::malformed},
        {"the URL-safe alphabet", envelopeOf(payloadText, QString(signatureText).replace('+', '-').replace('/', '_') + "-_"),
         keys.publicKey, EnvelopeError::malformed},
        {"a key of 31 bytes", envelopeOf(payloadText, signatureText), keys.publicKey.left(31),
         EnvelopeError::badSignature},
        {"a key of 33 bytes", envelopeOf(payloadText, signatureText), keys.publicKey + 'x', EnvelopeError::badSignature},
        {"a short signature", envelopeOf(payloadText, QStringLiteral("AAAA")), keys.publicKey,
         EnvelopeError::badSignature},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(SignedEnvelope::open(c.envelope, c.key), std::unexpected(c.error));
    }
}
