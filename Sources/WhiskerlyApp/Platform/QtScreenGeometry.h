#pragma once

#include "Platform/ScreenGeometry.h"

class QScreen;

namespace whiskerly {

// The screens as Qt's platform plugin sees them (on X11: RandR monitors, the work area from
// _NET_WORKAREA). Needs a QGuiApplication.
class QtScreenGeometry final : public ScreenGeometry {
    Q_OBJECT
public:
    explicit QtScreenGeometry(QObject* parent = nullptr);

    std::vector<ScreenReading> readings() const override;

private:
    void watch(QScreen* screen);
};

}  // namespace whiskerly
