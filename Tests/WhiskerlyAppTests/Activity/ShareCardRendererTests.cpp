/*
 * Renders share cards and checks them in two ways: by the rectangles the layout reports and by
 * single pixels of the finished picture. The layout works in points on a 540-point square and the
 * picture is 1080 pixels wide, so a layout position is doubled before it is looked up in the
 * image. The remaining tests cover the soft edge put on a picture, the PNG bytes and writing them
 * into a folder.
 */
#include "Activity/ShareCardRenderer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include <unistd.h>

namespace whiskerly::testing {
namespace {

// The numbers agree with each other: 3 stands and 4 waters make the 7 breaks done. No focus line
// is set, so a test that needs one adds it.
ShareCard::Content cardContent() {
    ShareCard::Content c;
    c.title = QStringLiteral("Miso had a great week");
    c.dates = QStringLiteral("Dec 8 – 12");
    c.breaksDone = 7;
    c.breaksTarget = 12;
    c.line = QStringLiteral("Keep it going!");
    c.habits = {{ReminderKind::stand, QStringLiteral("3 stands")}, {ReminderKind::water, QStringLiteral("4 waters")}};
    return c;
}

// Leaves the scene and the cat empty, so the card shows its gradient; tests add what they need.
ShareCardView cardView(bool dark) {
    ShareCardView view;
    view.content = cardContent();
    view.dark = dark;
    return view;
}

// Allows 3 steps in each channel, which absorbs rounding when translucent layers are blended. The
// trace names the spot, since several checks run on one picture.
void expectNear(QRgb pixel, int r, int g, int b, const char* where) {
    SCOPED_TRACE(where);
    EXPECT_NEAR(qRed(pixel), r, 3);
    EXPECT_NEAR(qGreen(pixel), g, 3);
    EXPECT_NEAR(qBlue(pixel), b, 3);
}

TEST(ShareCardRendererTests, WithoutASceneTheGradientShowsAtTopAndBottomInEachVariant) {
    struct Case {
        const char* rule;
        bool dark;
        int top[3];     // the top shade (0.55) over the gradient's top
        int bottom[3];  // the panel (0.97) over the gradient's bottom
    } cases[] = {
        {"dark", true, {30, 21, 43}, {31, 24, 48}},
        {"light", false, {126, 118, 123}, {255, 245, 235}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const QImage image = ShareCardRenderer::render(cardView(c.dark));
        ASSERT_EQ(image.size(), QSize(1080, 1080));
        // The picture is plain pixels: a ratio of 2 would make Qt treat the same 1080 pixels as
        // 540 points wide.
        EXPECT_EQ(image.devicePixelRatio(), 1.0);
        // Samples the middle column in the first and the last row, where the gradient and the
        // layer over it are at their ends.
        expectNear(image.pixel(540, 0), c.top[0], c.top[1], c.top[2], "top");
        expectNear(image.pixel(540, 1079), c.bottom[0], c.bottom[1], c.bottom[2], "bottom");
    }
}

TEST(ShareCardRendererTests, ThePNGIs1080Square) {
    const std::optional<QByteArray> png = ShareCardRenderer::pngData(ShareCardRenderer::render(cardView(true)));
    ASSERT_TRUE(png);
    EXPECT_TRUE(png->startsWith("\x89PNG"));
    EXPECT_EQ(QImage::fromData(*png, "png").size(), QSize(1080, 1080));
    // A null image gives no bytes at all, not an empty PNG.
    EXPECT_FALSE(ShareCardRenderer::pngData(QImage()));
}

TEST(ShareCardRendererTests, TheNumberSitsAtOneHeightWithOrWithoutAFocusLine) {
    ShareCardView without = cardView(true);
    ShareCardView with = without;
    with.content.focusLine = QStringLiteral("3 focus sessions · 1 h 15 m");
    const ShareCardLayout a = ShareCardRenderer::layout(without);
    const ShareCardLayout b = ShareCardRenderer::layout(with);
    EXPECT_EQ(a.number, b.number);
    EXPECT_EQ(a.line, b.line);
    // The slot keeps its 37 points even without a focus line, which is why the number and the line
    // above it don't move. It ends at 540 - 25 = 515 and so starts at 478.
    EXPECT_DOUBLE_EQ(a.focusSlot.height(), 37);
    EXPECT_DOUBLE_EQ(a.focusSlot.bottom(), 540 - 25);
    // The focus line is drawn in its slot: the rendered pictures differ there, not above it.
    const QImage imageWithout = ShareCardRenderer::render(without);
    const QImage imageWith = ShareCardRenderer::render(with);
    // Points to pixels: the slot from 478 to 515 points is cut out of the pictures as rows 956 to
    // 1030. The number's rectangle is doubled in the same way.
    const QRect slot = b.focusSlot.toAlignedRect();
    EXPECT_NE(imageWithout.copy(QRect(slot.topLeft() * 2, slot.size() * 2)), imageWith.copy(QRect(slot.topLeft() * 2, slot.size() * 2)));
    const QRect number = b.number.toAlignedRect();
    EXPECT_EQ(imageWithout.copy(QRect(number.topLeft() * 2, number.size() * 2)), imageWith.copy(QRect(number.topLeft() * 2, number.size() * 2)));
}

TEST(ShareCardRendererTests, NoHabitsLeaveOutTheHabitRowAndItsGap) {
    ShareCardView habits = cardView(false);
    ShareCardView none = habits;
    none.content.habits.clear();
    const ShareCardLayout withRow = ShareCardRenderer::layout(habits);
    const ShareCardLayout withoutRow = ShareCardRenderer::layout(none);
    ASSERT_TRUE(withRow.habits);
    EXPECT_FALSE(withoutRow.habits);
    // The card is stacked upwards from the focus slot, which starts at 478. With habits, their row
    // ends 16 points above it, at 462; without them the line ends there instead.
    EXPECT_DOUBLE_EQ(withRow.habits->bottom(), withRow.focusSlot.top() - 16);
    EXPECT_DOUBLE_EQ(withoutRow.line.bottom(), withoutRow.focusSlot.top() - 16);
    // What lies above moves down by the row and its gap: a row 30 points high would shift the
    // number by 46. The tolerance takes up floating-point error.
    EXPECT_NEAR(withoutRow.number.top() - withRow.number.top(), withRow.habits->height() + 16, 0.001);
}

TEST(ShareCardRendererTests, ALongOrEmojiTitleWrapsAndPushesTheDatesDown) {
    ShareCardView view = cardView(true);
    const ShareCardLayout shortTitle = ShareCardRenderer::layout(view);
    view.content.title = QStringLiteral("Sir Reginald Whiskerton the Third of Catford 🐈‍⬛🐾 had a great week");
    const ShareCardLayout longTitle = ShareCardRenderer::layout(view);
    // The title has to stay inside the right margin: 540 - 32 = 508 points.
    EXPECT_LE(longTitle.title.right(), 540 - 32 + 0.001);
    // More than one and a half times the height of the short title means that the text really
    // broke into another line.
    EXPECT_GT(longTitle.title.height(), shortTitle.title.height() * 1.5);
    EXPECT_DOUBLE_EQ(longTitle.datesRow.top(), longTitle.title.bottom() + 6);
}

TEST(ShareCardRendererTests, TheSoftEdgeKeepsTheCentreLowersTheRimAndLeavesNullAlone) {
    QImage square(60, 60, QImage::Format_ARGB32_Premultiplied);
    square.fill(QColor(200, 40, 40));
    const QImage soft = ShareCardRenderer::softEdged(square);
    ASSERT_EQ(soft.size(), square.size());
    EXPECT_EQ(qAlpha(soft.pixel(30, 30)), 255);
    EXPECT_EQ(qRed(soft.pixel(30, 30)), 200);
    // Clamped edges: an opaque square stays opaque, even at its rim.
    EXPECT_EQ(qAlpha(soft.pixel(0, 0)), 255);

    // A cut-out inside transparent space: its rim feathers, its middle stays.
    QImage cutOut(60, 60, QImage::Format_ARGB32_Premultiplied);
    cutOut.fill(Qt::transparent);
    // The cut-out covers 10 to 49 both ways and leaves ten clear pixels on each side. At full
    // alpha, premultiplied and plain colours are the same, so the value can be written as it is.
    for (int y = 10; y < 50; ++y)
        for (int x = 10; x < 50; ++x) cutOut.setPixel(x, y, qRgba(200, 40, 40, 255));
    const QImage feathered = ShareCardRenderer::softEdged(cutOut);
    EXPECT_EQ(qAlpha(feathered.pixel(30, 30)), 255);
    // Column 10 is the outermost opaque column, so it has to end up partly transparent. Column 2
    // lies eight pixels further out and must stay clear, which limits how far the feather reaches.
    EXPECT_LT(qAlpha(feathered.pixel(10, 30)), 255);
    EXPECT_GT(qAlpha(feathered.pixel(10, 30)), 0);
    EXPECT_LE(qRed(feathered.pixel(10, 30)), qAlpha(feathered.pixel(10, 30)));  // still premultiplied
    EXPECT_EQ(qAlpha(feathered.pixel(2, 30)), 0);

    EXPECT_TRUE(ShareCardRenderer::softEdged(QImage()).isNull());
}

TEST(ShareCardRendererTests, TheCatIsMirroredOnTheRight) {
    ShareCardView view = cardView(true);
    const QImage plain = ShareCardRenderer::render(view);
    // A cat whose left half is bright green: mirrored, the green lands right of its centre.
    QImage cat(100, 100, QImage::Format_ARGB32_Premultiplied);
    cat.fill(Qt::transparent);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 50; ++x) cat.setPixel(x, y, qRgba(0, 255, 0, 255));
    view.cat = cat;
    const QImage withCat = ShareCardRenderer::render(view);
    // The cat's frame is 256 points centred at (391, 266): green at its right quarter, not its left.
    EXPECT_GT(qGreen(withCat.pixel(2 * (391 + 64), 2 * 266)), 200);
    EXPECT_LT(qGreen(withCat.pixel(2 * (391 - 64), 2 * 266)), 200);
    // The frame starts at 391 - 128 = 263 points, pixel 526. This sample at pixel 482 is outside
    // it, so the cat must not have changed it.
    EXPECT_EQ(withCat.pixel(2 * 391 - 300, 2 * 266), plain.pixel(2 * 391 - 300, 2 * 266));
}

TEST(ShareCardRendererTests, WriteFileIsAtomicAndFailsIntoAMissingFolder) {
    // The process id in the name keeps test runs at the same time out of each other's folder.
    const QString folder = QDir::temp().filePath(QStringLiteral("share-write-%1").arg(::getpid()));
    QDir().mkpath(folder);
    const std::optional<QString> path = ShareCardRenderer::writeFile(QByteArrayLiteral("png"), folder, QStringLiteral("a.png"));
    ASSERT_TRUE(path);
    QFile file(*path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArrayLiteral("png"));
    // A missing folder is not created on the way; the caller gets no path.
    EXPECT_FALSE(ShareCardRenderer::writeFile(QByteArrayLiteral("png"), folder + QStringLiteral("/gone"), QStringLiteral("a.png")));
    // The name must stay inside the folder, so one that climbs out of it is refused although the
    // parent folder exists.
    EXPECT_FALSE(ShareCardRenderer::writeFile(QByteArrayLiteral("png"), folder, QStringLiteral("../a.png")));
    QDir(folder).removeRecursively();
}

}  // namespace
}  // namespace whiskerly::testing
