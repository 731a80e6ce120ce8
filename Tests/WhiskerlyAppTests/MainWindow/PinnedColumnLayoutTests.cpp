/*
 * Checks the geometry that two layouts work out from known sizes. Blocks of fixed height are added
 * to a host that is not shown; the tests ask for the height at a width, set a geometry directly
 * and compare the rectangles of the items.
 */
#include "MainWindow/PinnedColumnLayout.h"
#include "MainWindow/RoomPageLayout.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// Equal minimum and maximum heights leave a layout no choice of height, while the width stays
// free. The parent owns the block.
QWidget* layoutBlock(QWidget* parent, int height) {
    auto* w = new QWidget(parent);
    w->setMinimumHeight(height);
    w->setMaximumHeight(height);
    w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return w;
}

TEST(PinnedColumnLayout, TheLastItemIsPinnedToTheBottomAndTheFirstTakesWhatIsLeft) {
    QWidget host;
    auto* column = new PinnedColumnLayout(24, &host);
    QWidget* top = layoutBlock(&host, 100);
    QWidget* bottom = layoutBlock(&host, 50);
    column->addWidget(top);
    column->addWidget(bottom);
    EXPECT_EQ(column->heightForWidth(300), 100 + 24 + 50) << "the items and the gap";

    column->setGeometry(QRect(0, 0, 300, 400));
    // 400 less 50 puts the bottom block at 350. Less the gap of 24, the top block has 326 but
    // keeps its maximum of 100.
    EXPECT_EQ(bottom->geometry(), QRect(0, 350, 300, 50));
    EXPECT_EQ(top->geometry(), QRect(0, 0, 300, 100)) << "at the top of the room left above";

    PinnedColumnLayout empty(8);
    EXPECT_EQ(empty.heightForWidth(300), 0);
    EXPECT_EQ(empty.sizeHint(), QSize(0, 0));
}

TEST(PinnedColumnLayout, AFixedWidthColumnIsThatWide) {
    QWidget host;
    auto* column = new PinnedColumnLayout(16, &host);
    column->setFixedWidth(340);
    column->addWidget(layoutBlock(&host, 20));
    EXPECT_EQ(column->sizeHint().width(), 340);
    EXPECT_EQ(column->maximumSize().width(), 340);
    EXPECT_EQ(column->minimumSize().width(), 340);
}

TEST(RoomPageLayout, ThePageIsNeverShorterThanTheViewOrThePictureAndGrowsWithItsContent) {
    struct Case {
        const char* rule;
        std::optional<double> aspect;
        int minHeight;
        int contentHeight;
        int width;
        int height;
        int artHeight;
    };
    // The height is the largest of view, content and picture. The picture's is the width divided
    // by the aspect: 1000 / (1672 / 941) is about 562.8, rounded to 563.
    const Case cases[] = {
        {"no picture: as tall as the view", std::nullopt, 600, 300, 900, 600, 0},
        {"no picture, tall content", std::nullopt, 600, 800, 900, 800, 0},
        {"the picture is taller than the view", 1672.0 / 941.0, 400, 300, 1000, 563, 563},
        {"the content is taller than the picture", 1672.0 / 941.0, 400, 900, 1000, 900, 563},
        {"a zero aspect counts as no picture", 0.0, 500, 100, 800, 500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        QWidget host;
        auto* room = new RoomPageLayout(&host);
        auto* art = new QWidget(&host);
        QWidget* content = layoutBlock(&host, c.contentHeight);
        room->addWidget(art);
        room->addWidget(content);
        room->setArtAspect(c.aspect);
        room->setMinHeight(c.minHeight);
        EXPECT_EQ(room->heightForWidth(c.width), c.height);
        room->setGeometry(QRect(0, 0, c.width, c.height));
        EXPECT_EQ(art->geometry(), QRect(0, 0, c.width, c.artHeight));
        EXPECT_EQ(content->geometry().topLeft(), QPoint(0, 0)) << "the content lies over the picture";
    }
    QWidget host;
    RoomPageLayout lone(&host);
    // Only the art is added, without any content.
    lone.addWidget(new QWidget(&host));
    EXPECT_EQ(lone.heightForWidth(900), 0) << "not two items: no size";
}

}  // namespace
