/*
 * Picks the cloud's colours from scheme and contrast; `of` reads both from the desktop and hands
 * them to the constructor.
 */
#include "Bubbles/CloudPalette.h"

#include "Platform/SystemAppearance.h"

namespace whiskerly {

CloudPalette::CloudPalette(CloudScheme scheme, CloudContrast contrast) {
    const bool dark = scheme == CloudScheme::dark;
    fill = dark ? QColor(58, 50, 46) : QColor(255, 248, 238);
    outline = dark ? QColor(234, 223, 211) : QColor(78, 66, 60);
    text = dark ? QColor(246, 238, 230) : QColor(59, 48, 43);
    // Runs after the scheme's colours are set and replaces just outline and text, so the fill
    // stays cream or brown.
    if (contrast == CloudContrast::increased) {
        // The primary label colour of the scheme.
        const QColor primary = dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
        outline = primary;
        text = primary;
        lineWidth = 3;
    }
}

// Without an appearance both tests fail, which gives light and standard contrast.
CloudPalette CloudPalette::of(const SystemAppearance* appearance) {
    return CloudPalette(appearance && appearance->isDark() ? CloudScheme::dark : CloudScheme::light,
                        appearance && appearance->highContrast() ? CloudContrast::increased : CloudContrast::standard);
}

}  // namespace whiskerly
