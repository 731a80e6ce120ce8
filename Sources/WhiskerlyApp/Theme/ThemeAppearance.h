#pragma once

#include "Settings/ClockFormat.h"
#include "Theme/Theme.h"

#include <QObject>

namespace whiskerly {

class MotionPreference;
class SystemAppearance;

// Puts the user's appearance choice and the desktop's accessibility settings into the
// application's environment (ThemeEnvironment) and its palette. Main thread only; needs the
// application object.
class ThemeAppearance : public QObject {
    Q_OBJECT
public:
    // Either layer may be null: then light, full motion and transparency.
    ThemeAppearance(SystemAppearance* system, MotionPreference* motion, QObject* parent = nullptr);

    // `system` follows the desktop's light or dark mode, also when it changes later.
    void apply(AppAppearance appearance);

    AppAppearance choice() const { return choice_; }
    ThemeAppearanceMode effective() const;

private:
    void publishAppearance();

    SystemAppearance* system_;
    MotionPreference* motion_;
    AppAppearance choice_ = AppAppearance::system;
    bool applied_ = false;
};

}  // namespace whiskerly
