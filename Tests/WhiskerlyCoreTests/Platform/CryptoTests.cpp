/*
 * Compares SHA-256 output with known hex digests, then signs a message with a fresh libsodium key
 * pair and checks that verification accepts it and rejects each altered or shortened input.
 */
#include "Platform/Crypto.h"

#include <gtest/gtest.h>
#include <sodium.h>

using namespace whiskerly;

TEST(Crypto, Sha256MatchesKnownVectors) {
    EXPECT_EQ(Crypto::sha256Hex(QByteArray()),
              QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    EXPECT_EQ(Crypto::sha256Hex("abc"),
              QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
}

TEST(Crypto, VerifiesEd25519SignaturesFromAFreshKeyPair) {
    // sodium_init returns 1 when the library was already set up, so only a negative result is a
    // failure.
    ASSERT_GE(sodium_init(), 0);
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(publicKey, secretKey);
    const QByteArray message("catalog payload");
    QByteArray signature(crypto_sign_BYTES, Qt::Uninitialized);
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(message.constData()), quint64(message.size()), secretKey);
    const QByteArray key(reinterpret_cast<const char*>(publicKey), sizeof publicKey);

    EXPECT_TRUE(Crypto::verifyEd25519(message, signature, key));
    QByteArray tampered = message;
    tampered[0] = 'C';
    EXPECT_FALSE(Crypto::verifyEd25519(tampered, signature, key));
    QByteArray badSignature = signature;
    // Flipping one bit keeps the signature at its full length, so the rejection must come from the
    // signature check itself.
    badSignature[10] = char(badSignature[10] ^ 1);
    EXPECT_FALSE(Crypto::verifyEd25519(message, badSignature, key));
    // One byte short in each case: an Ed25519 signature has 64 bytes and a public key 32. A wrong
    // length must give false.
    EXPECT_FALSE(Crypto::verifyEd25519(message, signature.left(63), key));
    EXPECT_FALSE(Crypto::verifyEd25519(message, signature, key.left(31)));
}
