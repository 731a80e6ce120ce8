/*
 * Tests the streak badge's accessible text and its drawing. The texts are compared as whole
 * strings, while the drawing is rendered to an image and sampled: one point for the capsule's
 * fill, one corner for its round end, and a search through the mark's square for its colour.
 */
#include "Theme/StreakBadge.h"

#include "Theme/Theme.h"
#include "Theme/ThemeWidgetSupport.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

TEST(StreakBadge, ItsLabelNamesTheDaysAndTheKind) {
    struct Case {
        const char* rule;
        int days;
        StreakMark mark;
        const char* kind;
        const char* label;
    };
    const Case cases[] = {
        {"a first day", 1, StreakMark::focus, "focus", "1-day focus streak"},
        {"many days of breaks", 12, StreakMark::healthy, "healthy", "12-day healthy streak"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        StreakBadge badge(c.days, c.mark, QString::fromLatin1(c.kind));
        EXPECT_EQ(badge.accessibleName(), QString::fromLatin1(c.label));
    }
    StreakBadge growing(1, StreakMark::focus, QStringLiteral("focus"));
    const int narrow = growing.sizeHint().width();
    growing.setDays(100);
    EXPECT_EQ(growing.accessibleName(), QStringLiteral("100-day focus streak"));
    EXPECT_GT(growing.sizeHint().width(), narrow) << "the capsule fits the number";
}

TEST(StreakBadge, DrawsTheMarkInItsColourOnAFaintAccentCapsule) {
    StreakBadge badge(3, StreakMark::healthy, QStringLiteral("healthy"));
    badge.resize(badge.sizeHint());
    EXPECT_GE(badge.height(), 2 * StreakBadge::verticalInset + 8);
    const QImage image = render(badge);

    // The capsule: the accent at 14 % between the rounded ends; nothing outside them.
    const QColor inside = image.pixelColor(badge.width() / 2, 1);
    EXPECT_NEAR(inside.alphaF(), StreakBadge::fillOpacity, 0.02);
    EXPECT_EQ(alphaAt(image, 0, 0), 0) << "round ends";

    // Somewhere in the symbol's square the leaf's green shows, not the text colour.
    const QColor green = StreakMarks::color(StreakMark::healthy).resolve(&badge);
    // The mark's square is as high as the badge less both vertical insets: a badge 24 high with
    // insets of 4 would give a side of 16.
    const double side = badge.height() - 2 * StreakBadge::verticalInset;
    bool found = false;
    for (int x = StreakBadge::horizontalInset; x < StreakBadge::horizontalInset + side && !found; ++x)
        for (int y = StreakBadge::verticalInset; y < badge.height() - StreakBadge::verticalInset && !found; ++y) {
            const QColor c = image.pixelColor(x, y);
            // One nearly opaque pixel with red and green each within 30 of the mark's colour is
            // enough. The alpha limit leaves out soft edge pixels and the faint capsule behind the
            // mark.
            found = c.alpha() > 200 && std::abs(c.green() - green.green()) < 30 && std::abs(c.red() - green.red()) < 30;
        }
    EXPECT_TRUE(found) << "the leaf in the healthy mark's colour";
}

}  // namespace
