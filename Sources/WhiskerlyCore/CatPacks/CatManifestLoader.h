#pragma once

#include "CatPacks/CatManifest.h"

#include <QByteArray>
#include <QString>
#include <expected>

namespace whiskerly {

// Reading "cat.json" from bytes, for tools and checks that prepare looks.
namespace CatManifestLoader {

// Largest "cat.json" read: a look's manifest is a few kilobytes, and a parsed JSON document
// takes many times its text's size in memory.
inline constexpr qint64 maxManifestBytes = 1 << 20;

// Decodes the document; the error is the decoder's description. Bytes over maxManifestBytes
// are refused unparsed. Does not validate.
[[nodiscard]] std::expected<CatManifest, QString> decode(const QByteArray& bytes);

}  // namespace CatManifestLoader
}  // namespace whiskerly
