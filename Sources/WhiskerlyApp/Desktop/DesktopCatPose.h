#pragma once

#include "CatPacks/CatState.h"

#include <QObject>

namespace whiskerly {

// The desktop cat's pose as the small mirrors (status panel, main window) follow it. One per
// application, owned by the composition root; the cat's panel updates it whenever it plays a
// pose. Main thread only.
class DesktopCatPose final : public QObject {
    Q_OBJECT
    Q_PROPERTY(whiskerly::CatState state READ state NOTIFY stateChanged)
public:
    using QObject::QObject;

    CatState state() const { return state_; }
    // Announces only a different pose, so observers are not woken for repeats.
    void update(CatState state);

signals:
    void stateChanged(whiskerly::CatState state);

private:
    CatState state_ = CatState::idle;
};

}  // namespace whiskerly
