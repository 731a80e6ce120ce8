/*
 * Feeds the user's choice and the desktop's settings into the environment and the application
 * palette. High contrast and reduced motion are published on construction and at each change.
 * Light or dark waits for the first apply, and afterwards follows the desktop only while the
 * choice is system.
 */
#include "Theme/ThemeAppearance.h"

#include "Platform/MotionPreference.h"
#include "Platform/SystemAppearance.h"
#include "Theme/ThemeEnvironment.h"

#include <QApplication>

namespace whiskerly {

ThemeAppearance::ThemeAppearance(SystemAppearance* system, MotionPreference* motion, QObject* parent)
    : QObject(parent), system_(system), motion_(motion) {
    if (system_) {
        connect(system_, &SystemAppearance::darkChanged, this, [this] {
            // Before the first apply the choice is only a default, so a desktop change must not
            // publish it; a fixed light or dark choice ignores the desktop.
            if (applied_ && choice_ == AppAppearance::system) publishAppearance();
        });
        // The desktop's high contrast setting is what turns transparency off.
        connect(system_, &SystemAppearance::highContrastChanged, this,
                [](bool on) { ThemeEnvironment::setForApplication(ThemeEnvironment::reduceTransparency, on); });
    }
    if (motion_)
        connect(motion_, &MotionPreference::reduceMotionChanged, this,
                [](bool on) { ThemeEnvironment::setForApplication(ThemeEnvironment::reduceMotion, on); });
    // The signals report later changes only, so the starting values are read here; a null layer
    // counts as off.
    ThemeEnvironment::setForApplication(ThemeEnvironment::reduceTransparency, system_ && system_->highContrast());
    ThemeEnvironment::setForApplication(ThemeEnvironment::reduceMotion, motion_ && motion_->reduceMotion());
}

ThemeAppearanceMode ThemeAppearance::effective() const {
    switch (choice_) {
    case AppAppearance::light: return ThemeAppearanceMode::light;
    case AppAppearance::dark: return ThemeAppearanceMode::dark;
    case AppAppearance::system: break;
    }
    // Dark needs both a system layer and its word for it; without the layer, system means light.
    return system_ && system_->isDark() ? ThemeAppearanceMode::dark : ThemeAppearanceMode::light;
}

void ThemeAppearance::apply(AppAppearance appearance) {
    choice_ = appearance;
    applied_ = true;
    publishAppearance();
}

void ThemeAppearance::publishAppearance() {
    const ThemeAppearanceMode mode = effective();
    // Stock widgets take their colours from the palette and themed ones from the environment, so
    // both are set together or the two would disagree.
    QApplication::setPalette(Theme::palette(mode));
    ThemeEnvironment::setForApplication(ThemeEnvironment::appearance,
                                        mode == ThemeAppearanceMode::dark ? ThemeEnvironment::dark
                                                                          : ThemeEnvironment::light);
}

}  // namespace whiskerly
