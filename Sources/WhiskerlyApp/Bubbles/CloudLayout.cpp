/*
 * Chooses the bubble font and finds a cloud size by measuring the text with it. The fit passes a
 * measuring callback to CloudGeometry, which keeps text layout out of the geometry.
 */
#include "Bubbles/CloudLayout.h"

#include "Bubbles/BubbleTextLayout.h"
#include "Theme/TextStyle.h"

#include <QFontDatabase>
#include <algorithm>
#include <cmath>

namespace whiskerly::CloudLayout {

QFont textFont(double scale) {
    QFont font = TextStyles::font(TextStyle::body, QFont::Medium);
    const double body = TextStyles::pixelSize(TextStyle::body);
    // Qt rejects pixel sizes of zero or less, so tiny scales stop at 1.
    font.setPixelSize(std::max(1, int(std::lround(body * scale))));
    // Looked up once per run; a font installed later is not noticed.
    static const bool rounded = QFontDatabase::families().contains(QLatin1String(roundedFamily));
    if (rounded) font.setFamilies({QString::fromLatin1(roundedFamily)});
    return font;
}

CloudFit fit(const QString& text, double maxWrapWidth, std::optional<CloudContentSize> buttonRow) {
    const QFont font = textFont();
    return CloudGeometry::fit(minWrapWidth, maxWrapWidth, wrapStep, std::nullopt, buttonRow,
                              [&text, &font](double wrapWidth) {
                                  // Lays the text out afresh for each wrap width asked for, in the
                                  // one font created above.
                                  const BubbleTextLayout layout(text, font, wrapWidth);
                                  return CloudTextSize{layout.size().width(), layout.size().height(),
                                                       layout.lineCount()};
                              });
}

}  // namespace whiskerly::CloudLayout
