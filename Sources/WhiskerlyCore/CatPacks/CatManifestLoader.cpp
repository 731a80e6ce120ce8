/*
 * Takes the bytes of a "cat.json" through checks of size, syntax and top-level shape, then leaves
 * the keys to CatManifest::fromJson; the first failure comes back as text.
 */
#include "CatPacks/CatManifestLoader.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace whiskerly::CatManifestLoader {

std::expected<CatManifest, QString> decode(const QByteArray& bytes) {
    // Exactly 1048576 bytes still pass; the test precedes parsing because the parsed form is what
    // costs memory.
    if (bytes.size() > maxManifestBytes)
        return std::unexpected(QStringLiteral("larger than %1 bytes").arg(maxManifestBytes));
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return std::unexpected(QStringLiteral("not JSON: %1 at offset %2").arg(error.errorString()).arg(error.offset));
    if (!document.isObject()) return std::unexpected(QStringLiteral("not a JSON object"));
    return CatManifest::fromJson(document.object());
}

}  // namespace whiskerly::CatManifestLoader
