/*
 * Checks the workday badge in three ways: the static choices of symbol and tint, the pixels it
 * paints, and its behaviour as a plain label or a button. working() and offHours() supply the
 * statuses. For the pixel checks the badge takes its size hint and is rendered to an image, which
 * is then sampled at places worked out from iconRect(), ringWidth and spacing. The colour and
 * share limits are loose because edges are blended.
 */
#include "MainWindow/WorkdayBadge.h"

#include "Theme/ThemeWidgetSupport.h"

#include <QAccessible>
#include <QTest>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

WorkdayStatus::Status working(std::optional<double> progress) {
    return {true, QStringLiteral("Workday"), QStringLiteral("2h 5m left"), progress};
}

WorkdayStatus::Status offHours() {
    return {false, QStringLiteral("Off hours"), QStringLiteral("Back at 9:00 AM"), std::nullopt};
}

// The share of the ring's circle drawn in the full tint, found by walking the ring's middle
// line clockwise from twelve o'clock.
double arcShare(const QImage& image, const QRectF& icon, const QColor& tint) {
    const QPointF c = icon.center();
    // The ring lies inside the icon's rectangle, so its middle line is half a ring width in from
    // the edge. Sampling there stays as far as possible from both blended edges.
    const double r = icon.width() / 2 - WorkdayBadge::ringWidth / 2;
    int strong = 0;
    const int samples = 180;
    for (int i = 0; i < samples; ++i) {
        // The half step puts the samples at 1, 3, 5 up to 359 degrees, so none falls exactly on
        // twelve o'clock, where an arc starts. Sine for x and minus cosine for y make angle 0
        // point up and grow clockwise, since y grows downwards in an image.
        const double a = 2 * M_PI * (i + 0.5) / samples;
        const QPoint p(qRound(c.x() + r * std::sin(a)), qRound(c.y() - r * std::cos(a)));
        const QColor px = image.pixelColor(p);
        // Nearly opaque and close to the tint: the same colour drawn faintly fails on alpha and
        // does not count as arc.
        strong += px.alpha() > 200 && std::abs(px.red() - tint.red()) < 40 && std::abs(px.green() - tint.green()) < 40;
    }
    return double(strong) / samples;
}

TEST(WorkdayBadge, PicksTheSymbolTintAndRingFromTheStage) {
    struct Case {
        const char* rule;
        WorkdayStatus::Status status;
        const char* symbol;
        bool accent;
        double arcFrom, arcTo;  // the share of the ring drawn in full tint
    };
    // The limits sit around the progress rather than on it. For 0.1, the range 0.06 to 0.2 accepts
    // 11 to 36 of the 180 samples; the cases without a ring tolerate at most 3 stray ones.
    const Case cases[] = {
        {"not working: the moon in the off colour, no ring", offHours(), "moon.stars.fill", false, 0, 0.02},
        {"working without progress: the sun, no ring", working(std::nullopt), "sun.max.fill", true, 0, 0.02},
        {"0.1: sunrise, a short arc", working(0.1), "sun.horizon.fill", true, 0.06, 0.2},
        {"0.5: the full sun, half a ring", working(0.5), "sun.max.fill", true, 0.45, 0.58},
        {"0.9: sunset, most of the ring", working(0.9), "sun.haze.fill", true, 0.85, 0.97},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(WorkdayBadge::symbolName(c.status), QString::fromLatin1(c.symbol));
        EXPECT_EQ(WorkdayBadge::tint(c.status), c.accent ? Theme::accent : Theme::color(ReminderKind::stretch));

        WorkdayBadge badge(c.status, {});
        badge.resize(badge.sizeHint());
        const QImage image = render(badge);
        const QRectF icon = badge.iconRect();
        EXPECT_EQ(icon.width(), 44);
        // The tint is resolved against the badge itself, so the expected colour is the one that
        // applies to this widget.
        const double share = arcShare(image, icon, WorkdayBadge::tint(c.status).resolve(&badge));
        EXPECT_GE(share, c.arcFrom);
        EXPECT_LE(share, c.arcTo);
        // The symbol is drawn in the tint at the icon's centre.
        bool tinted = false;
        const QColor tint = WorkdayBadge::tint(c.status).resolve(&badge);
        // Searches a 13 by 13 square, because a symbol may have a gap at its exact centre. One
        // matching pixel is enough, and the flag ends both loops.
        for (int dx = -6; dx <= 6 && !tinted; ++dx)
            for (int dy = -6; dy <= 6 && !tinted; ++dy) {
                const QColor px = image.pixelColor((icon.center() + QPointF(dx, dy)).toPoint());
                tinted = px.alpha() > 200 && std::abs(px.red() - tint.red()) < 30 && std::abs(px.blue() - tint.blue()) < 30;
            }
        EXPECT_TRUE(tinted) << "the symbol in the tint";
    }
}

TEST(WorkdayBadge, TheArcStartsAtTwelveAndRunsClockwise) {
    WorkdayBadge badge(working(0.25), {});
    badge.resize(badge.sizeHint());
    const QImage image = render(badge);
    const QRectF icon = badge.iconRect();
    const QColor tint = Theme::accent.resolve(&badge);
    const double r = icon.width() / 2 - WorkdayBadge::ringWidth / 2;
    // Takes degrees clockwise from twelve, with the same geometry as arcShare(), but looks at a
    // single point.
    auto strongAt = [&](double degrees) {
        const double a = qDegreesToRadians(degrees);
        const QColor px = image.pixelColor(QPoint(qRound(icon.center().x() + r * std::sin(a)),
                                                  qRound(icon.center().y() - r * std::cos(a))));
        return px.alpha() > 200 && std::abs(px.red() - tint.red()) < 40;
    };
    // A quarter covers 0 to 90 degrees. 45 and 315 mirror each other across the vertical, so an
    // arc drawn the wrong way round would swap these two results.
    EXPECT_TRUE(strongAt(45)) << "a quarter runs from twelve to three";
    EXPECT_FALSE(strongAt(315)) << "not back from twelve to nine";
    EXPECT_FALSE(strongAt(180));
}

TEST(WorkdayBadge, OnlyWithOnOpenIsItAButtonWithATooltipAndAHint) {
    WorkdayBadge plain(working(0.5), {});
    EXPECT_FALSE(plain.isButton());
    EXPECT_TRUE(plain.toolTip().isEmpty());
    EXPECT_TRUE(plain.accessibleDescription().isEmpty());
    EXPECT_EQ(plain.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(plain.accessibleName(), working(0.5).text()) << "read as the one-line status";
    QAccessibleInterface* plainAccessible = QAccessible::queryAccessibleInterface(&plain);
    ASSERT_NE(plainAccessible, nullptr);
    EXPECT_NE(plainAccessible->role(), QAccessible::Button);
    // No children means a screen reader meets one element carrying the whole status, not separate
    // pieces of text.
    EXPECT_EQ(plainAccessible->childCount(), 0);
    plain.resize(plain.sizeHint());
    QTest::mouseClick(&plain, Qt::LeftButton);  // nothing to call, nothing breaks

    // The mouse, the keyboard and the accessibility action must each open exactly once. The
    // running total of 1, 2, 3 would also reveal an action that fires twice.
    int opened = 0;
    WorkdayBadge button(working(0.5), {}, [&] { ++opened; });
    button.resize(button.sizeHint());
    EXPECT_TRUE(button.isButton());
    EXPECT_EQ(button.toolTip(), QStringLiteral("Set your working hours on Schedule"));
    EXPECT_EQ(button.accessibleDescription(), QStringLiteral("Opens Schedule"));
    EXPECT_EQ(button.accessibleName(), working(0.5).text());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&button);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    // Two pixels from the right edge, far from the icon, which sits at the left by default.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(button.width() - 2, button.height() / 2));
    EXPECT_EQ(opened, 1) << "the whole rectangle is clickable";
    QTest::keyClick(&button, Qt::Key_Space);
    EXPECT_EQ(opened, 2);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(opened, 3);
}

TEST(WorkdayBadge, CompactAndTrailingPutsTheSmallIconAtTheRight) {
    WorkdayBadge normal(offHours(), {});
    WorkdayBadge panel(offHours(), {.compact = true, .trailing = true});
    panel.resize(panel.sizeHint());
    normal.resize(normal.sizeHint());
    EXPECT_EQ(panel.iconRect().width(), 34);
    // QRectF::right() is x plus width, unlike QRect::right(), so it can equal the widget's width:
    // an icon 34 wide starting at 166 ends at 200.
    EXPECT_EQ(panel.iconRect().right(), panel.width()) << "icon after the text";
    EXPECT_EQ(normal.iconRect().left(), 0);
    EXPECT_LT(panel.sizeHint().height(), normal.sizeHint().height()) << "smaller fonts and icon";

    // The text ends at the icon's left side less the gap: no ink between them, ink just before.
    const QImage image = render(panel);
    // The extra 1 skips the column where the edge of the last letter may blend into the gap. With
    // the icon at 166 and a spacing of 10, say, columns 157 to 165 must be empty.
    const int gapLeft = int(panel.iconRect().left() - WorkdayBadge::spacing) + 1;
    int inkInGap = 0;
    for (int x = gapLeft; x < int(panel.iconRect().left()); ++x)
        for (int y = 0; y < panel.height(); ++y) inkInGap += qAlpha(image.pixel(x, y)) > 0;
    EXPECT_EQ(inkInGap, 0);
    int inkBefore = 0;
    // Looks at the 12 columns just left of the gap. The alpha limit of 60 asks for real strokes,
    // while the gap check above rejects even the faintest ink.
    for (int x = gapLeft - 12; x < gapLeft; ++x)
        for (int y = 0; y < panel.height(); ++y) inkBefore += qAlpha(image.pixel(x, y)) > 60;
    EXPECT_GT(inkBefore, 0) << "the label is aligned to the trailing side";
}

TEST(WorkdayBadge, ALongDetailWrapsToTwoLinesAndNoMore) {
    // The compact badge, whose small icon leaves the text's height to show.
    const WorkdayBadge::Style compact{.compact = true};
    WorkdayStatus::Status status = working(0.5);
    // The short detail from working() gives the one-line height to compare with at the same width.
    const int oneLine = WorkdayBadge(status, compact).heightForWidth(260);
    status.detail = QStringLiteral("words ").repeated(12).trimmed();
    WorkdayBadge badge(status, compact);
    const int twoLines = badge.heightForWidth(260);
    EXPECT_GT(twoLines, oneLine);
    // Five times as many words as the two-line text. An equal height at the same width therefore
    // shows that the limit holds, not that the text happened to fit.
    status.detail = QStringLiteral("words ").repeated(60).trimmed();
    badge.setStatus(status);
    EXPECT_EQ(badge.heightForWidth(260), twoLines) << "cut after the second line";
    EXPECT_EQ(badge.accessibleName(), status.text()) << "a new status is read";
}

}  // namespace
