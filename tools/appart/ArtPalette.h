#pragma once

#include <QColor>

namespace whiskerly {

// The application palette's colours that the art is drawn in (the accent, the card, the
// backdrop's two ends), with the props' own shades between them. Dark props sit on the dark
// backdrop, and the cat there gets a light rim so that its outline does not sink into it.
struct ArtPalette {
    QColor accent;
    QColor accentSoft;
    QColor prop;
    QColor propShade;
    QColor propLine;
    QColor mark;
    QColor markSoft;
    QColor water;
    QColor rim;
    bool dark = false;

    static ArtPalette light();
    static ArtPalette darkPalette();
};

}  // namespace whiskerly
