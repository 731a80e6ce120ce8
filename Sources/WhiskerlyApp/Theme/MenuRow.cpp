/*
 * Paints and drives a button that fills a whole menu row. Mouse clicks, keys and the optional
 * shortcut end in the button's clicked signal, which runs `action`. Enter and leave events flip
 * the hover flag that painting reads. The painting and the size hints use the same column
 * constants, so a change to the layout has to be made in both.
 */
#include "Theme/MenuRow.h"

#include "Theme/Symbol.h"
#include "Theme/TextStyle.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>

namespace whiskerly {

MenuRow::MenuRow(const QString& title, QString symbol, ThemeColor iconColor, QWidget* parent)
    : QAbstractButton(parent), symbol_(std::move(symbol)), iconColor_(iconColor) {
    setText(title);
    setFont(TextStyles::font(TextStyle::body));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    // `action` is read at click time, so it can be set after construction, and an empty one is
    // skipped.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (action) action();
    });
}

void MenuRow::setShortcutKey(const QString& key) {
    // The old shortcut goes first, so a row has at most one and a repeated call replaces it.
    delete shortcut_;
    shortcut_ = nullptr;
    if (key.isEmpty()) return;
    // Only the first character counts: "q" becomes Ctrl+Q.
    shortcut_ = new QShortcut(QKeySequence(QStringLiteral("Ctrl+") + key.left(1).toUpper()), this);
    shortcut_->setContext(Qt::WindowShortcut);
    connect(shortcut_, &QShortcut::activated, this, [this] {
        if (isEnabled()) click();
    });
}

QString MenuRow::shortcutKey() const {
    if (!shortcut_) return {};
    // Takes what follows the last plus sign, so Ctrl+Q comes back as "q".
    return shortcut_->key().toString().section(QLatin1Char('+'), -1).toLower();
}

void MenuRow::setIconPainter(std::function<void(QPainter&, const QRectF&, const QColor&)> painter) {
    iconPainter_ = std::move(painter);
    update();
}

QColor MenuRow::highlightColor() const {
    if (!hovering_) return Qt::transparent;
    QColor color = Theme::textPrimary.resolve(this);
    color.setAlphaF(float(highlightOpacity));
    return color;
}

QRectF MenuRow::iconRect() const {
    // The icon is 2 pixels larger than the body text but no wider than its column: a 13-pixel font
    // would give 15, a 24-pixel font 22.
    const double side = qMin<double>(iconWidth, TextStyles::pixelSize(TextStyle::body) + 2);
    const QRectF column(horizontalPadding, 0, iconWidth, height());
    return QRectF(column.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
}

QSize MenuRow::sizeHint() const {
    const QFontMetricsF metrics(font());
    // toSize() rounds to the nearest integer, so a width of 120.4 would become 120 and the title
    // would be elided; the extra point prevents that.
    return QSizeF(2 * horizontalPadding + iconWidth + spacing + metrics.horizontalAdvance(text()), rowHeight)
        .toSize() + QSize(1, 0);
}

// Leaves out the title, so a narrow layout may squeeze the row down to its icon; paintEvent() then
// elides the text.
QSize MenuRow::minimumSizeHint() const { return {2 * horizontalPadding + iconWidth, rowHeight}; }

void MenuRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (hovering_) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
        painter.fillPath(shape, highlightColor());
    }
    if (iconPainter_)
        iconPainter_(painter, iconRect(), iconColor_.resolve(this));
    else
        Symbol::paint(painter, symbol_, iconRect(), iconColor_.resolve(this));
    // Text starts at 8 + 22 + 10 = 40 and stops 8 short of the trailing edge.
    const double textX = horizontalPadding + iconWidth + spacing;
    const QRectF textRect(textX, 0, width() - textX - horizontalPadding, height());
    painter.setFont(font());
    painter.setPen(Theme::textPrimary.resolve(this));
    const QString shown = QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, textRect.width());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, shown);
}

void MenuRow::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    hovering_ = true;
    update();
}

void MenuRow::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    hovering_ = false;
    update();
}

void MenuRow::keyPressEvent(QKeyEvent* event) {
    // The keypad's Enter arrives with KeypadModifier set, so that flag is ignored. With another
    // modifier held, or for other keys such as Space, the base class decides.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

}  // namespace whiskerly
