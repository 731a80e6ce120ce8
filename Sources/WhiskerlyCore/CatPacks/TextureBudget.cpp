/*
 * Works out what decoded clips cost in memory and which ones to drop. The pinned set shapes both
 * the worst-case figure for a look and the eviction pass. Nothing is stored here: the caller keeps
 * the list, oldest use first, and does the dropping itself.
 */
#include "CatPacks/TextureBudget.h"

#include <algorithm>

namespace whiskerly::TextureBudget {

std::set<QString> pinnedClips(const CatManifest& manifest) {
    // These three go in without a check against the manifest, so a name may have no clip;
    // `lookBytes` skips such names.
    std::set<QString> pinned{QStringLiteral("idle"), QStringLiteral("walk"), manifest.fallbackClip};
    for (const char* optional : {"walk_left", "drink", "happy", "sit"})
        if (manifest.clips.contains(QLatin1String(optional))) pinned.insert(QLatin1String(optional));
    return pinned;
}

std::int64_t lookBytes(const CatManifest& manifest) {
    const std::set<QString> pinned = pinnedClips(manifest);
    std::set<QString> kept;
    for (const auto& name : pinned)
        if (const auto* clip = manifest.clip(name)) kept.insert(clip->frames.begin(), clip->frames.end());
    size_t largestOther = 0;
    for (const auto& [name, clip] : manifest.clips) {
        if (pinned.contains(name)) continue;
        // Only frames that no pinned clip holds cost extra: a clip of 6 distinct frames that
        // shares 2 of them adds 4.
        std::set<QString> own;
        for (const auto& frame : clip.frames)
            if (!kept.contains(frame)) own.insert(frame);
        largestOther = std::max(largestOther, own.size());
    }
    // Widening before the multiplication keeps it out of int range trouble, and a negative side
    // counts as 0. A 512 by 512 canvas gives 1,048,576 bytes a frame.
    const std::int64_t frameBytes = std::int64_t(std::max(manifest.canvasPixels.width, 0)) *
                                    std::max(manifest.canvasPixels.height, 0) * 4;
    return std::int64_t(kept.size() + largestOther) * frameBytes;
}

std::vector<QString> evictions(const std::vector<LoadedClip>& loadedLRU, const std::set<QString>& pinned,
                               const std::optional<QString>& playing, int pixelSize, std::int64_t budgetBytes) {
    const std::int64_t perFrame = bytesPerFrame(pixelSize);
    std::int64_t total = 0;
    for (const auto& clip : loadedLRU) total += clip.frameCount * perFrame;
    std::vector<QString> dropped;
    for (const auto& clip : loadedLRU) {
        if (total <= budgetBytes) break;
        // A skipped clip still counts in the total, so clips used more recently may go in its
        // place.
        if (pinned.contains(clip.name) || (playing && *playing == clip.name)) continue;
        dropped.push_back(clip.name);
        total -= clip.frameCount * perFrame;
    }
    return dropped;
}

}  // namespace whiskerly::TextureBudget
