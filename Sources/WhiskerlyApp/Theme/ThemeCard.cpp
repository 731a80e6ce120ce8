/*
 * Draws a rounded card behind a vertical layout and keeps its height in step with wrapping
 * content. The fill depends on the environment widget, and both the full paint and the shortcut
 * for small repaints take it from the same function, so their pixels match.
 */
#include "Theme/ThemeCard.h"

#include "Theme/Theme.h"
#include "Theme/ThemeEnvironment.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QPaintEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace whiskerly {

ThemeCard::ThemeCard(double inset, QWidget* parent) : QWidget(parent), inset_(inset) {
    layout_ = new QVBoxLayout(this);
    const int margin = qRound(inset);
    layout_->setContentsMargins(margin, margin, margin, margin);
    layout_->setAlignment(Qt::AlignTop);
    // Maximum makes the hint the upper limit, so spare height goes elsewhere until setFillHeight
    // lets the card grow.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
}

void ThemeCard::setFillHeight(bool fill) {
    fillHeight_ = fill;
    setSizePolicy(QSizePolicy::Expanding, fill ? QSizePolicy::Expanding : QSizePolicy::Maximum);
    updateGeometry();
}

QColor ThemeCard::fillColor(const QWidget* environment) {
    // The order matters: reduced transparency wins even over art, where the fill would otherwise
    // be the most see-through in light mode.
    if (ThemeEnvironment::reducesTransparency(environment)) return Theme::cardSolid.resolve(environment);
    if (ThemeEnvironment::isCardOverArt(environment)) return Theme::cardOverArt.resolve(environment);
    return Theme::card.resolve(environment);
}

void ThemeCard::paint(QPainter& painter, const QRectF& rect, const QWidget* environment) {
    // Saved and restored because the painter may belong to a caller who goes on drawing with it.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half the border so the whole line shows inside the widget.
    const QRectF shape = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(shape, cornerRadius, cornerRadius);
    painter.fillPath(path, fillColor(environment));
    QPen border(Theme::cardBorder.resolve(environment), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    border.setMiterLimit(10);
    painter.setPen(border);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

QSize ThemeCard::sizeHint() const {
    QSize hint = QWidget::sizeHint();
    // Wrapped text can need more height at the current width than the plain hint allows. Before
    // the card has a width, the plain hint stands.
    if (layout_->hasHeightForWidth() && width() > 0) hint.setHeight(qMax(hint.height(), layout_->totalHeightForWidth(width())));
    return hint;
}

void ThemeCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only a new width changes how text wraps, so a change of height alone does not ask for
    // another layout pass.
    if (event->oldSize().width() != event->size().width() && layout_->hasHeightForWidth()) updateGeometry();
}

void ThemeCard::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Small repaints well inside the border and clear of the corners (something moving over
    // the card) see only the fill: the same pixels without building, filling and stroking the
    // card's whole outline each time.
    const int corner = int(std::ceil(cornerRadius)) + 1;
    // The two rectangles form a cross that leaves out the border and the four corner squares. With
    // a corner of 17 on a 100 by 60 card, this one covers x 1 to 98 and y 17 to 42.
    const QRect across = rect().adjusted(1, corner, -1, -corner);
    const QRect down = rect().adjusted(corner, 1, -corner, -1);
    const QRegion& dirty = event->region();
    // Each dirty rectangle must lie wholly within one arm of the cross; a single one that does not
    // sends the update to the full paint.
    if (std::all_of(dirty.begin(), dirty.end(), [&](const QRect& r) { return across.contains(r) || down.contains(r); })) {
        const QColor fill = fillColor(this);
        // The rectangles of a region do not overlap, so a translucent fill lands once on each
        // pixel and does not build up.
        for (const QRect& r : dirty) painter.fillRect(r, fill);
        return;
    }
    paint(painter, rect(), this);
}

}  // namespace whiskerly
