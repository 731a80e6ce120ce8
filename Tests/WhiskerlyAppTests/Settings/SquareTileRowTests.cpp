/*
 * Checks the tile arithmetic first as pure functions of metrics, width and count, and then through
 * a real layout with margins. The same numbers run through both: a width gives the tiles per row,
 * that gives the side and the gap, and the number of rows gives the height. Expected values rest
 * on a 12 pixel minimum gap and a side capped at 130, neither of which is set here.
 */
#include "Settings/SquareTileRow.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// Sets just the column count and the column rule; the remaining metrics keep their defaults, so
// changing a default shifts the expected numbers below.
SquareTileRow::Metrics picker(int columns = 5, bool keeps = false) {
    SquareTileRow::Metrics m;
    m.columns = columns;
    m.keepsColumnWidth = keeps;
    return m;
}

struct WidthCase {
    const char* name;
    SquareTileRow::Metrics metrics;
    double width;
    int count;
    int perRow;
    double side;
    double gap;
    double height;
};

}  // namespace

TEST(SquareTileRow, WidthsGiveTheirColumnsSideGapsAndHeight) {
    // At 420, five columns leave (420 - 4 * 12) / 5 = 74.4 a side. At 380 they would leave 66.4,
    // so one column goes and (380 - 36) / 4 = 86. At 800 the side stops at 130 and the rest
    // becomes gaps: (800 - 650) / 4 = 37.5.
    const WidthCase cases[] = {
        {"420 with 7 looks", picker(), 420, 7, 5, 74.4, 12, 74.4 * 2 + 12},
        {"380 drops to 4", picker(), 380, 7, 4, 86, 12, 86 * 2 + 12},
        {"250 drops to 3", picker(), 250, 7, 3, (250 - 24) / 3.0, 12, (250 - 24) / 3.0 * 3 + 24},
        {"200 stays at 3 below the minimum", picker(), 200, 7, 3, (200 - 24) / 3.0, 12, (200 - 24) / 3.0 * 3 + 24},
        {"800 caps the side", picker(), 800, 5, 5, 130, 37.5, 130},
        {"2 looks spread", picker(), 420, 2, 2, 130, 160, 130},
        {"2 looks keep the column width", picker(5, true), 420, 2, 5, 74.4, 12, 74.4},
        {"3 columns at 100 are never reduced", picker(3), 100, 3, 3, (100 - 24) / 3.0, 12, (100 - 24) / 3.0},
    };
    for (const WidthCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SquareTileRow::perRow(c.metrics, c.width, c.count), c.perRow);
        const auto frames = SquareTileRow::placement(c.metrics, QRectF(0, 0, c.width, 1000), c.count);
        ASSERT_EQ(frames.size(), static_cast<size_t>(c.count));
        EXPECT_NEAR(frames[0].width(), c.side, 1e-9);
        EXPECT_NEAR(frames[0].height(), c.side, 1e-9);
        EXPECT_EQ(frames[0].topLeft(), QPointF(0, 0));
        // The second tile lies to the right of the first only when a row holds more than one.
        if (c.count > 1 && c.perRow > 1) {
            EXPECT_NEAR(frames[1].left() - frames[0].right(), c.gap, 1e-9);
        }
        EXPECT_NEAR(SquareTileRow::size(c.metrics, c.width, c.count).height(), c.height, 1e-9);
    }
}

TEST(SquareTileRow, PlacementFillsRowsAndSpansTheWidth) {
    // The origin of 2 must be carried into the frames: the fifth tile starts at 2 + 4 * 86.4 =
    // 347.6 and ends at 422.
    const auto frames = SquareTileRow::placement(picker(), QRectF(2, 2, 420, 500), 7);
    EXPECT_NEAR(frames[4].right(), 422, 1e-9) << "the last column ends at the right edge";
    EXPECT_NEAR(frames[5].left(), 2, 1e-9);
    EXPECT_NEAR(frames[5].top(), 2 + 74.4 + 12, 1e-9) << "rows are minSpacing apart";

    const auto two = SquareTileRow::placement(picker(), QRectF(0, 0, 420, 500), 2);
    EXPECT_NEAR(two[1].right(), 420, 1e-9);
    const auto kept = SquareTileRow::placement(picker(5, true), QRectF(0, 0, 420, 500), 2);
    EXPECT_NEAR(kept[1].left(), 74.4 + 12, 1e-9) << "the second tile stands in the second column";
}

TEST(SquareTileRow, NoChildrenTakeNoSpace) {
    EXPECT_EQ(SquareTileRow::size(picker(), std::nullopt, 0), QSizeF(0, 0));
    EXPECT_EQ(SquareTileRow::size(picker(), 420.0, 0).height(), 0);
    // With no width given, three tiles take 3 * 130 plus two gaps of 12, which is 414.
    EXPECT_EQ(SquareTileRow::size(picker(), std::nullopt, 3), QSizeF(130 * 3 + 24, 130))
        << "the ideal width is a row of capped tiles";
}

TEST(SquareTileRow, TheLayoutPlacesWidgetsAndAnswersHeightForWidth) {
    QWidget host;
    auto* grid = new SquareTileRow(picker(), &host);
    grid->setContentsMargins(2, 2, 2, 2);
    std::vector<QWidget*> tiles;
    for (int i = 0; i < 7; ++i) {
        tiles.push_back(new QWidget(&host));
        grid->addWidget(tiles.back());
    }
    EXPECT_TRUE(grid->hasHeightForWidth());
    // The margins come off first: 424 - 4 = 420 gives two rows of 74.4 and a gap, 160.8, rounded
    // up to 161 before the margins are added back.
    EXPECT_EQ(grid->heightForWidth(424), 161 + 4);
    host.resize(424, 300);
    // The host is never shown, so the geometry is handed to the layout directly.
    grid->setGeometry(QRect(0, 0, 424, 300));
    EXPECT_EQ(tiles[0]->geometry().topLeft(), QPoint(2, 2));
    // QRect::right() is one less than left plus width, hence the added 1.
    EXPECT_EQ(tiles[4]->geometry().right() + 1, 422);
    EXPECT_EQ(tiles[6]->geometry().top(), 88);
}
