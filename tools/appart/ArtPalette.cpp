#include "ArtPalette.h"

namespace whiskerly {

ArtPalette ArtPalette::light() {
    ArtPalette p;
    p.accent = QColor(0xE8, 0x82, 0x3C);      // the light accent
    p.accentSoft = QColor(0xF8, 0xE3, 0xCF);  // the backdrop's lower end
    p.prop = QColor(0xF6, 0xC9, 0xA0);
    p.propShade = QColor(0xE8, 0xA8, 0x78);
    p.propLine = QColor(0xB5, 0x56, 0x15);    // the light accent text
    p.mark = QColor(0xE8, 0x82, 0x3C);
    p.markSoft = QColor(0xF2, 0xB0, 0x80);
    p.water = QColor(0x4A, 0x72, 0xB8);
    return p;
}

ArtPalette ArtPalette::darkPalette() {
    ArtPalette p;
    p.accent = QColor(0xF2, 0x99, 0x4A);      // the dark accent
    p.accentSoft = QColor(0x2B, 0x27, 0x40);  // the solid dark card
    p.prop = QColor(0x3A, 0x30, 0x58);
    p.propShade = QColor(0x2A, 0x1E, 0x3A);   // the backdrop's upper end
    p.propLine = QColor(0x8A, 0x78, 0xB0);
    p.mark = QColor(0xF2, 0x99, 0x4A);
    p.markSoft = QColor(0xC9, 0xBF, 0xD6);    // the dark secondary text
    p.water = QColor(0x8F, 0xB3, 0xE8);
    p.rim = QColor(0xFF, 0xF0, 0xDC);
    p.dark = true;
    return p;
}

}  // namespace whiskerly
