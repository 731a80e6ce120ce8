/*
 * Tests how settings sections flash when they are the spotlight target, along with the theme
 * texts, cards and environment values around them. A test sets a value on a window through
 * ThemeEnvironment and then reads what the section, card or label inside made of it. The flash
 * tests run in real time on the event loop, so they wait for states with a time limit, while the
 * card and text tests compare colours, pixels and sizes.
 */
#include "Theme/SettingsSection.h"

#include "AppTestSupport.h"
#include "Theme/SpotlightFlash.h"
#include "Theme/ThemeCard.h"
#include "Theme/ThemeText.h"
#include "Theme/ThemeWidgetSupport.h"

#include <QAccessible>
#include <QGraphicsDropShadowEffect>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// A plan lists the moments, in seconds, at which the outline turns on or off. The normal one
// starts a flash every 0.75 s and holds it for 0.45 s: 0.5 to 0.95, 1.25 to 1.7 and 2.0 to 2.45.
// The reduced one has a single flash of 1.6 s, from 0.5 to 2.1. Both end 0.3 s after their last
// step.
TEST(SpotlightFlash, StepsAsTheTimelineReads) {
    using S = SpotlightFlash::Step;
    const auto normal = SpotlightFlash::plan(false);
    const std::vector<S> normalSteps{{0.5, true}, {0.95, false}, {1.25, true}, {1.7, false}, {2.0, true}, {2.45, false}};
    // This check is fatal because the loop below indexes both lists by the expected size and would
    // read past the end of a shorter plan.
    ASSERT_EQ(normal.steps.size(), normalSteps.size());
    for (size_t i = 0; i < normalSteps.size(); ++i) {
        EXPECT_NEAR(normal.steps[i].at, normalSteps[i].at, 1e-9) << i;
        EXPECT_EQ(normal.steps[i].on, normalSteps[i].on) << i;
    }
    EXPECT_NEAR(normal.end, 2.75, 1e-9);

    const auto reduced = SpotlightFlash::plan(true);
    ASSERT_EQ(reduced.steps.size(), 2u);
    EXPECT_NEAR(reduced.steps[0].at, 0.5, 1e-9);
    EXPECT_NEAR(reduced.steps[1].at, 2.1, 1e-9);
    EXPECT_NEAR(reduced.end, 2.4, 1e-9);
}

// A window with three stacked sections: two with an id that a spotlight value can name, and one
// without, to show that it is left alone. The window stays hidden here so that each test can set
// its environment before showing it.
class SettingsSectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(400, 400);
        auto* column = new QVBoxLayout(&window);
        first = new SettingsSection(QStringLiteral("Sounds"), QStringLiteral("sounds"), &window);
        second = new SettingsSection(QStringLiteral("Updates"), QStringLiteral("updates"), &window);
        plain = new SettingsSection(QStringLiteral("About"), std::nullopt, &window);
        button = new QPushButton(QStringLiteral("Test sound"));
        first->contentLayout()->addWidget(button);
        for (auto* s : {first, second, plain}) column->addWidget(s);
    }
    // The sections are children of this window, which deletes them when the fixture is destroyed;
    // the pointers below only refer to them.
    QWidget window;
    SettingsSection* first = nullptr;
    SettingsSection* second = nullptr;
    SettingsSection* plain = nullptr;
    QPushButton* button = nullptr;
};

TEST_F(SettingsSectionTest, OnlyTheTargetFlashesHalfASecondAfterAppearingAndClicksGoThrough) {
    ThemeEnvironment::set(&window, ThemeEnvironment::spotlight, QStringLiteral("sounds"));
    window.show();
    EXPECT_TRUE(first->isSpotlightTarget());
    EXPECT_FALSE(second->isSpotlightTarget());
    EXPECT_FALSE(plain->isSpotlightTarget());
    spin(300);
    EXPECT_FALSE(first->isFlashing()) << "nothing before 0.5 s";
    // Waiting for an opacity near 1, rather than for isFlashing, puts the click below at a moment
    // when the outline is plainly there to be clicked through.
    ASSERT_TRUE(waitUntil([&] { return first->outlineOpacity() > 0.9; }, 2000));
    EXPECT_EQ(second->outlineOpacity(), 0);
    EXPECT_EQ(plain->outlineOpacity(), 0);

    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1) << "the outline lets clicks through";

    // isFlashing turns false as the fade out begins, so the opacity is checked as well.
    ASSERT_TRUE(waitUntil([&] { return !first->isFlashing() && first->outlineOpacity() == 0; }, 4000));
}

TEST_F(SettingsSectionTest, ANewTargetMidFlashFadesTheOldOneOutAtOnce) {
    ThemeEnvironment::set(&window, ThemeEnvironment::spotlight, QStringLiteral("sounds"));
    window.show();
    ASSERT_TRUE(waitUntil([&] { return first->isFlashing(); }, 2000));
    // Changing the value on the window is all it takes for both sections to react. The old one
    // must drop its flash within this call, which is why isFlashing is read with no event loop
    // turn in between, while its opacity still needs time to fade.
    ThemeEnvironment::set(&window, ThemeEnvironment::spotlight, QStringLiteral("updates"));
    EXPECT_FALSE(first->isFlashing()) << "the old target fades out at once";
    EXPECT_FALSE(second->isFlashing()) << "the new one waits its half second";
    ASSERT_TRUE(waitUntil([&] { return first->outlineOpacity() == 0; }, 1000));
    ASSERT_TRUE(waitUntil([&] { return second->isFlashing(); }, 2000));
    // Waits past the later flashes that the first section's own plan would have started at 1.25 s
    // and 2.0 s.
    spin(1500);
    EXPECT_EQ(first->outlineOpacity(), 0) << "and stays hidden";
}

TEST_F(SettingsSectionTest, ReduceMotionHoldsOneFlash) {
    ThemeEnvironment::set(&window, ThemeEnvironment::reduceMotion, true);
    ThemeEnvironment::set(&window, ThemeEnvironment::spotlight, QStringLiteral("sounds"));
    window.show();
    ASSERT_TRUE(waitUntil([&] { return first->isFlashing(); }, 2000));
    spin(900);
    EXPECT_TRUE(first->isFlashing()) << "held for 1.6 s, not the normal 0.45 s";
    ASSERT_TRUE(waitUntil([&] { return !first->isFlashing(); }, 2000));
    spin(1000);
    EXPECT_FALSE(first->isFlashing()) << "no second flash";
}

TEST_F(SettingsSectionTest, TitlesAreHeadingsCaptionsAreNot) {
    window.show();
    QAccessibleInterface* heading = QAccessible::queryAccessibleInterface(first->heading());
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->role(), QAccessible::Heading);
    EXPECT_EQ(heading->text(QAccessible::Name), QStringLiteral("Sounds"));
    PageHeader page(QStringLiteral("Settings"));
    CardTitle title(QStringLiteral("Today"));
    CardCaption caption(QStringLiteral("A note"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&page)->role(), QAccessible::Heading);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&title)->role(), QAccessible::Heading);
    EXPECT_NE(QAccessible::queryAccessibleInterface(&caption)->role(), QAccessible::Heading);
}

TEST(ThemeText, ACaptionWrapsAndCallerTextStaysPlain) {
    // Qt's automatic format detection would take the bold tag for markup and hide it; as plain
    // text it shows just as the caller wrote it.
    CardCaption caption(QStringLiteral("<b>Whiskers</b> naps when you are away, and wakes when you are back at the desk."));
    EXPECT_EQ(caption.textFormat(), Qt::PlainText);
    EXPECT_TRUE(caption.wordWrap());
    EXPECT_GT(caption.heightForWidth(120), caption.heightForWidth(2000)) << "narrow means more lines, not a cut";
}

// Each value is added on top of the ones before, so the order of the steps shows the precedence:
// with cardOverArt and reduceTransparency both set, the solid fill wins. The appearance is fixed
// to light first so that the result does not depend on the desktop's setting.
TEST(ThemeCardFill, ReduceTransparencyBeatsOverArt) {
    QWidget window;
    ThemeEnvironment::set(&window, ThemeEnvironment::appearance, ThemeEnvironment::light);
    ThemeCard card(16, &window);
    EXPECT_EQ(ThemeCard::fillColor(&card), Theme::card.resolve(ThemeAppearanceMode::light));
    ThemeEnvironment::set(&window, ThemeEnvironment::cardOverArt, true);
    EXPECT_EQ(ThemeCard::fillColor(&card), Theme::cardOverArt.resolve(ThemeAppearanceMode::light));
    ThemeEnvironment::set(&window, ThemeEnvironment::reduceTransparency, true);
    EXPECT_EQ(ThemeCard::fillColor(&card), Theme::cardSolid.resolve(ThemeAppearanceMode::light));
}

// Qt may ask a widget to repaint only a small region, so a piece has to come out exactly as it
// does within the whole card. Each look is rendered once in full and once per piece, and the
// pixels are compared one for one. A fill or corner worked out from the region being repainted,
// instead of from the card's own rectangle, would differ here.
TEST(ThemeCardFill, ASmallRepaintInsideTheCardPaintsWhatTheWholeCardPaints) {
    struct Look {
        const char* rule;
        const char* key;
        QVariant value;
    };
    const Look looks[] = {{"light", ThemeEnvironment::appearance, ThemeEnvironment::light},
                          {"dark", ThemeEnvironment::appearance, ThemeEnvironment::dark},
                          {"over art", ThemeEnvironment::cardOverArt, true},
                          {"reduce transparency", ThemeEnvironment::reduceTransparency, true}};
    // Inside, across the middle, down the middle (both clear of the corners), a corner, the border.
    const QRect pieces[] = {QRect(60, 40, 24, 24), QRect(1, 40, 298, 10), QRect(40, 1, 10, 158),
                            QRect(0, 0, 24, 24), QRect(100, 150, 24, 10)};
    for (const auto& look : looks) {
        SCOPED_TRACE(look.rule);
        QWidget window;
        ThemeEnvironment::set(&window, look.key, look.value);
        ThemeCard card(16, &window);
        card.setGeometry(0, 0, 300, 160);
        QImage whole(card.size(), QImage::Format_ARGB32_Premultiplied);
        whole.fill(Qt::transparent);
        // The DrawChildren flag is left out, so only the card's own painting lands in the image.
        card.render(&whole, QPoint(), QRegion(card.rect()), QWidget::DrawWindowBackground);
        for (const QRect& piece : pieces) {
            SCOPED_TRACE(piece.topLeft().x());
            QImage part(card.size(), QImage::Format_ARGB32_Premultiplied);
            part.fill(Qt::transparent);
            // render() places the top left of the region at the given offset. Passing the piece's
            // own corner keeps card and image coordinates equal, so the loop below can compare
            // both images at the same x and y.
            card.render(&part, piece.topLeft(), QRegion(piece), QWidget::DrawWindowBackground);
            int differing = 0;
            for (int y = piece.top(); y <= piece.bottom(); ++y)
                for (int x = piece.left(); x <= piece.right(); ++x) differing += part.pixel(x, y) != whole.pixel(x, y);
            EXPECT_EQ(differing, 0);
        }
    }
}

// The lookup goes from the widget up through its parents, then to the application, and ends at a
// default of 1000. The steps build on each other: 640 from the application, 900 once the window
// has a value, 700 for the leaf alone while the middle widget still gets 900, and back again as
// the values are cleared.
TEST(ThemeEnvironmentLookup, TheWidgetThenItsAncestorsThenTheApplication) {
    QWidget window;
    auto* middle = new QWidget(&window);
    auto* leaf = new QWidget(middle);
    qApp->setProperty(ThemeEnvironment::pageContentWidth, 640.0);
    EXPECT_EQ(ThemeEnvironment::pageWidth(leaf), 640.0);
    ThemeEnvironment::set(&window, ThemeEnvironment::pageContentWidth, 900.0);
    EXPECT_EQ(ThemeEnvironment::pageWidth(leaf), 900.0);
    ThemeEnvironment::set(leaf, ThemeEnvironment::pageContentWidth, 700.0);
    EXPECT_EQ(ThemeEnvironment::pageWidth(leaf), 700.0);
    EXPECT_EQ(ThemeEnvironment::pageWidth(middle), 900.0);
    ThemeEnvironment::set(leaf, ThemeEnvironment::pageContentWidth, QVariant());
    EXPECT_EQ(ThemeEnvironment::pageWidth(leaf), 900.0) << "a cleared value falls back to the ancestor's";
    ThemeEnvironment::set(&window, ThemeEnvironment::pageContentWidth, QVariant());
    // The application object outlives this test, so its value must go or later tests would find
    // 640. Setting an invalid QVariant removes a dynamic property.
    qApp->setProperty(ThemeEnvironment::pageContentWidth, QVariant());
    EXPECT_EQ(ThemeEnvironment::pageWidth(leaf), 1000.0);
}

TEST(ThemeCardFill, FillHeightStretchesOtherwiseTheContentsHeight) {
    QWidget window;
    window.resize(300, 600);
    auto* column = new QVBoxLayout(&window);
    auto* card = new ThemeCard(20);
    card->contentLayout()->addWidget(new QPushButton(QStringLiteral("One")));
    column->addWidget(card);
    window.show();
    QCoreApplication::processEvents();
    EXPECT_LT(card->height(), 120);
    card->setFillHeight(true);
    // The new stretch only shows once the column has shared out its height again, so the layout is
    // activated before the card is measured.
    column->activate();
    QCoreApplication::processEvents();
    EXPECT_GT(card->height(), 500);
    EXPECT_LT(card->contentLayout()->itemAt(0)->geometry().top(), 40) << "content stays at the top";
}

}  // namespace

namespace {

TEST(ThemeText, LegibleTintIsTheAccentTextWithTheLiftShadowInEachAppearance) {
    QWidget window;
    ThemeEnvironment::set(&window, ThemeEnvironment::appearance, ThemeEnvironment::dark);
    auto* label = new ThemeLabel(QStringLiteral("4-day streak"), TextStyle::callout, Theme::textPrimary, &window);
    legibleTint(label);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), Theme::accentText.resolve(ThemeAppearanceMode::dark));
    auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(label->graphicsEffect());
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->color(), Theme::textLift.resolve(ThemeAppearanceMode::dark));
    EXPECT_EQ(shadow->offset(), QPointF(0, 0.5));
    EXPECT_EQ(shadow->blurRadius(), 1);
    // The same shadow pointer is read after this switch, so the effect has to be recoloured in
    // place: setting a new effect on the label would delete the old one and leave the pointer
    // dangling.
    ThemeEnvironment::set(&window, ThemeEnvironment::appearance, ThemeEnvironment::light);
    EXPECT_EQ(shadow->color(), Theme::textLift.resolve(ThemeAppearanceMode::light)) << "follows a switch";
    EXPECT_EQ(label->palette().color(QPalette::WindowText), Theme::accentText.resolve(ThemeAppearanceMode::light));
}

}  // namespace
