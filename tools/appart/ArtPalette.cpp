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
    // A shade above the backdrop (0x2A1E3A at its top), so the props stay dark but seen.
    p.prop = QColor(0x4C, 0x40, 0x72);
    p.propShade = QColor(0x38, 0x2C, 0x54);
    p.propLine = QColor(0x9A, 0x88, 0xC4);
    p.mark = QColor(0xF2, 0x99, 0x4A);
    p.markSoft = QColor(0xC9, 0xBF, 0xD6);    // the dark secondary text
    p.water = QColor(0x8F, 0xB3, 0xE8);
    p.rim = QColor(0xFF, 0xF0, 0xDC);
    p.dark = true;
    return p;
}

}  // namespace whiskerly
