/*
 * Exercises a menu row as a widget: its measures, its highlight under the pointer, and the ways to
 * trigger its action. Mouse clicks, three activation keys and an optional Ctrl shortcut all end in
 * the same action callback. Drawing is judged from rendered pixels, so the tests rely on fixed
 * positions within a row 226 wide and 32 high.
 */
#include "Theme/MenuRow.h"

#include "Theme/ThemeWidgetSupport.h"

#include <QEnterEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

TEST(MenuRow, IsThirtyTwoHighWithItsIconInATwentyTwoPointColumn) {
    MenuRow row(QStringLiteral("Hide Cat"), QStringLiteral("heart.fill"), Theme::textSecondary);
    EXPECT_EQ(row.sizeHint().height(), 32);
    row.resize(226, row.sizeHint().height());
    const QRectF icon = row.iconRect();
    EXPECT_GE(icon.left(), 8);
    EXPECT_LE(icon.right(), 8 + 22);
    // The icon column starts at 8 and is 22 wide, so its middle is 19; the vertical middle is half
    // of 32.
    EXPECT_DOUBLE_EQ(icon.center().x(), 8 + 11);
    EXPECT_DOUBLE_EQ(icon.center().y(), 16);
    EXPECT_EQ(row.text(), "Hide Cat");

    // The symbol keeps its own colour.
    const QImage drawn = render(row);
    const QColor tint = Theme::textSecondary.resolve(&row);
    // One fully opaque pixel in the exact tint is enough, because antialiased edge pixels blend
    // and would not match. The scan covers x from 8 to 29, the icon column, so title text cannot
    // satisfy it.
    bool found = false;
    for (int y = 0; y < drawn.height() && !found; ++y)
        for (int x = 8; x < 30 && !found; ++x) {
            const QColor c = drawn.pixelColor(x, y);
            found = c.alpha() == 255 && c.rgb() == tint.rgb();
        }
    EXPECT_TRUE(found);
}

TEST(MenuRow, IsHighlightedOnlyUnderThePointer) {
    MenuRow row(QStringLiteral("Pet"), QStringLiteral("heart.fill"), Theme::pet);
    row.resize(226, 32);
    EXPECT_EQ(alphaAt(render(row), 200, 16), 0) << "clear while the pointer is elsewhere";
    // Enter and leave events are sent by hand, which keeps the test independent of where the real
    // pointer is.
    QEnterEvent enter(QPointF(200, 16), QPointF(200, 16), QPointF(200, 16));
    QCoreApplication::sendEvent(&row, &enter);
    EXPECT_TRUE(row.isHighlighted());
    // The highlight has an opacity of 8 %, about 20 of 255, sampled to the right of the short
    // title.
    EXPECT_NEAR(alphaAt(render(row), 200, 16), 0.08 * 255, 2);
    EXPECT_EQ(alphaAt(render(row), 0, 0), 0) << "rounded corners";
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&row, &leave);
    EXPECT_FALSE(row.isHighlighted());
    EXPECT_EQ(alphaAt(render(row), 200, 16), 0);
}

TEST(MenuRow, ActsFromAnywhereOnTheRowAndFromTheKeyboard) {
    MenuRow row(QStringLiteral("Pet"), QStringLiteral("heart.fill"), Theme::pet);
    row.resize(226, 32);
    int acted = 0;
    row.action = [&] { ++acted; };
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(220, 30));
    EXPECT_EQ(acted, 1) << "the far end of the row";
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) QTest::keyClick(&row, key);
    // One click plus three keys makes four; a letter key adds nothing.
    EXPECT_EQ(acted, 4);
    QTest::keyClick(&row, Qt::Key_A);
    EXPECT_EQ(acted, 4);
}

TEST(MenuRow, ACtrlShortcutClicksTheRowAndAPaintedIconReplacesTheSymbol) {
    QWidget window;
    auto* row = new MenuRow(QStringLiteral("Quit"), QStringLiteral("power"), Theme::textSecondary, &window);
    row->resize(226, 32);
    int acted = 0;
    row->action = [&] { ++acted; };
    row->setShortcutKey(QStringLiteral("q"));
    EXPECT_EQ(row->shortcutKey(), QStringLiteral("q"));
    window.show();
    window.activateWindow();
    // Qt delivers shortcuts in the active window, so the key presses below would go unheard before
    // activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(acted, 1);
    QTest::keyClick(&window, Qt::Key_Q);
    EXPECT_EQ(acted, 1) << "the bare key does nothing";
    // An empty key removes the shortcut, and the same Ctrl press no longer counts.
    row->setShortcutKey(QString());
    QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(acted, 1);

    QRectF painted;
    QColor colour;
    // The painter runs during rendering, not when it is set, so the captured box and colour are
    // filled by the render call below.
    row->setIconPainter([&](QPainter&, const QRectF& box, const QColor& c) {
        painted = box;
        colour = c;
    });
    (void)render(*row);
    EXPECT_EQ(painted, row->iconRect());
    EXPECT_EQ(colour, Theme::textSecondary.resolve(row));
}

}  // namespace
