/*
 * Wraps libsodium's hashing, Ed25519 signatures and Base64 in Qt byte arrays. Each function first
 * calls ready(), directly or through another one, so the library is started on first use and
 * callers need no set-up. Verification, signing, key generation and decoding report failure
 * through their result when the start fails; encoding falls back to Qt, and hashing goes ahead
 * whatever ready() answers.
 */
#include "Platform/Crypto.h"

#include <sodium.h>

#include <algorithm>

namespace whiskerly::Crypto {

namespace {

bool ready() {
    // sodium_init() gives 0 on the first start, 1 when already started and -1 on failure. The
    // static keeps the first answer for the life of the process, so a failed start is not tried
    // again.
    static const bool initialised = sodium_init() >= 0;
    return initialised;
}

}  // namespace

QByteArray sha256(const QByteArray& bytes) {
    QByteArray digest(crypto_hash_sha256_BYTES, Qt::Uninitialized);
    ready();
    crypto_hash_sha256(reinterpret_cast<unsigned char*>(digest.data()),
                       reinterpret_cast<const unsigned char*>(bytes.constData()), quint64(bytes.size()));
    return digest;
}

QString sha256Hex(const QByteArray& bytes) { return QString::fromLatin1(sha256(bytes).toHex()); }

QString sha256Hex(QIODevice& device, qint64 chunkBytes) {
    ready();
    crypto_hash_sha256_state state;
    crypto_hash_sha256_init(&state);
    // At least one byte, because a read of zero bytes returns 0 and would end the loop before any
    // data was hashed.
    QByteArray chunk(qsizetype(std::max<qint64>(chunkBytes, 1)), Qt::Uninitialized);
    for (;;) {
        const qint64 got = device.read(chunk.data(), chunk.size());
        // 0 is the end of the data and -1 a read error; both finish the digest with what has been
        // hashed so far.
        if (got <= 0) break;
        crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(chunk.constData()), quint64(got));
    }
    QByteArray digest(crypto_hash_sha256_BYTES, Qt::Uninitialized);
    crypto_hash_sha256_final(&state, reinterpret_cast<unsigned char*>(digest.data()));
    return QString::fromLatin1(digest.toHex());
}

bool verifyEd25519(const QByteArray& message, const QByteArray& signature, const QByteArray& publicKey) {
    if (!ready()) return false;
    // libsodium takes bare pointers and reads exactly 64 and 32 bytes through them, so a shorter
    // array would be read past its end.
    if (signature.size() != crypto_sign_BYTES || publicKey.size() != crypto_sign_PUBLICKEYBYTES) return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                       reinterpret_cast<const unsigned char*>(message.constData()),
                                       quint64(message.size()),
                                       reinterpret_cast<const unsigned char*>(publicKey.constData())) == 0;
}

std::optional<Ed25519KeyPair> generateEd25519KeyPair() {
    if (!ready()) return std::nullopt;
    Ed25519KeyPair pair{QByteArray(crypto_sign_PUBLICKEYBYTES, Qt::Uninitialized),
                        QByteArray(crypto_sign_SECRETKEYBYTES, Qt::Uninitialized)};
    if (crypto_sign_keypair(reinterpret_cast<unsigned char*>(pair.publicKey.data()),
                            reinterpret_cast<unsigned char*>(pair.secretKey.data())) != 0)
        return std::nullopt;
    return pair;
}

std::optional<QByteArray> signEd25519(const QByteArray& message, const QByteArray& secretKey) {
    if (!ready() || secretKey.size() != crypto_sign_SECRETKEYBYTES) return std::nullopt;
    QByteArray signature(crypto_sign_BYTES, Qt::Uninitialized);
    // The null pointer declines the signature length, which is always crypto_sign_BYTES.
    if (crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(message.constData()), quint64(message.size()),
                             reinterpret_cast<const unsigned char*>(secretKey.constData())) != 0)
        return std::nullopt;
    return signature;
}

QByteArray base64Encode(const QByteArray& bytes) {
    if (!ready()) return bytes.toBase64();
    // The length counts a terminating zero: 3 bytes need 4 characters, so 5 here.
    const size_t length = sodium_base64_ENCODED_LEN(size_t(bytes.size()), sodium_base64_VARIANT_ORIGINAL);
    QByteArray text(qsizetype(length), Qt::Uninitialized);
    sodium_bin2base64(text.data(), length, reinterpret_cast<const unsigned char*>(bytes.constData()),
                      size_t(bytes.size()), sodium_base64_VARIANT_ORIGINAL);
    text.chop(1);  // the terminating zero
    return text;
}

std::optional<QByteArray> base64Decode(const QByteArray& text) {
    if (!ready()) return std::nullopt;
    // Four characters hold at most three bytes, and the extra 3 leaves room to spare: 8 characters
    // reserve 9 bytes and decode to 6 at most. Empty text decodes to an empty array, not to none.
    QByteArray bytes(text.size() / 4 * 3 + 3, Qt::Uninitialized);
    size_t length = 0;
    // No characters to ignore and no end pointer: anything but whole, padded Base64 fails.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), size_t(bytes.size()), text.constData(),
                          size_t(text.size()), nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
        return std::nullopt;
    bytes.truncate(qsizetype(length));
    return bytes;
}

}  // namespace whiskerly::Crypto
