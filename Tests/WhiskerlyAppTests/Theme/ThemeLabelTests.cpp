#include "Theme/ThemeText.h"

#include "Theme/Theme.h"
#include "Theme/ThemeEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// A button that paints nothing of its own, as the cards' title rows are.
class BareButton final : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

protected:
    void paintEvent(QPaintEvent*) override {}
};

// The lightest pixel the label drew: on a dark page its text is light.
int lightestGray(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    int lightest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) lightest = std::max(lightest, qGray(image.pixel(x, y)));
    return lightest;
}

// The height the font itself gives a plain text wrapped at a width.
int wrappedHeight(const QLabel& label, int width) {
    return label.fontMetrics()
        .boundingRect(QRect(0, 0, width, 100000), Qt::AlignLeft | Qt::TextWordWrap, label.text())
        .height();
}

}  // namespace

// A label inside a button takes the button's foreground role unless told otherwise, and that
// reads the application palette's button text, not the label's own colour: on a dark page the
// title of a clickable card came out dark on dark.
TEST(ThemeLabel, InsideAButtonItDrawsInItsOwnThemeColour) {
    QWidget page;
    ThemeEnvironment::set(&page, ThemeEnvironment::appearance, ThemeEnvironment::dark);
    auto* button = new BareButton(&page);
    auto* row = new QHBoxLayout(button);
    auto* label = new ThemeLabel(QStringLiteral("Focus"), TextStyle::headline, Theme::textPrimary);
    row->addWidget(label);
    page.resize(200, 60);
    button->resize(200, 60);
    page.ensurePolished();
    label->ensurePolished();
    EXPECT_EQ(label->foregroundRole(), QPalette::WindowText);
    EXPECT_GT(lightestGray(*label), 180) << "the text is drawn in the dark page's light text colour";
}

// A caption in a card's rows is as tall as its lines at the width the layout gives it, and
// follows each change of width. Sized from the label's guessed width instead, a one-line detail
// stood a line apart from its title, and a narrow one was cut.
TEST(CardCaption, InALayoutItTakesTheHeightOfItsLinesAtItsWidth) {
    QWidget card;
    auto* column = new QVBoxLayout(&card);
    column->setContentsMargins(16, 16, 16, 16);
    // A row as the check list and the settings draw them: a small symbol beside a title over
    // its caption.
    auto* row = new QHBoxLayout;
    auto* symbol = new QWidget;
    symbol->setFixedSize(16, 16);
    row->addWidget(symbol, 0, Qt::AlignTop);
    auto* text = new QVBoxLayout;
    text->addWidget(new CardTitle(QStringLiteral("Compositing manager")));
    auto* caption = new CardCaption(QStringLiteral("Needed for the cat's see-through window and its soft shadow."));
    text->addWidget(caption);
    row->addLayout(text, 1);
    column->addLayout(row);
    column->addStretch(1);
    card.resize(900, 700);
    card.show();
    QApplication::processEvents();

    const QFontMetrics metrics = caption->fontMetrics();
    const auto lines = [&](int height) { return 1 + (height - metrics.height()) / metrics.lineSpacing(); };
    // Wide, narrow, narrower, and back: the height must follow both ways.
    const struct {
        int width;
        int minLines;
        int maxLines;
    } cases[] = {{900, 1, 1}, {320, 2, 3}, {200, 2, 6}, {900, 1, 1}, {260, 2, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        card.resize(c.width, 700);
        QApplication::processEvents();
        const int expected = wrappedHeight(*caption, caption->contentsRect().width());
        EXPECT_EQ(caption->height(), expected);
        EXPECT_GE(lines(expected), c.minLines);
        EXPECT_LE(lines(expected), c.maxLines);
    }
}
