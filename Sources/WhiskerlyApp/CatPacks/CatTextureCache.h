#pragma once

#include "CatPacks/CatPack.h"
#include "CatPacks/TextureBudget.h"
#include "Platform/Sprite/SpriteImage.h"
#include "Platform/Sprite/SpriteAction.h"

#include <QImage>
#include <QString>
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace whiskerly {

class SerialQueue;

// A decoded frame, shared: a frame shown several times is one object.
using CatTexture = SpriteTexture;
using CatTextures = std::vector<CatTexture>;

// The decoded clips of one look at one pixel size. Clips decode on demand on the shared
// queue "Whiskerly.textures", straight to the sprite's size, and the least recently used are
// dropped when the estimate passes the budget, never the pinned clips or the one playing.
// Main thread only; completions run on the main thread.
class CatTextureCache {
public:
    struct LoadError {
        enum class Kind { decodeFailed, unknownClip };
        Kind kind = Kind::unknownClip;
        QString frame;  // decodeFailed: the first frame that could not be read or decoded

        static LoadError decodeFailed(const QString& frame) { return {Kind::decodeFailed, frame}; }
        static LoadError unknownClip() { return {Kind::unknownClip, {}}; }
        bool operator==(const LoadError&) const = default;
    };
    using Result = std::expected<CatTextures, LoadError>;
    using Completion = std::function<void(const Result&)>;

    CatTextureCache(CatPack pack, int pixelSize, std::int64_t budgetBytes = TextureBudget::defaultBudgetBytes);
    ~CatTextureCache();
    CatTextureCache(const CatTextureCache&) = delete;
    CatTextureCache& operator=(const CatTextureCache&) = delete;

    // The one queue every cache decodes on.
    static SerialQueue& queue();

    const CatPack& pack() const { return pack_; }
    int pixelSize() const { return pixelSize_; }
    std::int64_t budgetBytes() const { return budgetBytes_; }

    // The clip's textures when loaded, marking it as just used.
    std::optional<CatTextures> textures(const QString& clip);
    // Completes inside the call when the answer is known at once, else later. Requests for a
    // clip that is decoding share that decode; a failed clip is not decoded again.
    void load(const QString& clip, Completion completion);
    // Loads every pinned clip, in name order, ignoring the outcome.
    void preloadPinned();

    void setPlayingClip(std::optional<QString> clip) { playingClip_ = std::move(clip); }
    const std::optional<QString>& playingClip() const { return playingClip_; }
    // "idle", "walk" and the fallback clip, plus whichever of "walk_left", "drink", "happy"
    // and "sit" the look has.
    std::set<QString> pinnedClips() const;

    // What is held now: clip names least recently used first, and the budget's estimate.
    const std::vector<QString>& lru() const { return lru_; }
    bool isLoaded(const QString& clip) const { return loaded_.contains(clip); }
    bool hasFailed(const QString& clip) const { return failed_.contains(clip); }
    std::int64_t estimatedBytes() const;

private:
    void markUsed(const QString& clip);
    void finish(const QString& clip, Result result);
    void evict();

    CatPack pack_;
    int pixelSize_;
    std::int64_t budgetBytes_;
    std::map<QString, CatTextures> loaded_;
    std::vector<QString> lru_;
    std::map<QString, std::vector<Completion>> waiting_;
    std::set<QString> failed_;
    std::optional<QString> playingClip_;
    std::shared_ptr<CatTextureCache*> alive_;
};

QString toString(const CatTextureCache::LoadError& error);

}  // namespace whiskerly
