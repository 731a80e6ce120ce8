#pragma once

#include "Platform/Date.h"

#include <optional>

namespace whiskerly {

namespace CatCatalogPolicy {

inline constexpr double interval = 86'400;  // one day between two catalog checks

// Due without a last check, a day or more after it, or when it lies ahead of `now` (the
// clock was set back).
bool shouldFetch(std::optional<Date> lastCheck, Date now);

}  // namespace CatCatalogPolicy
}  // namespace whiskerly
