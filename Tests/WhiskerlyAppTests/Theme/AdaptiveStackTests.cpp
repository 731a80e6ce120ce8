/*
 * Checks how a stack picks a row or a column from the page width set on a widget above it, and how
 * pieces meant for the row alone follow that choice. The tests put a width on a page through
 * ThemeEnvironment, build stacks below it, then read back the choice, the child positions or the
 * visibility. Changing the width on a live page has to switch the stack in place, with its
 * children kept.
 */
#include "Theme/AdaptiveStack.h"

#include "Theme/ThemeEnvironment.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <limits>

using namespace whiskerly;

namespace {

QWidget* adaptiveBox(int w, int h) {
    auto* widget = new QWidget;
    widget->setFixedSize(w, h);
    return widget;
}

TEST(AdaptiveStack, WideFromTheBreakpointNarrowBelowAndForNaN) {
    struct Case {
        const char* rule;
        QVariant pageWidth;
        bool wide;
    };
    const Case cases[] = {
        {"exactly the breakpoint is wide", 700.0, true},
        {"one point less is narrow", 699.0, false},
        {"not a number is narrow", std::numeric_limits<double>::quiet_NaN(), false},
        {"nothing set counts as 1000", QVariant(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        QWidget page;
        // An invalid QVariant marks the row where the page sets no width; the stack then counts
        // 1000, which is above its breakpoint of 700.
        if (c.pageWidth.isValid()) ThemeEnvironment::set(&page, ThemeEnvironment::pageContentWidth, c.pageWidth);
        auto* stack = new AdaptiveStack(700, 16, &page);
        EXPECT_EQ(stack->isWide(), c.wide);
        EXPECT_EQ(ThemeEnvironment::isAdaptiveStackWide(stack), c.wide);
    }
}

TEST(AdaptiveStack, SwitchingKeepsTheChildrenAndWideOnlyDropsItsSpacing) {
    QWidget page;
    page.resize(1200, 800);
    auto* column = new QVBoxLayout(&page);
    column->setContentsMargins(0, 0, 0, 0);
    ThemeEnvironment::set(&page, ThemeEnvironment::pageContentWidth, 1000.0);
    auto* stack = new AdaptiveStack(800, 20, &page);
    column->addWidget(stack, 0, Qt::AlignTop);
    auto* field = new QLineEdit;
    field->setFixedSize(100, 30);
    auto* art = new WideOnly(adaptiveBox(50, 50));
    auto* last = adaptiveBox(100, 40);
    stack->addWidget(field);
    stack->addWidget(art);
    stack->addWidget(last);
    page.show();
    field->setText(QStringLiteral("typed"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(art->isVisible());
    EXPECT_EQ(field->y(), last->y()) << "a row aligned at the tops";
    // Field 100, gap 20, art 50, gap 20: the last box starts at 190.
    EXPECT_EQ(last->x(), 100 + 20 + 50 + 20);

    ThemeEnvironment::set(&page, ThemeEnvironment::pageContentWidth, 799.0);
    QCoreApplication::processEvents();
    // Forces the pending layout now, so that the positions read below belong to the column.
    stack->layout()->activate();
    EXPECT_FALSE(stack->isWide());
    EXPECT_FALSE(art->isVisible());
    EXPECT_EQ(field->x(), last->x()) << "a column aligned at the leading edges";
    // With its gap kept, the hidden piece would push the last box to 70 below the field instead of
    // 50.
    EXPECT_EQ(last->y(), field->y() + 30 + 20) << "the hidden piece adds no gap";
    EXPECT_EQ(field->text(), QStringLiteral("typed")) << "the same child, its state kept";

    ThemeEnvironment::set(&page, ThemeEnvironment::pageContentWidth, 900.0);
    // No events run in between, so the switch back has to happen within the set call.
    EXPECT_TRUE(art->isVisibleTo(&page));
}

TEST(AdaptiveStack, NestedStacksDecideAloneAndWideOnlyFollowsTheInnermost) {
    QWidget page;
    ThemeEnvironment::set(&page, ThemeEnvironment::pageContentWidth, 900.0);
    auto* outer = new AdaptiveStack(800, 10, &page);
    // 900 lies between the two breakpoints: the outer stack (800) is a row, the inner one (1000) a
    // column, and the piece obeys the inner.
    auto* inner = new AdaptiveStack(1000, 10);
    outer->addWidget(inner);
    auto* piece = new WideOnly(adaptiveBox(10, 10));
    inner->addWidget(piece);
    EXPECT_TRUE(outer->isWide());
    EXPECT_FALSE(inner->isWide());
    EXPECT_TRUE(piece->isHidden());

    QWidget elsewhere;
    auto* free = new WideOnly(adaptiveBox(10, 10), &elsewhere);
    EXPECT_FALSE(free->isHidden()) << "outside any stack it always shows";
}

}  // namespace
