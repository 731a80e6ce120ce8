#include "Theme/ThemeText.h"

#include "Theme/Theme.h"
#include "Theme/ThemeEnvironment.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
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
