/*
 * Reads the placeholder manifest from the resources, decodes and validates it, and falls back to
 * the built-in one if any step fails, so callers always get a manifest.
 */
#include "CatPacks/BundledManifestLoader.h"

#include "CatPacks/CatManifestLoader.h"
#include "CatPacks/CatManifestValidator.h"
#include "Platform/Log.h"
#include "Platform/ResourceBundle.h"

#include <QFile>

namespace whiskerly::BundledManifestLoader {

namespace {

std::optional<CatManifest> read(const ResourceBundle& bundle) {
    QString path = bundle.path(QStringLiteral("Resources/cat.dev-placeholder.json"));
    // The file may sit in a "Resources" folder or at the bundle's top; the folder wins.
    if (path.isEmpty()) path = bundle.path(QStringLiteral("cat.dev-placeholder.json"));
    if (path.isEmpty()) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // Reads at most 1 MiB (1 << 20 bytes); a longer file reaches the decoder cut short.
    auto decoded = CatManifestLoader::decode(file.read(1 << 20));
    if (!decoded) return std::nullopt;
    auto valid = CatManifestValidator::validate(*decoded);
    if (!valid) return std::nullopt;
    return *valid;
}

}  // namespace

CatManifest loadDevPlaceholder(const std::optional<ResourceBundle>& bundle) {
    if (bundle)
        if (auto manifest = read(*bundle)) return *manifest;
    qCCritical(Log::assets) << "Bundled cat manifest missing or invalid; using the idle-only fallback";
    return CatManifest::fallbackDevPlaceholder();
}

}  // namespace whiskerly::BundledManifestLoader
