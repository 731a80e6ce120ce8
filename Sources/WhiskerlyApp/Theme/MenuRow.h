#pragma once

#include "Theme/Theme.h"

#include <QAbstractButton>
#include <functional>

class QPainter;
class QShortcut;

namespace whiskerly {

// A command in a small menu: a symbol in a 22-point column, the title in the primary text
// colour, clickable over the whole row, 32 points high and padded 8 horizontally. While the
// pointer is over it the row is filled (radius 8) with the primary text colour at 8 %. The
// symbol keeps the colour it is given. Space, Return and Enter activate it from the keyboard.
class MenuRow : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int rowHeight = 32;
    static constexpr int iconWidth = 22;
    static constexpr int horizontalPadding = 8;
    static constexpr int spacing = 10;
    static constexpr double cornerRadius = 8;
    static constexpr double highlightOpacity = 0.08;

    MenuRow(const QString& title, QString symbol, ThemeColor iconColor, QWidget* parent = nullptr);

    std::function<void()> action;

    // Ctrl plus `key` (one character) clicks the row while its window is active; no key text is
    // drawn. An empty key removes it.
    void setShortcutKey(const QString& key);
    QString shortcutKey() const;
    // Draws the icon instead of the symbol, into the icon's box in the icon colour.
    void setIconPainter(std::function<void(QPainter&, const QRectF&, const QColor&)> painter);

    const QString& symbol() const { return symbol_; }
    ThemeColor iconColor() const { return iconColor_; }
    bool isHighlighted() const { return hovering_; }
    // The highlight's colour in this environment; transparent while the pointer is elsewhere.
    QColor highlightColor() const;
    // Where the symbol is drawn: its column at the leading edge, the symbol at body size.
    QRectF iconRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString symbol_;
    ThemeColor iconColor_;
    QShortcut* shortcut_ = nullptr;
    std::function<void(QPainter&, const QRectF&, const QColor&)> iconPainter_;
    bool hovering_ = false;
};

}  // namespace whiskerly
