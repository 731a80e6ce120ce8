/*
 * Derives fonts from the application font as it is at the time of the call, so a font taken
 * earlier does not follow a later change.
 */
#include "Theme/TextStyle.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>

namespace whiskerly::TextStyles {

double scale(TextStyle style) {
    switch (style) {
    case TextStyle::largeTitle: return 2.0;
    case TextStyle::title2: return 1.3;
    case TextStyle::title3: return 1.15;
    case TextStyle::headline: return 1.0;
    case TextStyle::body: return 1.0;
    case TextStyle::callout: return 0.92;
    case TextStyle::subheadline: return 0.85;
    case TextStyle::caption: return 0.77;
    case TextStyle::caption2: return 0.7;
    }
    // Reached only by a value outside the enum, which reads as body.
    return 1.0;
}

QFont font(TextStyle style, QFont::Weight weight) {
    QFont result = QApplication::font();
    // A QFont holds its size in pixels or in points and reports -1 for the other, so the unit in
    // use is the one scaled. At 13 pixels, largeTitle gives 26 and caption 10.
    if (result.pixelSize() > 0)
        result.setPixelSize(qMax(1, qRound(result.pixelSize() * scale(style))));
    else
        result.setPointSizeF(result.pointSizeF() * scale(style));
    result.setWeight(weight);
    return result;
}

QFont font(TextStyle style) { return font(style, style == TextStyle::headline ? QFont::Bold : QFont::Normal); }

// QFontInfo reports pixels even when the font was set in points.
double pixelSize(TextStyle style) { return QFontInfo(font(style)).pixelSize(); }

bool hasRoundedFace() { return QFontDatabase::hasFamily(QStringLiteral("Quicksand")); }

QFont rounded(double pointSize, QFont::Weight weight) {
    QFont result = QApplication::font();
    if (hasRoundedFace()) result.setFamilies({QStringLiteral("Quicksand")});
    // Qt refuses a pixel size of 0, so tiny sizes end at 1.
    result.setPixelSize(qMax(1, qRound(pointSize)));
    result.setWeight(weight);
    return result;
}

}  // namespace whiskerly::TextStyles
