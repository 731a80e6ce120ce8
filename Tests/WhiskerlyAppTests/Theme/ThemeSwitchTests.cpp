/*
 * Checks the switch by the pixels it draws, by what it tells assistive software and by mouse
 * clicks. Colours are read from an offscreen image at one point of the track, so the widget is
 * rendered anew after a change of state, tint or appearance. The row test renders a row and a bare
 * switch separately and compares the two images, which ties the row's drawing to the switch's own.
 */
#include "Theme/ThemeSwitch.h"

#include "Theme/SettingRow.h"
#include "Theme/ThemeEnvironment.h"
#include "ThemeWidgetSupport.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

QColor trackColour(ThemeSwitch& bare) {
    bare.resize(bare.sizeHint());
    // Beside the knob in either state: a quarter in from the track's far end from the knob.
    const QImage image = whiskerly::testing::render(bare);
    // At a width of 40 the sample is x = 10 while on and x = 30 while off.
    const int x = bare.isChecked() ? bare.width() / 4 : bare.width() * 3 / 4;
    return image.pixelColor(x, bare.height() / 2);
}

TEST(ThemeSwitch, TrackTakesTheTintWhileOnAndAppearance) {
    ThemeSwitch bare(true);
    ThemeEnvironment::set(&bare, ThemeEnvironment::appearance, ThemeEnvironment::light);
    // rgb() leaves the alpha out, so red, green and blue alone have to match.
    EXPECT_EQ(trackColour(bare).rgb(), Theme::accent.resolve(ThemeAppearanceMode::light).rgb());

    bare.setTint(Theme::color(ReminderKind::water));
    EXPECT_EQ(trackColour(bare).rgb(), Theme::color(ReminderKind::water).resolve(ThemeAppearanceMode::light).rgb());
    ThemeEnvironment::set(&bare, ThemeEnvironment::appearance, ThemeEnvironment::dark);
    EXPECT_EQ(trackColour(bare).rgb(), Theme::color(ReminderKind::water).resolve(ThemeAppearanceMode::dark).rgb());

    bare.setChecked(false);
    EXPECT_NE(trackColour(bare).rgb(), Theme::color(ReminderKind::water).resolve(ThemeAppearanceMode::dark).rgb())
        << "off: the quiet track, not the tint";
}

TEST(ThemeSwitch, IsACheckBoxNamedByItsAccessibleNameAndReportsEveryChange) {
    ThemeSwitch bare(false);
    bare.setAccessibleName(QStringLiteral("Stretch"));
    std::vector<bool> heard;
    bare.onToggled = [&](bool on) { heard.push_back(on); };
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&bare);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::CheckBox);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Stretch"));
    EXPECT_FALSE(face->state().checked);

    bare.resize(bare.sizeHint());
    bare.show();
    QTest::mouseClick(&bare, Qt::LeftButton, {}, bare.rect().center());
    EXPECT_TRUE(face->state().checked);
    bare.setEnabled(false);
    QTest::mouseClick(&bare, Qt::LeftButton, {}, bare.rect().center());
    EXPECT_TRUE(bare.isChecked()) << "disabled: the value stays and cannot change";
    // One entry for two clicks: the click on the disabled switch neither changes the value nor
    // calls onToggled.
    EXPECT_EQ(heard, (std::vector<bool>{true}));
}

TEST(ThemeSwitch, SwitchRowDrawsTheBareSwitchAtItsTrailingEdge) {
    SwitchRow row(QStringLiteral("Notify while cat is hidden"), true);
    ThemeEnvironment::set(&row, ThemeEnvironment::appearance, ThemeEnvironment::light);
    row.resize(300, row.sizeHint().height());
    ThemeSwitch bare(true);
    ThemeEnvironment::set(&bare, ThemeEnvironment::appearance, ThemeEnvironment::light);
    // The same height as the row lets y mean the same line in both images. Column x of the switch
    // is then column 300 - width + x of the row.
    bare.resize(ThemeSwitch::bareWidth, row.height());
    const QImage rowImage = whiskerly::testing::render(row);
    const QImage bareImage = whiskerly::testing::render(bare);
    for (int y = 0; y < bare.height(); ++y)
        for (int x = 0; x < bare.width(); ++x)
            ASSERT_EQ(rowImage.pixel(row.width() - bare.width() + x, y), bareImage.pixel(x, y)) << x << "," << y;
    row.show();
    // x = 10 lies on the title. The second click goes half a switch width in from the right edge,
    // to the switch's middle.
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(10, row.height() / 2));
    EXPECT_TRUE(row.isChecked()) << "the title does not toggle";
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(row.width() - ThemeSwitch::bareWidth / 2, row.height() / 2));
    EXPECT_FALSE(row.isChecked());
}

}  // namespace
