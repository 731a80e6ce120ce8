/*
 * Drives a settings row made of a badge, a title, an optional caption and a switch. The caption
 * widget exists just while there is text, and user clicks on the switch reach onToggled, while
 * values set by code through setOn() do not. Layout and accessibility are checked on a shown
 * window, as both depend on real child widgets.
 */
#include "Theme/IconSwitchRow.h"

#include "Theme/IconBadge.h"
#include "Theme/ThemeSwitch.h"
#include "Theme/ThemeText.h"

#include <QAccessible>
#include <QTest>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// The parent owns the row, so tests never delete it; it goes with the window on their stack.
IconSwitchRow* makeRow(QWidget* parent, const QString& caption, bool on = false) {
    auto* row = new IconSwitchRow(QStringLiteral("figure.walk.motion"), Theme::accent, QStringLiteral("Reduce motion"),
                                  caption, on, parent);
    return row;
}

TEST(IconSwitchRow, AnEmptyCaptionHasNoCaptionWidgetAndCaptionsCanComeAndGo) {
    QWidget window;
    IconSwitchRow* row = makeRow(&window, QString());
    EXPECT_EQ(row->captionLabel(), nullptr);
    EXPECT_TRUE(row->findChildren<CardCaption*>().isEmpty());
    row->setCaption(QStringLiteral("Now with words."));
    ASSERT_NE(row->captionLabel(), nullptr);
    EXPECT_EQ(row->captionLabel()->text(), QStringLiteral("Now with words."));
    row->setCaption(QString());
    EXPECT_EQ(row->captionLabel(), nullptr);
    // No events are processed after the caption is cleared, so a widget merely queued with
    // deleteLater() would still be found here.
    EXPECT_TRUE(row->findChildren<CardCaption*>().isEmpty());
}

TEST(IconSwitchRow, ALongCaptionWrapsAndTheSwitchStaysTrailing) {
    QWidget window;
    IconSwitchRow* row = makeRow(&window, QStringLiteral("wrap me ").repeated(40));
    window.resize(320, 400);
    row->setGeometry(0, 0, 320, 300);
    window.show();
    // Lets the pending layout run; the geometry read below would otherwise be stale.
    QCoreApplication::processEvents();
    CardCaption* caption = row->captionLabel();
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->wordWrap());
    EXPECT_GT(caption->height(), 2 * caption->fontMetrics().height());
    EXPECT_LE(caption->geometry().right(), row->toggle()->x());
    // QRect::right() is left + width - 1, so the comparison with width() - 1 puts the switch flush
    // with the row's edge.
    EXPECT_EQ(row->toggle()->geometry().right(), row->width() - 1);
    EXPECT_GE(caption->x(), row->badge()->geometry().right());
}

TEST(IconSwitchRow, OnlyAnEnabledSwitchChangesTheValue) {
    QWidget window;
    IconSwitchRow* row = makeRow(&window, QStringLiteral("Caption"));
    std::vector<bool> heard;
    row->onToggled = [&](bool on) { heard.push_back(on); };
    window.show();
    QTest::mouseClick(row->titleLabel(), Qt::LeftButton);
    QTest::mouseClick(row->badge(), Qt::LeftButton);
    // Title and badge are not click targets; the switch alone changes the value.
    EXPECT_TRUE(heard.empty());
    QTest::mouseClick(row->toggle(), Qt::LeftButton);
    EXPECT_EQ(heard, std::vector<bool>{true});
    row->setEnabled(false);
    QTest::mouseClick(row->toggle(), Qt::LeftButton);
    // The list still has its single entry and the row stays on, so a disabled switch neither
    // reports nor flips.
    EXPECT_EQ(heard, std::vector<bool>{true});
    EXPECT_TRUE(row->isOn());
    row->setEnabled(true);
    row->setOn(false);  // the model's value is shown without being heard back
    EXPECT_EQ(heard, std::vector<bool>{true});
    EXPECT_FALSE(row->isOn());
}

TEST(IconSwitchRow, TheSwitchIsNamedByTheTitleAndTheBadgeIsSilent) {
    QWidget window;
    IconSwitchRow* row = makeRow(&window, QString(), true);
    window.show();
    QAccessibleInterface* toggle = QAccessible::queryAccessibleInterface(row->toggle());
    ASSERT_NE(toggle, nullptr);
    // The switch shows no text itself, so a screen reader needs the row's title as its name.
    EXPECT_EQ(toggle->text(QAccessible::Name), QStringLiteral("Reduce motion"));
    EXPECT_TRUE(toggle->state().checked);
    QAccessibleInterface* badge = QAccessible::queryAccessibleInterface(row->badge());
    ASSERT_NE(badge, nullptr);
    // Marked invisible and left nameless, the decorative badge is passed over by assistive tools.
    EXPECT_TRUE(badge->state().invisible);
    EXPECT_TRUE(badge->text(QAccessible::Name).isEmpty());
}

}  // namespace
