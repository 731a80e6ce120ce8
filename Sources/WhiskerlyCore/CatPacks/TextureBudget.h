#pragma once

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

// The clips to drop, least recently used first, until the total is within the budget;
// pinned clips and the playing clip are never dropped, even when the total stays above.
std::vector<QString> evictions(const std::vector<LoadedClip>& loadedLRU, const std::set<QString>& pinned,
                               const std::optional<QString>& playing, int pixelSize, std::int64_t budgetBytes);

}  // namespace TextureBudget
}  // namespace whiskerly
