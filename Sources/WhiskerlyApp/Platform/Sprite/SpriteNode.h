#pragma once

#include "Platform/Geometry.h"
#include "Platform/Sprite/SpriteAction.h"
#include "Platform/Sprite/SpriteImage.h"

#include <QColor>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <vector>

namespace whiskerly {

class SpriteScene;

// One picture in a sprite scene, with children. Scene space is y-up from the bottom left; the
// anchor point is a fraction of the size from the node's bottom left; scales pivot at the
// position. A node without a texture draws nothing but still carries its children.
// Main thread only.
class SpriteNode {
public:
    SpriteNode() = default;
    explicit SpriteNode(Size size) : size(size) {}
    ~SpriteNode();
    SpriteNode(const SpriteNode&) = delete;
    SpriteNode& operator=(const SpriteNode&) = delete;

    Point position;
    Size size;
    Point anchorPoint{0.5, 0.5};
    double zPosition = 0;
    double alpha = 1;
    bool isHidden = false;
    double xScale = 1;
    double yScale = 1;
    // Above 0: the view rounds this node's scales so that this many scene points span whole
    // device pixels, so a slow scale (breathing) moves the drawing in whole steps, all at once.
    double scaleSnapLength = 0;
    // Multiplies the time this node's actions (and its children's) see; 0 freezes them all.
    double speed = 1;
    SpriteTexture texture;
    // With a blend factor of 1 the texture is drawn as a silhouette in this colour.
    QColor color = Qt::transparent;
    double colorBlendFactor = 0;
    // Whether the node's opaque pixels take pointer input in the view's input shape.
    bool takesInput = true;
    QVariantMap userData;

    void addChild(std::shared_ptr<SpriteNode> child);
    void removeFromParent();
    SpriteNode* parent() const { return parent_; }
    const std::vector<std::shared_ptr<SpriteNode>>& children() const { return children_; }

    // Runs the action; one under the same key replaces it. An empty key never replaces.
    void run(SpriteActionPtr action, const QString& key = {});
    void removeAction(const QString& key);
    void removeAllActions();
    bool hasActions() const { return !actions_.empty(); }
    bool hasAction(const QString& key) const;

    // Advances the actions of this node and its children by `seconds` of the parent's time.
    void advanceActions(double seconds);
    // The same for the actions already begun: those added since the last advance begin on the
    // next one, from their own start.
    void catchUpActions(double seconds);
    // A detached copy of this node and everything below it, actions included, to run ahead on:
    // its blocks are not run (see SpriteActionRun::rehearsal).
    std::shared_ptr<SpriteNode> rehearsal(bool* blocked) const;

    // Seconds of the parent's time until the actions of this node or its children next change
    // what is drawn, on ticks `step` apart, looking no further than `horizon`; 0 when they may
    // change on any tick. `devicePerPoint`: device pixels per scene point, for snapped scales.
    double secondsToChange(double step, double horizon, double devicePerPoint) const;
    // For changes made outside the actions: the view showing this node's scene draws them on
    // its next tick even while it skips idle ones.
    void setNeedsUpdate() const;

private:
    friend class SpriteScene;

    struct Entry {
        QString key;
        std::unique_ptr<SpriteActionRun> run;
        bool alive = true;
    };

    void advance(double seconds, bool begunOnly);

    SpriteNode* parent_ = nullptr;
    SpriteScene* scene_ = nullptr;  // set on a scene's root only
    std::vector<std::shared_ptr<SpriteNode>> children_;
    std::vector<std::shared_ptr<Entry>> actions_;
};

}  // namespace whiskerly
