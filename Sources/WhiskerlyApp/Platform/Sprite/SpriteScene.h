#pragma once

#include "Platform/Geometry.h"
#include "Platform/Sprite/SpriteNode.h"

#include <memory>

class QMouseEvent;

namespace whiskerly {

class SpriteView;

// The nodes a sprite view draws, in a space of `size()` points, y-up from the bottom left.
// Subclasses hook the frame update and the pointer. Main thread only.
class SpriteScene {
public:
    explicit SpriteScene(Size size);
    virtual ~SpriteScene();
    SpriteScene(const SpriteScene&) = delete;
    SpriteScene& operator=(const SpriteScene&) = delete;

    Size size() const { return size_; }
    void setSize(Size size) { size_ = size; }
    SpriteNode& root() { return *root_; }
    const SpriteNode& root() const { return *root_; }
    void addChild(std::shared_ptr<SpriteNode> node) { root_->addChild(std::move(node)); }
    // The view presenting the scene, if any.
    SpriteView* view() const { return view_; }

    // Once per view tick, after the actions advanced; `time` is the view's frame clock in seconds.
    virtual void update(double time);
    // True while every tick must paint, changed or not (someone waits for frames to be drawn).
    virtual bool wantsEveryFramePainted() const { return false; }

    // With this on, the view sleeps through the ticks on which no action would change what it
    // draws. Whoever changes nodes outside the actions then calls setNeedsUpdate().
    void setSkipsIdleTicks(bool on);
    bool skipsIdleTicks() const { return skipsIdleTicks_; }
    // Something changed outside the actions: the view ticks again at its own rate.
    void setNeedsUpdate();

    // Pointer events the view received; positions as Qt gives them.
    virtual void mousePressed(QMouseEvent* event);
    virtual void mouseMoved(QMouseEvent* event);
    virtual void mouseReleased(QMouseEvent* event);

private:
    friend class SpriteView;
    Size size_;
    std::shared_ptr<SpriteNode> root_;
    SpriteView* view_ = nullptr;
    bool skipsIdleTicks_ = false;
};

}  // namespace whiskerly
