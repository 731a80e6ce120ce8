#pragma once

#include "CatLooks/CatCatalog.h"

#include <QByteArray>
#include <optional>

namespace whiskerly {

// The publishing side of the catalog; the application never signs.
namespace CatCatalogSigner {

// The envelope's JSON bytes for `catalog` signed with the 64-byte Ed25519 secret key; none for
// a key of another size.
std::optional<QByteArray> sign(const CatCatalog& catalog, const QByteArray& secretKey);

}  // namespace CatCatalogSigner
}  // namespace whiskerly
