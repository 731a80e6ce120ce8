#pragma once

#include "CatLooks/CatCatalog.h"

#include <QByteArray>
#include <expected>
#include <optional>
#include <vector>

namespace whiskerly {

// Accepts a catalog only once its signature, format, channel, age and every look check out.
namespace CatCatalogVerifier {

inline constexpr std::int64_t maxPackBytes = 67'108'864;  // 64 MiB

// In order: envelope and Base64 (malformed), key and signature (badSignature), payload
// (malformed), format, channel, age (equal to `newerThan` passes), then the looks.
[[nodiscard]] std::expected<CatCatalog, CatCatalogError> verify(const QByteArray& envelope,
                                                               const QByteArray& publicKey,
                                                               CatCatalog::Channel channel,
                                                               std::optional<Date> newerThan);

// Plain file names of the look's own (unsafeFileName), unique ids, sizes within the limit,
// lower-case digests and a shown name (malformed). An empty list passes.
[[nodiscard]] std::expected<void, CatCatalogError> check(const std::vector<CatCatalog::Look>& looks);

}  // namespace CatCatalogVerifier
}  // namespace whiskerly
