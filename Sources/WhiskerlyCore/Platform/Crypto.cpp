#include "Platform/Crypto.h"

#include <sodium.h>

namespace whiskerly::Crypto {

namespace {

bool ready() {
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

bool verifyEd25519(const QByteArray& message, const QByteArray& signature, const QByteArray& publicKey) {
    if (!ready()) return false;
    if (signature.size() != crypto_sign_BYTES || publicKey.size() != crypto_sign_PUBLICKEYBYTES) return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                       reinterpret_cast<const unsigned char*>(message.constData()),
                                       quint64(message.size()),
                                       reinterpret_cast<const unsigned char*>(publicKey.constData())) == 0;
}

}  // namespace whiskerly::Crypto
