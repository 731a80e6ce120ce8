/*
 * Links a node tree to its view: the root's back pointer lets any node's change reach the scene,
 * which wakes the view.
 */
#include "Platform/Sprite/SpriteScene.h"

#include "Platform/Sprite/SpriteView.h"

namespace whiskerly {

SpriteScene::SpriteScene(Size size) : size_(size), root_(std::make_shared<SpriteNode>()) { root_->scene_ = this; }

SpriteScene::~SpriteScene() { root_->scene_ = nullptr; }

void SpriteScene::setSkipsIdleTicks(bool on) {
    if (on == skipsIdleTicks_) return;
    skipsIdleTicks_ = on;
    // The view may be in a long idle sleep when skipping is turned off.
    setNeedsUpdate();
}

void SpriteScene::setNeedsUpdate() {
    if (view_) view_->wakeTicking();
}

void SpriteScene::update(double) {}
void SpriteScene::mousePressed(QMouseEvent*) {}
void SpriteScene::mouseMoved(QMouseEvent*) {}
void SpriteScene::mouseReleased(QMouseEvent*) {}

}  // namespace whiskerly
