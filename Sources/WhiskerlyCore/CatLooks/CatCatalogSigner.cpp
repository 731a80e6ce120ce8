/*
 * Seals the catalog's payloadData bytes in a signed envelope, the counterpart of
 * CatCatalogVerifier::verify, which opens it.
 */
#include "CatLooks/CatCatalogSigner.h"

#include "Platform/SignedEnvelope.h"

namespace whiskerly::CatCatalogSigner {

std::optional<QByteArray> sign(const CatCatalog& catalog, const QByteArray& secretKey) {
    return SignedEnvelope::seal(catalog.payloadData(), secretKey);
}

}  // namespace whiskerly::CatCatalogSigner
