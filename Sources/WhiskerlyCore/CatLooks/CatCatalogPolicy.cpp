/*
 * Decides from two times whether a catalog check is due; the caller keeps the last check's time.
 */
#include "CatLooks/CatCatalogPolicy.h"

namespace whiskerly::CatCatalogPolicy {

bool shouldFetch(std::optional<Date> lastCheck, Date now) {
    if (!lastCheck) return true;
    if (*lastCheck > now) return true;
    // The bound is inclusive: 86,400 seconds is due, 86,399 is not.
    return now - *lastCheck >= interval;
}

}  // namespace whiskerly::CatCatalogPolicy
