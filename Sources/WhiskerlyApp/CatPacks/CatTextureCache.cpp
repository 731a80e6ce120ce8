/*
 * Decodes a look's clips on a shared background queue and keeps the results within a byte budget.
 * A request is answered at once from the loaded or failed clips, joins a decode already waiting,
 * or starts a new one. The worker gets copies of what it needs and posts its result to the main
 * thread, where finish() stores it, evicts and answers everyone waiting. The maps and the usage
 * order are therefore touched on the main thread only and need no lock.
 */
#include "CatPacks/CatTextureCache.h"

#include "CatPacks/CatImageDecoder.h"
#include "Platform/Log.h"
#include "Platform/SerialQueue.h"

#include <QCoreApplication>
#include <algorithm>

namespace whiskerly {

namespace {

// Compares image pointers, so a clip showing frames a, b, a counts 2.
std::size_t distinctCount(const CatTextures& textures) {
    std::set<const QImage*> distinct;
    for (const auto& texture : textures) distinct.insert(texture.get());
    return distinct.size();
}

// Runs on the texture queue with its own copies; touches nothing of the cache.
CatTextureCache::Result decodeClip(const std::shared_ptr<const CatPackSource>& source, const std::vector<QString>& frames,
                                   int pixelSize, std::map<QString, CatTexture> known) {
    CatTextures textures;
    textures.reserve(frames.size());
    for (const auto& frame : frames) {
        auto it = known.find(frame);
        if (it == known.end()) {
            const auto bytes = source ? source->data(frame + QStringLiteral(".png")) : std::nullopt;
            auto image = CatImageDecoder::thumbnail(bytes, pixelSize);
            // One bad frame fails the whole clip; the frames decoded before it are discarded.
            if (!image) return std::unexpected(CatTextureCache::LoadError::decodeFailed(frame));
            // Already premultiplied by the decoder.
            it = known.emplace(frame, std::make_shared<const SpriteImage>(SpriteImage::trimmed(*image))).first;
        }
        textures.push_back(it->second);
    }
    return textures;
}

}  // namespace

QString toString(const CatTextureCache::LoadError& error) {
    if (error.kind == CatTextureCache::LoadError::Kind::decodeFailed)
        return QStringLiteral("decodeFailed(frame: %1)").arg(error.frame);
    return QStringLiteral("unknownClip");
}

// The shared pointer owns a small cell holding this object's address, not the cache itself, so
// weak copies can tell whether the cache still exists without prolonging its life.
CatTextureCache::CatTextureCache(CatPack pack, int pixelSize, std::int64_t budgetBytes)
    : pack_(std::move(pack)), pixelSize_(pixelSize), budgetBytes_(budgetBytes),
      alive_(std::make_shared<CatTextureCache*>(this)) {}

CatTextureCache::~CatTextureCache() { alive_.reset(); }

namespace {
SerialQueue* sharedTextureQueue = nullptr;
}

SerialQueue& CatTextureCache::queue() {
    // Stopped while the application object goes away: a queue outliving it could not be
    // joined at exit.
    if (!sharedTextureQueue) {
        sharedTextureQueue = new SerialQueue(QStringLiteral("Whiskerly.textures"));
        qAddPostRoutine([] {
            delete sharedTextureQueue;
            sharedTextureQueue = nullptr;
        });
    }
    return *sharedTextureQueue;
}

std::set<QString> CatTextureCache::pinnedClips() const { return TextureBudget::pinnedClips(pack_.manifest); }

// Erasing first keeps each name in the list once, with the latest use at the back: using a in [a,
// b, c] gives [b, c, a].
void CatTextureCache::markUsed(const QString& clip) {
    std::erase(lru_, clip);
    lru_.push_back(clip);
}

std::optional<CatTextures> CatTextureCache::textures(const QString& clip) {
    const auto it = loaded_.find(clip);
    if (it == loaded_.end()) return std::nullopt;
    markUsed(clip);
    return it->second;
}

void CatTextureCache::load(const QString& clip, Completion completion) {
    if (auto ready = textures(clip)) {
        if (completion) completion(*ready);
        return;
    }
    const auto* manifestClip = pack_.manifest.clip(clip);
    // A clip that failed earlier is answered with unknownClip; the error naming the bad frame
    // reaches only the requests that were waiting for that decode.
    if (!manifestClip || failed_.contains(clip)) {
        if (completion) completion(std::unexpected(LoadError::unknownClip()));
        return;
    }
    if (auto it = waiting_.find(clip); it != waiting_.end()) {
        it->second.push_back(std::move(completion));
        return;
    }
    // The entry itself marks a decode in flight, so an empty completion, as from preloadPinned(),
    // is stored too and lets later requests join.
    waiting_[clip].push_back(std::move(completion));

    // Frames other loaded clips already hold are handed over rather than decoded again.
    std::map<QString, CatTexture> known;
    for (const auto& [otherName, otherTextures] : loaded_) {
        const auto& otherFrames = pack_.manifest.clips.at(otherName).frames;
        // Frames and textures match by index. When several clips hold the same frame, emplace
        // keeps the first one found.
        for (size_t i = 0; i < otherFrames.size() && i < otherTextures.size(); ++i) known.emplace(otherFrames[i], otherTextures[i]);
    }
    std::weak_ptr<CatTextureCache*> weak = alive_;
    queue().async([weak, clip, source = pack_.source, frames = manifestClip->frames, pixelSize = pixelSize_,
                   known = std::move(known)]() mutable {
        Result result = decodeClip(source, frames, pixelSize, std::move(known));
        // Queued to the application object's thread, so finish() never runs on the worker. If the
        // cache has been destroyed by then, the lock fails and the result is dropped.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [weak, clip, result = std::move(result)]() mutable {
                if (auto alive = weak.lock()) (*alive)->finish(clip, std::move(result));
            },
            Qt::QueuedConnection);
    });
}

void CatTextureCache::preloadPinned() {
    for (const auto& clip : pinnedClips()) load(clip, nullptr);
}

void CatTextureCache::finish(const QString& clip, Result result) {
    if (!result) {
        failed_.insert(clip);
        qCCritical(Log::assets).noquote()
            << QStringLiteral("Cat %1 clip %2 failed to load: %3").arg(pack_.manifest.id, clip, toString(result.error()));
    } else {
        qCDebug(Log::assets).noquote()
            << QStringLiteral("Cat %1 clip %2 decoded: %3 frames").arg(pack_.manifest.id, clip).arg(result->size());
        // Stored and marked before evicting, so the new clip is counted in the budget and ranks as
        // the most recent.
        loaded_[clip] = *result;
        markUsed(clip);
        evict();
    }
    // Taken out before any call, because a completion may call load() again and change the map.
    // The result holds its own references to the textures, so they stay valid here even if evict()
    // has just dropped the clip.
    auto completions = std::move(waiting_[clip]);
    waiting_.erase(clip);
    for (const auto& completion : completions)
        if (completion) completion(result);
}

void CatTextureCache::evict() {
    std::vector<LoadedClip> loadedLRU;
    // Walks the usage order rather than the map, so the budget sees the least recently used clips
    // first.
    for (const auto& name : lru_)
        if (auto it = loaded_.find(name); it != loaded_.end()) loadedLRU.push_back({name, int(distinctCount(it->second))});
    for (const auto& name : TextureBudget::evictions(loadedLRU, pinnedClips(), playingClip_, pixelSize_, budgetBytes_)) {
        qCDebug(Log::assets).noquote() << QStringLiteral("Cat %1 clip %2 dropped").arg(pack_.manifest.id, name);
        loaded_.erase(name);
        // Removed from both containers, so the order lists only loaded clips.
        std::erase(lru_, name);
    }
}

std::int64_t CatTextureCache::estimatedBytes() const {
    std::int64_t frames = 0;
    // Distinct frames are counted per clip, so an image shared by two clips counts twice: clips
    // with 3 and 2 distinct frames give 5 even if one is common.
    for (const auto& [name, textures] : loaded_) frames += std::int64_t(distinctCount(textures));
    return frames * TextureBudget::bytesPerFrame(pixelSize_);
}

}  // namespace whiskerly
