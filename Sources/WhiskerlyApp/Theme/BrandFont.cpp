/*
 * Finds the bundled font file, registers it once, and builds the wordmark's font and two-coloured
 * drawing on the result. Whatever the first attempt answers, success or failure, decides the
 * typeface for the rest of the run.
 */
#include "Theme/BrandFont.h"

#include "Platform/ResourceBundle.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>

namespace whiskerly::BrandFont {

QString fontFile(const ResourceBundle& bundle) {
    for (const QString& folder : bundle.folders(QStringLiteral("Resources/Fonts")) + bundle.folders(QStringLiteral("Fonts"))) {
        const QString path = QDir(folder).filePath(fileName);
        if (QFileInfo::exists(path)) return path;
    }
    return {};
}

bool registerFile(const QString& path) {
    if (path.isEmpty()) return false;
    const int id = QFontDatabase::addApplicationFont(path);
    // An id below zero means the file could not be loaded. The family is checked too, because
    // wordmarkFont asks for the font by that name.
    return id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(family);
}

bool registered() {
    // The static's initializer runs on the first call only, so a missing bundle or font is not
    // searched for again.
    static const bool answer = [] {
        const auto bundle = ResourceBundle::locate();
        return bundle && registerFile(fontFile(*bundle));
    }();
    return answer;
}

QFont wordmarkFont(double pointSize) {
    QFont font = registered() ? QFont(family) : QFont(fallbackFamily);
    font.setWeight(registered() ? QFont::Black : QFont::Bold);
    font.setPointSizeF(pointSize);
    // Absolute spacing does not follow the font size by itself, so it is derived here: size 50
    // gives -1 for each letter.
    font.setLetterSpacing(QFont::AbsoluteSpacing, pointSize * -0.02);
    return font;
}

QColor tideColor(ThemeAppearanceMode mode) {
    return mode == ThemeAppearanceMode::dark ? QColor(0xFF, 0xA4, 0x5E) : QColor(0xE2, 0x70, 0x2F);
}

double paintWordmark(QPainter& painter, const QPointF& baseline, double pointSize, ThemeAppearanceMode mode) {
    painter.save();
    const QFont font = wordmarkFont(pointSize);
    painter.setFont(font);
    // Measuring against the painter's device keeps the advance in step with the drawn text, so
    // "tide" starts where "Mew" ends.
    const QFontMetricsF metrics(font, painter.device());
    const QString mew = QStringLiteral("Mew");
    const QString tide = QStringLiteral("tide");
    painter.drawText(baseline, mew);
    const double first = metrics.horizontalAdvance(mew);
    painter.setPen(tideColor(mode));
    painter.drawText(baseline + QPointF(first, 0), tide);
    painter.restore();
    return first + metrics.horizontalAdvance(tide);
}

}  // namespace whiskerly::BrandFont
