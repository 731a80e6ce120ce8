/*
 * Finds a clip name in the header's table by a linear, case-sensitive search and copies out its
 * rate and looping.
 */
#include "CatPacks/CatClipDefaults.h"

namespace whiskerly::CatClipDefaults {

std::optional<Defaults> defaults(const QString& clip) {
    for (const auto& entry : entries)
        if (clip == QLatin1String(entry.clip)) return Defaults{entry.fps, entry.loop};
    return std::nullopt;
}

}  // namespace whiskerly::CatClipDefaults
