#include "Platform/Sprite/SpriteScene.h"

namespace whiskerly {

SpriteScene::SpriteScene(Size size) : size_(size), root_(std::make_shared<SpriteNode>()) {}

SpriteScene::~SpriteScene() = default;

void SpriteScene::update(double) {}
void SpriteScene::mousePressed(QMouseEvent*) {}
void SpriteScene::mouseMoved(QMouseEvent*) {}
void SpriteScene::mouseReleased(QMouseEvent*) {}

}  // namespace whiskerly
