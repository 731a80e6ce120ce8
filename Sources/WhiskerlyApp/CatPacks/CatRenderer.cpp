/*
 * Plays the clip that belongs to a cat state on a sprite node, together with a dark outline, a
 * ground shadow and a motion effect. play picks the clip name and start finds its frames: decoded
 * ones run at once, others are loaded while pendingClip_ remembers the request, and without a look
 * drawn placeholder pictures are used. A new look, box size or pixel scale goes through
 * rebuildCache, which replaces the texture cache and plays the current state again. A load that
 * fails falls back to the look's fallback clip and after that to the placeholder.
 */
#include "CatPacks/CatRenderer.h"

#include "CatPacks/GlanceMoment.h"
#include "CatPacks/LoopRhythm.h"
#include "CatPacks/PlaceholderTextureFactory.h"
#include "CatPacks/WalkSpeed.h"
#include "Platform/Log.h"

#include <QPainter>
#include <QPointer>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <map>

namespace whiskerly {

namespace {

// Each outline copy keeps its direction in its userData under these keys, so the offset can be
// worked out again whenever the box size changes.
const QString kOutlineDX = QStringLiteral("dx");
const QString kOutlineDY = QStringLiteral("dy");
constexpr std::array<std::pair<int, int>, 4> kOutlineOffsets{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};

int rendererPixelSize(double boxSize, double scale) { return std::max(1, int(std::ceil(boxSize * scale))); }

bool rendererShowsShadowIn(CatState state) {
    return state != CatState::jump && state != CatState::land && state != CatState::dragged && state != CatState::hidden;
}

}  // namespace

// The shadow and the motion node are siblings in the scene, the cat hangs under the motion node
// and the outline copies under the cat. Motion therefore moves the cat with its outline but leaves
// the shadow on the ground, and mirroring the cat mirrors the outline too.
CatRenderer::CatRenderer(SpriteScene& scene, double boxSize, CatManifest placeholderManifest)
    : node_(std::make_shared<SpriteNode>(Size{boxSize, boxSize})),
      shadow_(std::make_shared<SpriteNode>()),
      placeholderManifest_(std::move(placeholderManifest)),
      boxSize_(boxSize) {
    for (std::size_t i = 0; i < outline_.size(); ++i) {
        auto copy = std::make_shared<SpriteNode>();
        copy->color = Qt::black;
        // Full blending turns the copy of the cat's picture into a black silhouette, of which the
        // low alpha leaves a faint edge. At -0.5 it lies behind the cat and in front of the shadow
        // at -1.
        copy->colorBlendFactor = 1;
        copy->alpha = 0.09;
        copy->zPosition = -0.5;
        // The outline is a halo, not part of what the pointer can catch.
        copy->takesInput = false;
        copy->userData.insert(kOutlineDX, kOutlineOffsets[i].first);
        copy->userData.insert(kOutlineDY, kOutlineOffsets[i].second);
        outline_[i] = std::move(copy);
    }
    shadow_->zPosition = -1;
    shadow_->takesInput = false;
    motion_.node->zPosition = 0;
    motion_.node->scaleSnapLength = boxSize;
    scene.addChild(shadow_);
    scene.addChild(motion_.node);
    motion_.node->addChild(node_);
    for (const auto& copy : outline_) node_->addChild(copy);
    fitOutline();
    layoutNode();
    refreshShadow();
    // Keeps the cat and the shadow out of sight while awaitingCat_ is set; the first setCat ends
    // the wait.
    applyWaiting();
    QPointer<CatRenderer> self(this);
    motion_.onActiveChanged = [self] {
        if (self && self->onMotionActiveChanged) self->onMotionActiveChanged();
    };
}

CatRenderer::~CatRenderer() {
    // Callbacks and actions go first, so that nothing started here runs while the nodes are taken
    // out.
    motion_.onActiveChanged = nullptr;
    node_->removeAllActions();
    for (const auto& copy : outline_) copy->removeAllActions();
    motion_.node->removeAllActions();
    shadow_->removeAllActions();
    // The scene may outlive the renderer; take the cat out of it.
    shadow_->removeFromParent();
    motion_.node->removeFromParent();
}

const CatManifest& CatRenderer::activeManifest() const {
    // The reference points into the current cache or the placeholder, so it must not be kept
    // across a rebuildCache.
    return cache_ ? cache_->pack().manifest : placeholderManifest_;
}

// The outline is 1.1 percent of the box wide but at least one point: 1.54 for a box of 140, and 1
// for a box of 80.
double CatRenderer::outlineUnit() const { return std::max(boxSize_ * 0.011, 1.0); }

void CatRenderer::layoutNode() {
    // The motion node sits at the feet, so that stretching and squashing leave them on the ground.
    // With a foot height of 0.1 and a box of 140 it is at 70, 14. A look is anchored at its own
    // foot point there, while the placeholder is anchored at its centre and raised by 56, which
    // puts that centre at 70, the middle of the box.
    const auto foot = activeManifest().footAnchorNormalized;
    const double b = boxSize_;
    motion_.node->position = {0.5 * b, foot.y * b};
    shadow_->position = motion_.node->position;
    if (cache_) {
        node_->anchorPoint = {foot.x, foot.y};
        node_->position = {0, 0};
    } else {
        node_->anchorPoint = {0.5, 0.5};
        node_->position = {0, (0.5 - foot.y) * b};
    }
    for (const auto& copy : outline_) copy->anchorPoint = node_->anchorPoint;
}

void CatRenderer::fitOutline() {
    const double u = outlineUnit();
    for (const auto& copy : outline_) {
        // The copies take the cat's size and anchor, so a change of either has to be followed by
        // this method, layoutNode or syncOutline, or the edge no longer lines up.
        copy->size = node_->size;
        copy->anchorPoint = node_->anchorPoint;
        copy->position = {copy->userData.value(kOutlineDX).toDouble() * u, copy->userData.value(kOutlineDY).toDouble() * u};
    }
}

void CatRenderer::syncOutline(const SpriteTexture& texture, const SpriteActionPtr& action) {
    const double u = outlineUnit();
    for (const auto& copy : outline_) {
        // The copies get the same action as the cat, so that the silhouette changes frame with it.
        // An empty texture hides them, and an empty action leaves them on a still picture.
        copy->removeAllActions();
        copy->texture = texture;
        copy->isHidden = !texture;
        copy->size = node_->size;
        copy->anchorPoint = node_->anchorPoint;
        copy->position = {copy->userData.value(kOutlineDX).toDouble() * u, copy->userData.value(kOutlineDY).toDouble() * u};
        if (action) copy->run(action);
    }
}

void CatRenderer::applyWaiting() {
    changed();
    // The cat is concealed through alpha because its hidden flag belongs to play. For the shadow
    // it is the other way round: the flag is set here and updateShadow fades the alpha, so neither
    // undoes the other.
    node_->alpha = (awaitingCat_ || concealed_) ? 0 : 1;
    shadow_->isHidden = awaitingCat_ || concealed_ || !showsShadow_;
}

SpriteTexture CatRenderer::shadowTexture(Size size, double scale) {
    // An unusable scale or size gives an empty texture instead of an oversized or invalid image.
    if (!(scale > 0) || !std::isfinite(scale) || !std::isfinite(size.width) || !std::isfinite(size.height)) return {};
    // For a box of 140 at scale 2 the shadow measures 86.8 by 18.2 points and becomes 174 by 37
    // pixels.
    const int pw = std::max(2, int(std::ceil(size.width * scale)));
    const int ph = std::max(2, int(std::ceil(size.height * scale)));
    // One image per pixel size, shared by every renderer while someone shows it.
    static std::map<std::pair<int, int>, std::weak_ptr<const SpriteImage>> made;
    if (auto it = made.find({pw, ph}); it != made.end())
        if (auto alive = it->second.lock()) return alive;
    // Sizes nobody shows any more are dropped before a new one is added, so the map does not grow
    // with each resize.
    std::erase_if(made, [](const auto& entry) { return entry.second.expired(); });
    QImage image(pw, ph, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {};
    image.fill(Qt::transparent);
    {
        // The painter lives in its own block because it has to finish before the image is moved
        // into the texture.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Squeezes the vertical axis, so that the circle and its round gradient come out as a flat
        // ellipse filling the image. The opacity falls from 97 in the middle through 56 halfway
        // out to 0 at the rim.
        painter.scale(1.0, double(ph) / double(pw));
        const double w = pw;
        QRadialGradient gradient(QPointF(w / 2, w / 2), w / 2);
        gradient.setColorAt(0, QColor(0, 0, 0, int(std::lround(0.38 * 255))));
        gradient.setColorAt(0.5, QColor(0, 0, 0, int(std::lround(0.22 * 255))));
        gradient.setColorAt(1, QColor(0, 0, 0, 0));
        gradient.setSpread(QGradient::PadSpread);
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawEllipse(QRectF(0, 0, w, w));
    }
    auto texture = std::make_shared<const SpriteImage>(std::move(image));
    // The map holds the image weakly; it is freed when the last node using it lets go.
    made[{pw, ph}] = texture;
    return texture;
}

void CatRenderer::refreshShadow() {
    // Depends on both the box size and the pixel scale, so each change of either calls this again.
    shadow_->size = {0.62 * boxSize_, 0.13 * boxSize_};
    shadow_->texture = shadowTexture(shadow_->size, backingScale_);
}

bool CatRenderer::setCat(const std::optional<CatPack>& pack, double backingScale) {
    changed();
    // Any answer ends the wait, even no look at all, in which case the placeholder becomes
    // visible.
    if (awaitingCat_) {
        awaitingCat_ = false;
        applyWaiting();
    }
    if (backingScale > 0 && std::isfinite(backingScale) && backingScale != backingScale_) {
        backingScale_ = backingScale;
        refreshShadow();
    }
    const int pixelSize = rendererPixelSize(boxSize_, backingScale_);
    // Looks are told apart by identity. Returns true when the textures had to be replaced: another
    // look, or the same one at another pixel size, as when a box of 140 goes from scale 1 to 2 and
    // needs 280 pixels instead of 140.
    const std::optional<QString> loaded = cache_ ? std::optional(cache_->pack().identity) : std::nullopt;
    const std::optional<QString> wanted = pack ? std::optional(pack->identity) : std::nullopt;
    if (loaded != wanted) {
        rebuildCache(pack);
        return true;
    }
    if (!pack) return false;
    if (cache_->pixelSize() == pixelSize) return false;
    rebuildCache(pack);
    return true;
}

void CatRenderer::setBackingScale(double scale) {
    if (!(scale > 0) || !std::isfinite(scale) || scale == backingScale_) return;
    changed();
    backingScale_ = scale;
    refreshShadow();
    // The argument becomes an optional holding its own copy of the look, so it stays valid while
    // the cache it came from is retired.
    if (cache_) rebuildCache(cache_->pack());
}

void CatRenderer::resize(double boxSize) {
    if (!(boxSize > 0) || !std::isfinite(boxSize) || boxSize == boxSize_) return;
    changed();
    boxSize_ = boxSize;
    motion_.node->scaleSnapLength = boxSize;
    node_->size = {boxSize, boxSize};
    fitOutline();
    layoutNode();
    refreshShadow();
    // Decoded frames fit one pixel size only, so a look is decoded again. The placeholder has no
    // cache and is simply drawn anew for the current state.
    if (cache_) {
        rebuildCache(cache_->pack());
    } else if (currentState_ && currentClipName_) {
        if (const auto* clip = placeholderManifest_.clip(*currentClipName_))
            runPlaceholder(*clip, *currentClipName_, *currentState_);
    }
}

void CatRenderer::rebuildCache(const std::optional<CatPack>& pack) {
    // Makes loads still under way stale: their request carries the old number and no longer equals
    // pendingClip_ when they finish.
    ++generation_;
    pendingClip_.reset();
    // The placeholder is cleared at once because its picture does not suit the look's anchor.
    // Between two looks the old picture stays until the new clip is ready, which avoids a blank
    // moment.
    if (pack && !cache_) {
        node_->removeAllActions();
        node_->texture.reset();
        syncOutline({}, {});
    }
    // The old cache may be the caller further up the stack (a failed load completes inside
    // its call); let it go once control is back in the event loop.
    if (cache_) {
        // Moving the cache out also leaves cache_ empty, so that without a new look activeManifest
        // returns the placeholder's.
        std::shared_ptr<CatTextureCache> retired(std::move(cache_));
        QMetaObject::invokeMethod(this, [retired] {}, Qt::QueuedConnection);
    }
    if (pack) cache_ = std::make_unique<CatTextureCache>(*pack, rendererPixelSize(boxSize_, backingScale_));
    if (cache_) cache_->preloadPinned();
    // Follows the change of cache because the foot point comes from the manifest now active.
    layoutNode();
    // Without this, play would take the clip of the same name for the one already showing and
    // leave the old frames running.
    currentClipName_.reset();
    // The new look may differ in whether breathing is drawn into its frames. play would not
    // notice, since applyMotion ignores an unchanged state, so the plan is made again here.
    if (motionState_)
        motion_.apply(MotionEffects::plan(*motionState_, motionState_, motionLevel_, drawnBreathing(*motionState_)));
    if (currentState_) play(*currentState_);
}

void CatRenderer::play(CatState state) {
    changed();
    // A changed node speed is meant for walking and must not carry over into another clip.
    if (state != CatState::walk) node_->speed = 1;
    applyMotion(state);
    updateShadow(state);
    // Hiding forgets the state and the clip, so the next play starts afresh, and it drops a
    // pending load, whose late result is then ignored.
    if (state == CatState::hidden) {
        node_->isHidden = true;
        currentClipName_.reset();
        currentState_.reset();
        currentClipFPS_.reset();
        pendingClip_.reset();
        return;
    }
    node_->isHidden = false;
    const QString name = resolvedClipName(state);
    currentState_ = state;
    // A clip on its way counts before the one on screen. Asking again for the same state therefore
    // neither restarts the animation nor requests a second load, while going back to the clip on
    // screen replaces the pending one.
    const std::optional<QString> showing = pendingClip_ ? std::optional(pendingClip_->name) : currentClipName_;
    if (!showing || *showing != name) start(name);
}

QString CatRenderer::resolvedClipName(CatState state) const {
    const CatManifest& manifest = activeManifest();
    static const QString walkLeft = QStringLiteral("walk_left");
    // A separate left-facing walk is used only when the look may not be mirrored. A state without
    // a clip of its own takes the look's fallback clip.
    if (state == CatState::walk && facing_ == CatFacing::left && cache_ && !manifest.supportsMirroring &&
        manifest.clips.contains(walkLeft))
        return walkLeft;
    const QString own = toString(state);
    if (manifest.clips.contains(own)) return own;
    return manifest.fallbackClip;
}

double CatRenderer::playbackFPS(const CatManifest::Clip& clip, const QString& name, const CatManifest& manifest) {
    if (name == QLatin1String("walk") || name == QLatin1String("walk_left")) {
        // Walking takes its rate from the length of a stride cycle instead of the clip's own
        // value: 12 frames over 0.8 seconds play at 15 a second. The cycle is held to at least 0.1
        // seconds, which also prevents a division by zero.
        const double cycle = WalkSpeed::cycleSeconds(manifest.walkStridePixels, manifest.canvasPixels.width, manifest.id,
                                                     manifest.walkBodyPixels);
        return double(std::max<std::size_t>(clip.frames.size(), 1)) / std::max(cycle, 0.1);
    }
    return clip.fps;
}

void CatRenderer::start(const QString& name) {
    const CatManifest::Clip* clip = activeManifest().clip(name);
    // A name the manifest does not know changes nothing; the present picture keeps running.
    if (!clip) return;
    if (!cache_) {
        pendingClip_.reset();
        runPlaceholder(*clip, name, currentState_.value_or(CatState::idle));
        return;
    }
    if (auto ready = cache_->textures(name)) {
        pendingClip_.reset();
        run(*ready, *clip, name);
        return;
    }
    // Set before the load: its completion may run inside the call.
    pendingClip_ = PendingClip{generation_, name};
    // With nothing on screen yet, the first idle frame is shown if it is already decoded.
    // Otherwise the previous clip goes on until the load is done.
    if (!node_->texture) {
        if (auto idle = cache_->textures(QStringLiteral("idle")); idle && !idle->empty()) {
            node_->texture = idle->front();
            syncOutline(node_->texture, {});
        }
    }
    QPointer<CatRenderer> self(this);
    const PendingClip request{generation_, name};
    cache_->load(name, [self, request](const CatTextureCache::Result& result) {
        // The renderer may be gone, or the request overtaken by a newer clip, a new look or
        // hiding; in those cases the result is dropped.
        if (!self || self->pendingClip_ != request) return;
        self->changed();
        self->pendingClip_.reset();
        const CatManifest& manifest = self->activeManifest();
        if (result) {
            if (const auto* loaded = manifest.clip(request.name)) self->run(*result, *loaded, request.name);
            return;
        }
        // If groom fails the fallback clip is tried, and if that fails too the placeholder takes
        // over, so the chain ends after two steps.
        if (request.name != manifest.fallbackClip) {
            self->start(manifest.fallbackClip);
            return;
        }
        // Copied because the manifest belongs to the cache that rebuildCache is about to retire.
        const QString id = manifest.id;
        qCCritical(Log::assets).noquote() << QStringLiteral("Cat %1 fallback clip failed; using placeholder").arg(id);
        self->rebuildCache(std::nullopt);
        // Checked once more because rebuildCache can reach the onClipStarted callback, whose code
        // might destroy the renderer.
        if (self && self->onPackFailed) self->onPackFailed(id);
    });
}

void CatRenderer::run(const CatTextures& textures, const CatManifest::Clip& clip, const QString& name) {
    node_->removeAllActions();
    currentClipName_ = name;
    const double rate = playbackFPS(clip, name, activeManifest());
    currentClipFPS_ = rate;
    if (cache_) cache_->setPlayingClip(name);
    // Shows the new clip straight away instead of leaving the old picture until the action takes
    // its first step.
    if (!textures.empty()) node_->texture = textures.front();
    const SpriteActionPtr anim = SpriteAction::animate(textures, 1.0 / rate);
    SpriteActionPtr action;
    if (!clip.loop) {
        action = anim;
    } else if (const auto passes = LoopRhythm::maxPasses(name); !passes) {
        action = SpriteAction::repeatForever(anim);
    } else {
        // A clip with limited passes comes to rest on its first frame, unless a rest clip is ready
        // to take over.
        action = textures.empty()
                     ? SpriteAction::repeatForever(anim)
                     : SpriteAction::sequence({SpriteAction::repeat(anim, *passes), SpriteAction::animate({textures.front()}, 0)});
        // Rest in the rest clip only when its frames are at hand; it never starts a decode.
        if (const auto rest = LoopRhythm::restClip(name); rest && cache_) {
            const auto* restClip = activeManifest().clip(*rest);
            if (restClip && restClip->fps > 0) {
                if (auto restTextures = cache_->textures(*rest); restTextures && !restTextures->empty()) {
                    action = SpriteAction::sequence(
                        {SpriteAction::repeat(anim, 3),
                         SpriteAction::repeatForever(SpriteAction::animate(*restTextures, 1.0 / restClip->fps))});
                }
            }
        }
    }
    node_->run(action);
    // With no frames the outline keeps the cat's present picture, so the two still match.
    syncOutline(textures.empty() ? node_->texture : textures.front(), action);
    applyFacing();
    // Called last, so that a listener reading the clip's rate, as the preview does to set its
    // frame rate, gets the new one.
    if (onClipStarted) onClipStarted();
}

void CatRenderer::runPlaceholder(const CatManifest::Clip& clip, const QString& name, CatState state) {
    node_->removeAllActions();
    currentClipName_ = name;
    const double rate = playbackFPS(clip, name, activeManifest());
    currentClipFPS_ = rate;
    // The pictures are drawn for the state, while the clip gives just their number, rate and
    // looping. A state that borrows the fallback clip is therefore still drawn as itself.
    const auto pictures =
        PlaceholderTextureFactory::textures(state, int(clip.frames.size()), boxSize_, backingScale_);
    const SpriteActionPtr anim = SpriteAction::animate(pictures, 1.0 / rate);
    const SpriteActionPtr action = clip.loop ? SpriteAction::repeatForever(anim) : anim;
    node_->texture = pictures.front();
    node_->run(action);
    syncOutline(pictures.front(), action);
    applyFacing();
    if (onClipStarted) onClipStarted();
}

void CatRenderer::applyFacing() {
    // A negative horizontal scale flips the cat about its foot anchor, so it turns without
    // shifting sideways. Looks that may not be mirrored, and the placeholder, keep the normal
    // scale.
    node_->xScale = (cache_ && activeManifest().supportsMirroring && facing_ == CatFacing::left) ? -1 : 1;
}

void CatRenderer::face(CatFacing facing) {
    // Before any look the call is forgotten: the first look still faces the old way.
    if (!cache_) return;
    changed();
    facing_ = facing;
    if (currentState_) {
        // Turning changes the clip only where a separate left-facing walk exists; elsewhere the
        // name stays the same, the animation runs on and just the mirroring changes.
        const QString name = resolvedClipName(*currentState_);
        const std::optional<QString> showing = pendingClip_ ? std::optional(pendingClip_->name) : currentClipName_;
        if (!showing || *showing != name) start(name);
    }
    applyFacing();
}

std::optional<double> CatRenderer::lookAtViewer() {
    // A glance is possible only from a settled idle or sit clip with no load pending. The result
    // is its length in seconds, or nothing if it could not be played.
    if (!currentState_ || (*currentState_ != CatState::idle && *currentState_ != CatState::sit)) return std::nullopt;
    if (pendingClip_ || !cache_ || !currentClipName_) return std::nullopt;
    const std::vector<QString> candidates = *currentState_ == CatState::idle
                                                ? std::vector<QString>{QStringLiteral("happy"), QStringLiteral("idle")}
                                                : std::vector<QString>{QStringLiteral("sit")};
    const CatManifest& manifest = activeManifest();
    for (const auto& name : candidates) {
        const auto* clip = manifest.clip(name);
        if (!clip) continue;
        // Only frames already decoded: a glance never starts a decode.
        const auto textures = cache_->textures(name);
        // The plan's indexes refer to the manifest's frames, so they fit the textures only when
        // the counts agree.
        if (!textures || textures->size() != clip->frames.size()) continue;
        const auto steps = GlanceMoment::plan(clip->frames, playbackFPS(*clip, name, manifest), GlanceMoment::hold);
        if (!steps || steps->empty()) continue;
        std::vector<SpriteActionPtr> parts;
        for (const auto& step : *steps) parts.push_back(SpriteAction::animate({(*textures)[std::size_t(step.index)]}, step.seconds));
        const SpriteActionPtr glance = SpriteAction::sequence(std::move(parts));
        const SpriteTexture first = (*textures)[std::size_t(steps->front().index)];
        changed();
        node_->removeAllActions();
        node_->texture = first;
        QPointer<CatRenderer> self(this);
        // currentClipName_ keeps this name during the glance, so playing the same state again does
        // not interrupt it. Afterwards the clip starts over, provided that no other one has begun
        // or is pending.
        const QString began = *currentClipName_;
        node_->run(SpriteAction::sequence({glance, SpriteAction::perform(
                                                       [self, began] {
                                                           if (self && self->currentClipName_ == began &&
                                                               !self->pendingClip_)
                                                               self->start(began);
                                                       },
                                                       this)}));
        // The outline gets the glance without the closing step; otherwise each copy would restart
        // the clip as well.
        syncOutline(first, glance);
        applyFacing();
        return GlanceMoment::duration(*steps);
    }
    return std::nullopt;
}

std::optional<double> CatRenderer::strideMatchedWalkSpeed() const {
    if (!cache_) return std::nullopt;
    const CatManifest& manifest = activeManifest();
    const auto* walk = manifest.clip(QStringLiteral("walk"));
    if (!walk) return std::nullopt;
    // The same rate that drives the animation is used here, so the cat covers ground at the pace
    // of its steps and its feet do not slide.
    const double rate = playbackFPS(*walk, QStringLiteral("walk"), manifest);
    return WalkSpeed::pointsPerSecond(manifest.walkStridePixels, manifest.canvasPixels.width, boxSize_, rate,
                                      int(walk->frames.size()));
}

DrawnBreathing CatRenderer::drawnBreathing(CatState state) const {
    // Looks at the clip that will really play, which may be the fallback or the left-facing walk.
    const auto* clip = activeManifest().clip(resolvedClipName(state));
    return clip && clip->drawnBreathing ? DrawnBreathing::yes : DrawnBreathing::no;
}

void CatRenderer::applyMotion(CatState state) {
    // Playing the same state again leaves the running effect alone. The previous state goes into
    // the plan, so an effect can depend on where the cat comes from.
    if (motionState_ == state) return;
    const auto previous = motionState_;
    motionState_ = state;
    motion_.apply(MotionEffects::plan(state, previous, motionLevel_, drawnBreathing(state)));
}

void CatRenderer::setMotionLevel(MotionLevel level) {
    if (level == motionLevel_) return;
    changed();
    motionLevel_ = level;
    // The present state is passed as the previous one too, because only the strength changes and
    // no transition takes place.
    if (motionState_)
        motion_.apply(MotionEffects::plan(*motionState_, motionState_, motionLevel_, drawnBreathing(*motionState_)));
}

void CatRenderer::updateShadow(CatState state) {
    const bool wanted = rendererShowsShadowIn(state);
    if (wanted == shadowVisible_) return;
    shadowVisible_ = wanted;
    // Both fades share one key, so a new one replaces the one running and carries on from the
    // present alpha. The shadow returns in 0.2 seconds and goes in 0.12.
    shadow_->removeAction(fadeKey);
    shadow_->run(wanted ? SpriteAction::fadeAlphaTo(1, 0.2) : SpriteAction::fadeAlphaTo(0, 0.12), fadeKey);
}

}  // namespace whiskerly
