#pragma once

#include "CatPacks/MotionEffects.h"
#include "Platform/Sprite/SpriteNode.h"

#include <QObject>
#include <functional>
#include <memory>

namespace whiskerly {

// The plain node above the cat's sprite that breathing and squash pulses scale, about the
// cat's feet. Its actions run under the key "motion". Main thread only.
class MotionLayer : public QObject {
    Q_OBJECT
public:
    static inline const QString actionKey = QStringLiteral("motion");

    MotionLayer();

    std::shared_ptr<SpriteNode> node;
    // True while a start pulse or a sustained effect runs.
    bool isActive() const { return isActive_; }
    std::function<void()> onActiveChanged;

    void apply(const MotionPlan& plan);

private:
    void setActive(bool active);
    bool isActive_ = false;
};

}  // namespace whiskerly
