#pragma once

#include <QColor>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

namespace whiskerly {

// Named one-colour icons from Resources/Symbols/<name>.svg, tinted and drawn into a square.
// Files are read on first use and kept; an unknown name or a broken file draws nothing and
// leaves its space empty.
namespace Symbol {

// The tinted picture, `pointSize` logical pixels square at `devicePixelRatio`; null when the
// symbol cannot be drawn.
QPixmap pixmap(const QString& name, double pointSize, const QColor& tint, double devicePixelRatio);
// Draws the symbol centred in `box` at the box's smaller side.
void paint(QPainter& painter, const QString& name, const QRectF& box, const QColor& tint);
bool exists(const QString& name);

// Where the symbol files are looked for; the resource bundle's "Symbols" folders by default.
void setSearchFolders(const QStringList& folders);
QStringList searchFolders();

}  // namespace Symbol

}  // namespace whiskerly
