/*
 * Sizes, places and paints the words of a bubble. The title and the link row are child widgets
 * while the text is drawn by hand, so layoutChildren and paintEvent work out the same vertical
 * offsets from sizeHint and must change together. links builds the row, linkButtons reads the
 * buttons back from that row's layout, and linkAreas turns their places into click areas, which
 * are meaningful after layoutChildren has run.
 */
#include "Bubbles/DrawnBubbleText.h"

#include "Bubbles/CloudLayout.h"
#include "Theme/TextStyle.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace whiskerly {

namespace {

// A text link: no frame, the link colour; its hint is its accessible description and tool
// tip. The bubble around it takes its clicks (and shows the pointing hand) on an area of its own.
class DrawnBubbleLinkButton final : public QAbstractButton {
public:
    DrawnBubbleLinkButton(const DrawnBubbleLinks::Item& item, bool dark, QWidget* parent)
        : QAbstractButton(parent), color_(DrawnBubbleText::linkColor(dark)) {
        setText(item.title);
        setFont(DrawnBubbleText::linkFont(item.primary));
        setAccessibleName(item.title);
        setAccessibleDescription(item.hint);
        setToolTip(item.hint);
        setFocusPolicy(Qt::NoFocus);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // The action is copied into the slot, so the item may go away once the button is built; an
        // item without an action makes a click do nothing.
        connect(this, &QAbstractButton::clicked, this, [action = item.action] {
            if (action) action();
        });
    }
    // The fixed size policy makes this the button's exact size in the row, so the click areas
    // start from the measured width of its text plus 2.
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(text()) + 2, metrics.height()};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QColor color = color_;
        // The mouse events go to the bubble's view, so the down state read here is the one it sets
        // with setDown.
        if (isDown()) color.setAlphaF(0.6);
        painter.setPen(color);
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    QColor color_;
};

QFont drawnSystemFont(double pixelSize, QFont::Weight weight) {
    QFont font = TextStyles::font(TextStyle::body, weight);
    // Qt takes no pixel size below 1, so a tiny size is held there; others round to the nearest
    // whole pixel.
    font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    return font;
}

}  // namespace

QColor DrawnBubbleText::textColor(bool dark) { return dark ? QColor(242, 246, 255) : QColor(35, 57, 91); }

QColor DrawnBubbleText::linkColor(bool dark) { return dark ? QColor(185, 204, 240) : QColor(59, 92, 143); }

QFont DrawnBubbleText::font(double scale) { return CloudLayout::textFont(scale); }

QFont DrawnBubbleText::linkFont(bool primary) {
    const double caption = TextStyles::pixelSize(TextStyle::caption);
    return primary ? drawnSystemFont(caption + 1, QFont::DemiBold) : drawnSystemFont(caption, QFont::Normal);
}

QFont DrawnBubbleText::labelFont() {
    // The smallest caption: a step below the caption style.
    return drawnSystemFont(TextStyles::pixelSize(TextStyle::caption) * 11.0 / 12.0, QFont::Medium);
}

std::unique_ptr<QLabel> DrawnBubbleText::label(const QString& title, bool dark) {
    auto line = std::make_unique<QLabel>(title);
    line->setFont(labelFont());
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, linkColor(dark));
    line->setPalette(palette);
    line->setAlignment(Qt::AlignCenter);
    line->setAccessibleName(title);
    // Sized here since no layout holds it: a caller may measure the label before it has a parent.
    line->adjustSize();
    return line;
}

std::unique_ptr<QWidget> DrawnBubbleText::links(const std::vector<DrawnBubbleLinks::Item>& items, bool dark) {
    auto row = std::make_unique<QWidget>();
    auto* layout = new QHBoxLayout(row.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(linkSpacing);
    QColor bulletColor = textColor(dark);
    bulletColor.setAlphaF(0.45);
    // Three links make five layout items, as a bullet goes in before the second and the third.
    // Bullets and buttons are children of the row, which deletes them with itself.
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            auto* bullet = new QLabel(QStringLiteral("•"), row.get());
            bullet->setFont(drawnSystemFont(1.5 * TextStyles::pixelSize(TextStyle::caption), QFont::Normal));
            QPalette palette = bullet->palette();
            palette.setColor(QPalette::WindowText, bulletColor);
            bullet->setPalette(palette);
            bullet->setAccessibleName(QString());
            bullet->setProperty("whiskerlyDecoration", true);
            layout->addWidget(bullet, 0, Qt::AlignVCenter);
        }
        layout->addWidget(new DrawnBubbleLinkButton(items[i], dark, row.get()), 0, Qt::AlignVCenter);
    }
    row->adjustSize();
    return row;
}

// The parameter text is already moved from when layout_ is built, so layout_ reads the member
// text_, which must stay declared before it. Without a wrapWidth the limit is a million, wide
// enough that the width breaks no ordinary line.
DrawnBubbleText::DrawnBubbleText(QString text, double fontScale, bool dark, std::vector<DrawnBubbleLinks::Item> items,
                                 std::optional<QString> title, std::optional<double> wrapWidth, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), dark_(dark), layout_(text_, font(fontScale), wrapWidth.value_or(1e6)) {
    setAttribute(Qt::WA_TranslucentBackground);
    if (title) {
        // Ownership passes from the unique pointer to Qt's parent link: this widget deletes the
        // label, and the row below, with itself.
        label_ = label(*title, dark).release();
        label_->setParent(this);
    }
    if (!items.empty()) {
        row_ = links(items, dark).release();
        row_->setParent(this);
    }
    resize(sizeHint());
}

std::vector<QAbstractButton*> DrawnBubbleText::linkButtons() const {
    std::vector<QAbstractButton*> buttons;
    if (!row_) return buttons;
    auto* layout = row_->layout();
    // Bullets are labels, so the cast drops them and the buttons keep their display order.
    for (int i = 0; i < layout->count(); ++i)
        if (auto* button = qobject_cast<QAbstractButton*>(layout->itemAt(i)->widget())) buttons.push_back(button);
    return buttons;
}

std::vector<QRectF> DrawnBubbleText::linkAreas() const {
    std::vector<QRectF> words;
    for (const QAbstractButton* button : linkButtons())
        words.push_back(QRectF(button->geometry().translated(row_->pos())));
    // A point wide strip at the middle of each gap belongs to neither neighbour.
    constexpr double between = 1;
    std::vector<QRectF> areas;
    for (size_t i = 0; i < words.size(); ++i) {
        // With words 20 apart, each grows by 20 / 2 - 1 = 9 towards the other. The gap holds a
        // bullet and two spacings of 6, so the growth stays positive.
        const double left = i == 0 ? linkEndReach : (words[i].left() - words[i - 1].right()) / 2 - between;
        const double right =
            i + 1 == words.size() ? linkEndReach : (words[i + 1].left() - words[i].right()) / 2 - between;
        areas.push_back(words[i].adjusted(-left, -linkMargin, right, linkMargin));
    }
    return areas;
}

// The widest part sets the width and the heights add up. A text of 80.3 by 40, a title of 60 by 14
// and a row of 90 by 16 give 90 by 79, from 40 + 14 + 1 + 16 + 8. Rounding up keeps a fraction of
// a line from being cut off.
QSize DrawnBubbleText::sizeHint() const {
    double width = layout_.size().width(), height = layout_.size().height();
    if (label_) {
        width = std::max(width, double(label_->sizeHint().width()));
        height += label_->sizeHint().height() + labelPadding;
    }
    if (row_) {
        width = std::max(width, double(row_->sizeHint().width()));
        height += row_->sizeHint().height() + linksPadding;
    }
    return {int(std::ceil(width)), int(std::ceil(height))};
}

void DrawnBubbleText::resizeEvent(QResizeEvent*) { layoutChildren(); }

void DrawnBubbleText::layoutChildren() {
    // The stack is centred in whatever box the bubble gives it.
    const QSize whole = sizeHint();
    // A box lower than the stack makes y negative, so the overflow is shared between top and
    // bottom.
    double y = (height() - whole.height()) / 2.0;
    if (label_) {
        const QSize s = label_->sizeHint();
        label_->setGeometry(int(std::lround((width() - s.width()) / 2.0)), int(std::lround(y)), s.width(), s.height());
        y += s.height() + labelPadding;
    }
    // The text is no widget and gets no geometry; its height is stepped over and paintEvent fills
    // the space.
    y += layout_.size().height();
    if (row_) {
        const QSize s = row_->sizeHint();
        row_->setGeometry(int(std::lround((width() - s.width()) / 2.0)), int(std::lround(y + linksPadding)), s.width(),
                          s.height());
        // Laid out now, shown or not: the link areas are read from the buttons' places.
        row_->layout()->setGeometry(row_->rect());
    }
}

void DrawnBubbleText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QSize whole = sizeHint();
    // Stays unrounded, unlike the title's place, and has to match the offset in layoutChildren, or
    // the text would run into the title or the links.
    double y = (height() - whole.height()) / 2.0;
    if (label_) y += label_->sizeHint().height() + labelPadding;
    layout_.draw(painter, QPointF(0, y), width(), textColor(dark_));
}

}  // namespace whiskerly
