#pragma once

#include "CatPacks/CatManifest.h"

#include <QByteArray>
#include <QString>
#include <expected>

namespace whiskerly {

// Reading "cat.json" from bytes, for tools and checks that prepare looks.
namespace CatManifestLoader {

// Decodes the document; the error is the decoder's description. Does not validate.
[[nodiscard]] std::expected<CatManifest, QString> decode(const QByteArray& bytes);

}  // namespace CatManifestLoader
}  // namespace whiskerly
