#include "CatLooks/CatCatalogVerifier.h"

#include "Platform/SignedEnvelope.h"

#include <QRegularExpression>
#include <set>

namespace whiskerly::CatCatalogVerifier {

namespace {

bool matchesWhole(const QString& pattern, const QString& text) {
    return QRegularExpression(pattern).match(text).hasMatch();
}

bool isHexDigest(const QString& text) {
    static const QRegularExpression digest(QStringLiteral("^[0-9a-f]{64}$"));
    return digest.match(text).hasMatch();
}

}  // namespace

std::expected<void, CatCatalogError> check(const std::vector<CatCatalog::Look>& looks) {
    static const QRegularExpression idForm(QStringLiteral("^[a-z0-9-]{1,48}$"));
    std::set<QString> seen;
    for (const CatCatalog::Look& look : looks) {
        if (!idForm.match(look.id).hasMatch()) return std::unexpected(CatCatalogError::unsafeFileName);
        // The id holds no character with a meaning in an expression.
        if (!matchesWhole(QStringLiteral("^") + look.id + QStringLiteral("-[0-9a-f]{12}\\.png$"), look.preview.file))
            return std::unexpected(CatCatalogError::unsafeFileName);
        if (!matchesWhole(QStringLiteral("^") + look.id + QStringLiteral("-[0-9a-f]{12}\\.pcat$"), look.pack.file))
            return std::unexpected(CatCatalogError::unsafeFileName);
        if (!seen.insert(look.id).second || look.pack.bytes < 1 || look.pack.bytes > maxPackBytes)
            return std::unexpected(CatCatalogError::malformed);
        if (!isHexDigest(look.pack.sha256) || !isHexDigest(look.preview.sha256))
            return std::unexpected(CatCatalogError::malformed);
        if (look.displayName.trimmed().isEmpty()) return std::unexpected(CatCatalogError::malformed);
    }
    return {};
}

std::expected<CatCatalog, CatCatalogError> verify(const QByteArray& envelope, const QByteArray& publicKey,
                                                  CatCatalog::Channel channel, std::optional<Date> newerThan) {
    const auto payload = SignedEnvelope::open(envelope, publicKey);
    if (!payload)
        return std::unexpected(payload.error() == EnvelopeError::malformed ? CatCatalogError::malformed
                                                                           : CatCatalogError::badSignature);
    const auto catalog = CatCatalog::decodePayload(*payload);
    if (!catalog) return std::unexpected(CatCatalogError::malformed);
    if (catalog->formatVersion != CatCatalog::currentFormat) return std::unexpected(CatCatalogError::unsupportedFormat);
    if (catalog->channel != channel) return std::unexpected(CatCatalogError::wrongChannel);
    if (newerThan && catalog->generatedAt < *newerThan) return std::unexpected(CatCatalogError::older);
    if (const auto looks = check(catalog->looks); !looks) return std::unexpected(looks.error());
    return *catalog;
}

}  // namespace whiskerly::CatCatalogVerifier
