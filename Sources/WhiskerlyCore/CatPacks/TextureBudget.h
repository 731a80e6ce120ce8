#pragma once

#include "CatPacks/CatManifest.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace whiskerly {

// One decoded clip as the budget sees it: distinct frames only.
struct LoadedClip {
    QString name;
    int frameCount = 0;
    bool operator==(const LoadedClip&) const = default;
};

// The memory rule of decoded clips: 4-byte pixels in squares of the sprite's pixel size.
namespace TextureBudget {

inline constexpr std::int64_t defaultBudgetBytes = 41'943'040;  // 40 MiB

constexpr std::int64_t bytesPerFrame(int pixelSize) { return std::int64_t(pixelSize) * pixelSize * 4; }

// The clips a cache keeps whatever the budget: "idle", "walk" and the fallback clip, plus
// whichever of "walk_left", "drink", "happy" and "sit" the look has.
std::set<QString> pinnedClips(const CatManifest& manifest);

// The most a look's decoded clips can come to when none may be dropped: the distinct frames of
// the pinned clips and of the largest other clip (the one playing is never dropped either),
// each at the full canvas, as a sprite as large as the canvas decodes them. Known from the
// manifest alone, before any frame is decoded.
std::int64_t lookBytes(const CatManifest& manifest);

// The clips to drop, least recently used first, until the total is within the budget;
// pinned clips and the playing clip are never dropped, even when the total stays above.
std::vector<QString> evictions(const std::vector<LoadedClip>& loadedLRU, const std::set<QString>& pinned,
                               const std::optional<QString>& playing, int pixelSize, std::int64_t budgetBytes);

}  // namespace TextureBudget
}  // namespace whiskerly
