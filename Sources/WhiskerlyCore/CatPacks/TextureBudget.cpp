#include "CatPacks/TextureBudget.h"

namespace whiskerly::TextureBudget {

std::vector<QString> evictions(const std::vector<LoadedClip>& loadedLRU, const std::set<QString>& pinned,
                               const std::optional<QString>& playing, int pixelSize, std::int64_t budgetBytes) {
    const std::int64_t perFrame = bytesPerFrame(pixelSize);
    std::int64_t total = 0;
    for (const auto& clip : loadedLRU) total += clip.frameCount * perFrame;
    std::vector<QString> dropped;
    for (const auto& clip : loadedLRU) {
        if (total <= budgetBytes) break;
        if (pinned.contains(clip.name) || (playing && *playing == clip.name)) continue;
        dropped.push_back(clip.name);
        total -= clip.frameCount * perFrame;
    }
    return dropped;
}

}  // namespace whiskerly::TextureBudget
