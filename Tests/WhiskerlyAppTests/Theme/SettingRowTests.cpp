/*
 * Pins down the layout and accessibility of three setting controls. A SettingRow picks one line or
 * a stacked layout from the width it is given, and the tests work out the exact switching width
 * from font metrics and the control's size hint. The ValueMenu and SwitchRow tests read Qt's
 * accessibility interface, so they see what a screen reader gets, and they learn of changes
 * through callbacks.
 */
#include "Theme/SettingRow.h"

#include "Theme/TextStyle.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(SettingRow, OneLineExactlyWhenTitleGapAndControlFit) {
    auto* control = new QPushButton(QStringLiteral("Choose"));
    SettingRow row(QStringLiteral("Reminder sound"), control);
    // The narrowest width that still fits: the title's advance in the body font, the gap and the
    // control's hinted width. If these were 100, 12 and 80, a width of 192 would fit and 191 would
    // stack.
    const int exact = QFontMetrics(TextStyles::font(TextStyle::body)).horizontalAdvance(QStringLiteral("Reminder sound")) +
                      SettingRow::gap + control->sizeHint().width();
    EXPECT_TRUE(row.fitsOnOneLine(exact));
    EXPECT_FALSE(row.fitsOnOneLine(exact - 1));

    row.show();
    row.resize(exact, row.heightForWidth(exact));
    EXPECT_TRUE(row.isOneLine());
    // QRect::right() is x + width - 1, so a control flush with the row's edge ends one less than
    // the row's width.
    EXPECT_EQ(control->geometry().right(), exact - 1) << "the control sits at the trailing edge";

    row.resize(exact - 1, row.heightForWidth(exact - 1));
    EXPECT_FALSE(row.isOneLine());
    EXPECT_EQ(control->x(), 0) << "stacked: the control under the title";
    EXPECT_GT(control->y(), 0);
    EXPECT_GT(row.heightForWidth(exact - 1), row.heightForWidth(exact));
}

TEST(SettingRow, ALongTitleWrapsWhenStackedAndNamesTheControl) {
    // The row makes this control its child, as findChild shows below, so the row deletes it and
    // the test must not.
    auto* control = new QLineEdit;
    SettingRow row(QStringLiteral("How long the cat waits before it asks you to stand up again"), control);
    EXPECT_GT(row.heightForWidth(120), row.heightForWidth(200)) << "more lines, never cut";
    EXPECT_EQ(control->accessibleName(), row.findChild<QLineEdit*>()->accessibleName());
    EXPECT_EQ(control->accessibleName(), QStringLiteral("How long the cat waits before it asks you to stand up again"));
    EXPECT_TRUE(row.findChildren<QWidget*>().size() == 1) << "the title is painted, not a widget";
}

TEST(ValueMenu, ReadsItsValueGrowsWithItAndReportsChoices) {
    ValueMenu menu(QStringLiteral("Calm"));
    menu.setAccessibleName(QStringLiteral("Tone"));
    const int narrow = menu.sizeHint().width();
    menu.setValue(QStringLiteral("Very playful indeed"));
    EXPECT_GT(menu.sizeHint().width(), narrow);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&menu);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->text(QAccessible::Value), QStringLiteral("Very playful indeed"));
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Tone"));

    QVariant chosen;
    menu.onChoose = [&](const QVariant& data) { chosen = data; };
    menu.addChoice(QStringLiteral("Calm"), 1, false);
    menu.addChoice(QStringLiteral("Playful"), 2, true);
    ASSERT_EQ(menu.menu()->actions().size(), 2);
    EXPECT_TRUE(menu.menu()->actions().at(1)->isChecked());
    // Triggering the unchecked first action has to do two things: pass its data, 1, to onChoose
    // and take the check mark away from the second action.
    menu.menu()->actions().at(0)->trigger();
    EXPECT_EQ(chosen, QVariant(1));
    EXPECT_TRUE(menu.menu()->actions().at(0)->isChecked());
    EXPECT_FALSE(menu.menu()->actions().at(1)->isChecked());
}

TEST(SwitchRow, IsACheckBoxNamedByItsTitle) {
    SwitchRow row(QStringLiteral("Cheer sound"), true);
    // Starts as the opposite of what the toggle should report, so the last check fails if
    // onToggled is not called.
    bool heard = true;
    row.onToggled = [&](bool on) { heard = on; };
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&row);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::CheckBox);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Cheer sound"));
    EXPECT_TRUE(face->state().checked);
    row.toggle();
    EXPECT_FALSE(heard);
}

}  // namespace
