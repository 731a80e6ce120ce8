/*
 * Gates QA commands by build kind and exact identifier; a missing identifier is refused.
 */
#include "Diagnostics/QAMode.h"

namespace whiskerly::QAMode {

bool isAllowed(const std::optional<QString>& id, BuildKind build) {
    return build == BuildKind::debug && id && *id == QLatin1String(bundleID);
}

}  // namespace whiskerly::QAMode
