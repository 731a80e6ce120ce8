#pragma once

#include "Theme/Theme.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

class QPainter;
class QPointF;

namespace whiskerly {

class ResourceBundle;

// The wordmark's face, Nunito, from the resources' Fonts folder, registered for this process
// once; without it (missing or broken) the wordmark is set in Quicksand Bold.
namespace BrandFont {

inline const QString family = QStringLiteral("Nunito");
inline const QString fallbackFamily = QStringLiteral("Quicksand");
inline const QString fileName = QStringLiteral("Nunito.ttf");

// Whether Nunito is usable; the first call registers it, later calls answer the same.
bool registered();

// The font file to register: in the first of the bundle's "Resources/Fonts" folders, then its
// "Fonts" folders, that holds one. The search stops there even when that file is broken.
QString fontFile(const ResourceBundle& bundle);
// Adds the file to the application's fonts; true when it brings the family "Nunito".
bool registerFile(const QString& path);

// The wordmark's font at `pointSize`: Nunito Black, letters pulled together by 2 % of the
// size; Quicksand Bold when Nunito is not registered.
QFont wordmarkFont(double pointSize);
// The orange of "tide": lighter on dark surfaces.
QColor tideColor(ThemeAppearanceMode mode);
// Draws "Mew" in the painter's pen colour and "tide" in orange, from the baseline's left end;
// answers the width drawn.
double paintWordmark(QPainter& painter, const QPointF& baseline, double pointSize, ThemeAppearanceMode mode);

}  // namespace BrandFont

}  // namespace whiskerly
