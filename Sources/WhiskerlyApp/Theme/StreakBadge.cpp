/*
 * Paints a capsule with a symbol and a number, and gives assistive tools the full wording as its
 * accessible name. sizeHint() and paintEvent() each work out the same layout from numberFont(), so
 * a change to the symbol's scale, the gap or the insets has to be made in both. A change of days
 * or font asks the parent layout for a new size as well as a repaint.
 */
#include "Theme/StreakBadge.h"

#include "Theme/Symbol.h"
#include "Theme/TextStyle.h"
#include "Theme/Theme.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace whiskerly {

StreakBadge::StreakBadge(int days, StreakMark mark, QString kind, QWidget* parent)
    : QWidget(parent), days_(days), mark_(mark), kind_(std::move(kind)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(accessibleLabel(days_, kind_));
}

void StreakBadge::setDays(int days) {
    if (days == days_) return;
    days_ = days;
    setAccessibleName(accessibleLabel(days_, kind_));
    // The size policy is fixed, so a number that grows from 9 to 10 gets its extra room only
    // through a new size hint.
    updateGeometry();
    update();
}

QString StreakBadge::accessibleLabel(int days, const QString& kind) {
    return QStringLiteral("%1-day %2 streak").arg(days).arg(kind);
}

QFont StreakBadge::numberFont() const { return TextStyles::font(TextStyle::caption, QFont::DemiBold); }

QSize StreakBadge::sizeHint() const {
    const QFontMetricsF metrics(numberFont());
    const double symbolSide = metrics.height() * 0.8;
    const double width = symbolSide + metrics.horizontalAdvance(QLatin1Char(' ')) + metrics.horizontalAdvance(numberText());
    // Rounded up so that a fraction of a point does not cut into the text. With a font height of
    // 15, a space of 4 and a number 16 wide, the content is 12 + 4 + 16 = 32, plus the insets.
    return {qCeil(width) + 2 * horizontalInset, qCeil(metrics.height()) + 2 * verticalInset};
}

void StreakBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect());
    QColor fill = Theme::accent.resolve(this);
    fill.setAlphaF(float(fillOpacity));
    QPainterPath capsule;
    // A radius of half the height makes the ends full half circles.
    capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    painter.fillPath(capsule, fill);

    const QFont font = numberFont();
    const QFontMetricsF metrics(font);
    const double symbolSide = metrics.height() * 0.8;
    const QRectF content = bounds.adjusted(horizontalInset, verticalInset, -horizontalInset, -verticalInset);
    const QRectF symbolBox(content.left(), content.center().y() - symbolSide / 2, symbolSide, symbolSide);
    // The mark keeps its own colour; the number is secondary text.
    Symbol::paint(painter, StreakMarks::symbol(mark_), symbolBox, StreakMarks::color(mark_).resolve(this));
    painter.setFont(font);
    painter.setPen(Theme::textSecondary.resolve(this));
    // Starts one space after the symbol. The width is not reduced by that space, so the box
    // reaches as far into the right inset; the text is left-aligned and does not move.
    const QRectF textBox(symbolBox.right() + metrics.horizontalAdvance(QLatin1Char(' ')), content.top(),
                         content.right() - symbolBox.right(), content.height());
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, numberText());
}

void StreakBadge::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}

}  // namespace whiskerly
