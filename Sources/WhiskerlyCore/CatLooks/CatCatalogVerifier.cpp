/*
 * Turns the bytes of a signed envelope into a catalog or into the first reason to refuse it.
 * verify opens the envelope, decodes the payload, compares format, channel and age, and then hands
 * the looks to check, which can also be called by itself. The payload is not parsed until the
 * envelope has opened under the given key. No state is kept between calls apart from the compiled
 * expressions.
 */
#include "CatLooks/CatCatalogVerifier.h"

#include "Platform/SignedEnvelope.h"

#include <QRegularExpression>
#include <set>

namespace whiskerly::CatCatalogVerifier {

namespace {

// Compares against ASCII ranges, so digits of other scripts, which QChar::isDigit accepts, are
// refused.
bool isLowerHex(QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); }

// Exactly `id`, "-", twelve lower-case hex digits and `extension` ("^id-[0-9a-f]{12}\.ext$"),
// without building an expression per look.
bool isOwnFileName(const QString& name, const QString& id, QLatin1String extension) {
    // The exact length comes first because it keeps the indexing below in range. For the id
    // "tabby" and ".png" it is 5 + 1 + 12 + 4 = 22, with the dash at index 5 and the hex digits at
    // 6 to 17.
    if (name.size() != id.size() + 1 + 12 + extension.size()) return false;
    if (!name.startsWith(id) || name[id.size()] != u'-' || !name.endsWith(extension)) return false;
    for (qsizetype i = id.size() + 1; i < id.size() + 13; ++i)
        if (!isLowerHex(name[i])) return false;
    return true;
}

bool isHexDigest(const QString& text) {
    static const QRegularExpression digest(QStringLiteral("^[0-9a-f]{64}$"));
    return digest.match(text).hasMatch();
}

}  // namespace

// Stops at the first fault, so the order of the tests decides which error is reported when a look
// has several.
std::expected<void, CatCatalogError> check(const std::vector<CatCatalog::Look>& looks) {
    static const QRegularExpression idForm(QStringLiteral("^[a-z0-9-]{1,48}$"));
    std::set<QString> seen;
    for (const CatCatalog::Look& look : looks) {
        // The id is tested before the file names because it is their prefix: a slash let through
        // here would also be accepted in both names.
        if (!idForm.match(look.id).hasMatch()) return std::unexpected(CatCatalogError::unsafeFileName);
        if (!isOwnFileName(look.preview.file, look.id, QLatin1String(".png")))
            return std::unexpected(CatCatalogError::unsafeFileName);
        if (!isOwnFileName(look.pack.file, look.id, QLatin1String(".pcat")))
            return std::unexpected(CatCatalogError::unsafeFileName);
        // insert reports false for an id already in the set, which makes the second of two equal
        // ids the fault. A size of exactly maxPackBytes passes.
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
    // Envelope errors other than malformed are all reported as badSignature.
    if (!payload)
        return std::unexpected(payload.error() == EnvelopeError::malformed ? CatCatalogError::malformed
                                                                           : CatCatalogError::badSignature);
    const auto catalog = CatCatalog::decodePayload(*payload);
    if (!catalog) return std::unexpected(CatCatalogError::malformed);
    // The format is compared before the looks are judged, so an unknown format is not reported as
    // a fault of some look.
    if (catalog->formatVersion != CatCatalog::currentFormat) return std::unexpected(CatCatalogError::unsupportedFormat);
    if (catalog->channel != channel) return std::unexpected(CatCatalogError::wrongChannel);
    // The comparison is strict, so fetching the same catalog again is no error. Without a
    // `newerThan` the age is not tested.
    if (newerThan && catalog->generatedAt < *newerThan) return std::unexpected(CatCatalogError::older);
    if (const auto looks = check(catalog->looks); !looks) return std::unexpected(looks.error());
    return *catalog;
}

}  // namespace whiskerly::CatCatalogVerifier
