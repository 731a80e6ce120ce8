#pragma once

#include "CatPacks/CatFacing.h"
#include "CatPacks/CatManifest.h"
#include "CatPacks/CatPack.h"
#include "CatPacks/CatState.h"
#include "CatPacks/CatTextureCache.h"
#include "CatPacks/MotionEffects.h"
#include "CatPacks/MotionLayer.h"
#include "Platform/Sprite/SpriteScene.h"

#include <QObject>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace whiskerly {

// Draws one cat in a sprite scene: the look's frames on a sprite, a faint dark outline, a
// soft ground shadow and the motion layer for breathing and pulses. Picks the clip for a pose,
// plays it from the look's texture cache at the clip's rate and loop rhythm, and falls back
// to the fallback clip, then to placeholder pictures, when frames cannot be decoded.
// Main thread only; every pending completion and block holds the renderer weakly.
class CatRenderer : public QObject {
    Q_OBJECT
public:
    static inline const QString fadeKey = QStringLiteral("fade");

    CatRenderer(SpriteScene& scene, double boxSize, CatManifest placeholderManifest);
    ~CatRenderer() override;

    // Shows the look (none: the placeholder pictures). True when the textures were rebuilt.
    bool setCat(const std::optional<CatPack>& pack, double backingScale);
    void setBackingScale(double scale);
    void resize(double boxSize);
    void play(CatState state);
    void face(CatFacing facing);
    // Seconds of a glance at the viewer over the current clip; none when none can be had now.
    std::optional<double> lookAtViewer();
    // The walking speed in points per second at which the walk's feet do not slide.
    std::optional<double> strideMatchedWalkSpeed() const;
    DrawnBreathing drawnBreathing(CatState state) const;
    // Re-applies visibility after the waiting, concealed or shadow flag changed.
    void applyWaiting();

    // Owner-set; each followed by applyWaiting().
    bool showsShadow() const { return showsShadow_; }
    void setShowsShadow(bool on) { showsShadow_ = on; }
    bool isConcealed() const { return concealed_; }
    void setConcealed(bool on) { concealed_ = on; }
    MotionLevel motionLevel() const { return motionLevel_; }
    // A new level re-plans the current pose's sustained effect; no pulse.
    void setMotionLevel(MotionLevel level);

    SpriteNode& node() const { return *node_; }
    const std::array<std::shared_ptr<SpriteNode>, 4>& outline() const { return outline_; }
    SpriteNode& shadow() const { return *shadow_; }
    MotionLayer& motion() { return motion_; }
    const MotionLayer& motion() const { return motion_; }

    std::optional<double> currentClipFPS() const { return currentClipFPS_; }
    std::optional<CatState> currentState() const { return currentState_; }
    std::optional<CatState> motionState() const { return motionState_; }
    const std::optional<QString>& currentClipName() const { return currentClipName_; }
    CatFacing facing() const { return facing_; }
    bool hasPendingClip() const { return pendingClip_.has_value(); }
    bool isAwaitingCat() const { return awaitingCat_; }
    double boxSize() const { return boxSize_; }
    double backingScale() const { return backingScale_; }
    // The texture cache of the loaded look; none while the placeholder shows.
    CatTextureCache* cache() const { return cache_.get(); }
    // The manifest of the loaded look, else the placeholder's.
    const CatManifest& activeManifest() const;

    std::function<void()> onClipStarted;
    // With the failed look's id, when even its fallback clip cannot be decoded.
    std::function<void(const QString&)> onPackFailed;
    std::function<void()> onMotionActiveChanged;

    // Frames per second a clip plays at: walks follow the stride-matched cycle.
    static double playbackFPS(const CatManifest::Clip& clip, const QString& name, const CatManifest& manifest);
    // A soft ellipse of the given point size at `scale`; one image per pixel size, shared.
    static SpriteTexture shadowTexture(Size size, double scale);

private:
    struct PendingClip {
        int generation = 0;
        QString name;
        bool operator==(const PendingClip&) const = default;
    };

    // The scene's view may be sleeping through idle ticks: it must draw this change.
    void changed() const { motion_.node->setNeedsUpdate(); }
    void layoutNode();
    void rebuildCache(const std::optional<CatPack>& pack);
    void refreshShadow();
    void applyMotion(CatState state);
    void updateShadow(CatState state);
    QString resolvedClipName(CatState state) const;
    void start(const QString& name);
    void run(const CatTextures& textures, const CatManifest::Clip& clip, const QString& name);
    void runPlaceholder(const CatManifest::Clip& clip, const QString& name, CatState state);
    void syncOutline(const SpriteTexture& texture, const SpriteActionPtr& action);
    void fitOutline();
    void applyFacing();
    double outlineUnit() const;

    std::shared_ptr<SpriteNode> node_;
    std::array<std::shared_ptr<SpriteNode>, 4> outline_;
    std::shared_ptr<SpriteNode> shadow_;
    bool shadowVisible_ = true;
    bool showsShadow_ = true;
    bool awaitingCat_ = true;
    bool concealed_ = false;
    MotionLayer motion_;
    std::optional<CatState> motionState_;
    CatManifest placeholderManifest_;
    double boxSize_;
    double backingScale_ = 2.0;
    std::unique_ptr<CatTextureCache> cache_;
    int generation_ = 0;
    std::optional<PendingClip> pendingClip_;
    std::optional<QString> currentClipName_;
    std::optional<CatState> currentState_;
    std::optional<double> currentClipFPS_;
    CatFacing facing_ = CatFacing::right;
    MotionLevel motionLevel_ = MotionLevel::full;
};

}  // namespace whiskerly
