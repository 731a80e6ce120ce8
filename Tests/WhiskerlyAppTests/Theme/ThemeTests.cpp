/*
 * Checks how a pair of dark and light colours becomes one colour for a widget, and how the
 * environment values that decide it travel through a widget tree. A lookup starts at the widget,
 * climbs its ancestors and ends at the application, so values set for the application would leak
 * into later tests without the fixture's clean-up. The appearance test drives ThemeAppearance with
 * a fake desktop and a fake motion preference and reads the outcome through the same lookups and
 * the application's palette.
 */
#include "Theme/Theme.h"

#include "Desktop/EnergyCauseColor.h"
#include "Platform/FakeAppearanceLayers.h"
#include "Theme/ThemeAppearance.h"
#include "Theme/ThemeEnvironment.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// Builds an expected colour from a 24-bit RGB value and a separate alpha: 0x2A1E3A with 0.5 is red
// 42, green 30, blue 58 at half opacity.
QColor themeSRGBColor(quint32 rgb, double alpha) {
    QColor c(QRgb(rgb | 0xFF000000u));
    c.setAlphaF(float(alpha));
    return c;
}

// Leaves the application's environment as it found it.
class ThemeTest : public ::testing::Test {
protected:
    // Setting an invalid QVariant removes a dynamic property, so the next test finds it unset
    // rather than false. Just these three keys are cleared; a test that sets another one for the
    // application has to clear it itself.
    void TearDown() override {
        for (const char* key : {ThemeEnvironment::appearance, ThemeEnvironment::reduceMotion,
                                ThemeEnvironment::reduceTransparency})
            qApp->setProperty(key, QVariant());
    }
};

TEST_F(ThemeTest, TheSameColourResolvesPerWidgetInDarkAndLightWindowsAtOnce) {
    QWidget darkWindow, lightWindow, unknownWindow;
    ThemeEnvironment::set(&darkWindow, ThemeEnvironment::appearance, ThemeEnvironment::dark);
    ThemeEnvironment::set(&lightWindow, ThemeEnvironment::appearance, ThemeEnvironment::light);
    ThemeEnvironment::set(&unknownWindow, ThemeEnvironment::appearance, QStringLiteral("vibrantDark"));
    // Declared after their windows, so they are destroyed first and leave their parents. The other
    // way round a window would delete a child that lives on the stack.
    QWidget inDark(&darkWindow), inLight(&lightWindow);

    struct Case {
        const char* rule;
        ThemeColor color;
        QColor dark;
        QColor light;
    };
    const Case cases[] = {
        {"card: white at 7 % and 72 %", Theme::card, themeSRGBColor(0xFFFFFF, 0.07), themeSRGBColor(0xFFFFFF, 0.72)},
        {"onAccent is the same violet in both", Theme::onAccent, themeSRGBColor(0x2A1E3A, 1), themeSRGBColor(0x2A1E3A, 1)},
        {"cardBorder has its own light alpha", Theme::cardBorder, themeSRGBColor(0xFFFFFF, 0.10), themeSRGBColor(0xE8823C, 0.18)},
        {"textLift", Theme::textLift, themeSRGBColor(0x000000, 0.45), themeSRGBColor(0xFFFFFF, 0.70)},
        {"level", Theme::level, themeSRGBColor(0xA35BF0, 1), themeSRGBColor(0x8B3FD9, 1)},
        {"stretch", Theme::color(ReminderKind::stretch), themeSRGBColor(0xC25AB4, 1), themeSRGBColor(0xB0479E, 1)},
    };
    // The three windows are alive together, so a colour remembered from one appearance would show
    // up as wrong in another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(c.color.resolve(&inDark), c.dark) << "children follow their window";
        EXPECT_EQ(c.color.resolve(&inLight), c.light);
        EXPECT_EQ(c.color.resolve(&unknownWindow), c.light) << "an unknown appearance is light";
    }
}

TEST_F(ThemeTest, TheTopByteIsIgnoredAndOpaqueKeepsThePair) {
    // The order is dark colour, dark alpha, light colour, light alpha. The 0xAB on top is not read
    // as alpha: dark gives 0x2A1E3A at 0.5.
    const ThemeColor withTopByte{0xAB2A1E3A, 0.5, 0xCDFFFFFF, 0.25};
    EXPECT_EQ(withTopByte.resolve(ThemeAppearanceMode::dark), themeSRGBColor(0x2A1E3A, 0.5));
    EXPECT_EQ(withTopByte.resolve(ThemeAppearanceMode::light), themeSRGBColor(0xFFFFFF, 0.25));
    // textSecondary comes back unchanged, while the light card goes from an alpha of 0.72 to 1 and
    // stays white.
    EXPECT_EQ(Theme::textSecondary.opaque(), Theme::textSecondary);
    EXPECT_EQ(Theme::card.opaque().resolve(ThemeAppearanceMode::light), themeSRGBColor(0xFFFFFF, 1));
}

TEST_F(ThemeTest, EnergyCauseColours) {
    // The battery level does not matter to the colour: 5 and 60 give the same pair.
    EXPECT_EQ(Theme::color(EnergyCause::lowBattery(5)), Theme::color(EnergyCause::lowBattery(60)));
    EXPECT_EQ(Theme::color(EnergyCause::lowBattery(5)).resolve(ThemeAppearanceMode::light), themeSRGBColor(0xC62828, 1));
    EXPECT_EQ(Theme::color(EnergyCause::screenLocked()), Theme::textSecondary);
    EXPECT_EQ(Theme::color(EnergyCause::displaysAsleep()), Theme::textSecondary);
    EXPECT_EQ(Theme::color(EnergyCause::hot()).resolve(ThemeAppearanceMode::dark), themeSRGBColor(0x7CC8F5, 1));
    EXPECT_EQ(Theme::color(EnergyCause::busy()), Theme::success);
}

TEST_F(ThemeTest, EnvironmentLooksUpTheWidgetItsAncestorsThenTheApplication) {
    QWidget window;
    QWidget middle(&window);
    QWidget leaf(&middle);
    // Nothing is set on the tree yet, so these lookups run to their end and give the defaults.
    EXPECT_EQ(ThemeEnvironment::pageWidth(&leaf), 1000.0) << "the default page width";
    EXPECT_TRUE(ThemeEnvironment::isAdaptiveStackWide(&leaf));
    EXPECT_FALSE(ThemeEnvironment::spotlightOf(&leaf).has_value());

    ThemeEnvironment::setForApplication(ThemeEnvironment::reduceMotion, true);
    EXPECT_TRUE(ThemeEnvironment::reducesMotion(&leaf));
    // False is a value too and stops the lookup here. An invalid QVariant, as used below, removes
    // the entry and lets the lookup climb on.
    ThemeEnvironment::set(&middle, ThemeEnvironment::reduceMotion, false);
    EXPECT_FALSE(ThemeEnvironment::reducesMotion(&leaf)) << "the nearest ancestor wins";
    EXPECT_TRUE(ThemeEnvironment::reducesMotion(&window));
    ThemeEnvironment::set(&middle, ThemeEnvironment::reduceMotion, QVariant());
    EXPECT_TRUE(ThemeEnvironment::reducesMotion(&leaf)) << "clearing falls back to the application";
}

TEST_F(ThemeTest, SettingAValueTellsTheSubtreeOnly) {
    struct Counter : QWidget {
        using QWidget::QWidget;
        int told = 0;
        bool event(QEvent* e) override {
            if (e->type() == ThemeEnvironment::changedEventType()) ++told;
            return QWidget::event(e);
        }
    };
    Counter window;
    auto* inside = new Counter(&window);
    auto* deeper = new Counter(inside);
    auto* sibling = new Counter(&window);
    ThemeEnvironment::set(inside, ThemeEnvironment::cardOverArt, true);
    // Read without a turn of the event loop in between, so the notice has to arrive inside set(),
    // and once per widget however deep it sits.
    EXPECT_EQ(inside->told, 1);
    EXPECT_EQ(deeper->told, 1);
    EXPECT_EQ(sibling->told, 0);
    EXPECT_EQ(window.told, 0);
}

TEST_F(ThemeTest, AppearanceFollowsTheChoiceAndTheDesktop) {
    FakeSystemAppearance system;
    FakeMotionPreference motion;
    // Takes pointers to both fakes, so they are declared first and outlive it. The window is not
    // handed over: it sees each change by falling back to the application's values.
    ThemeAppearance appearance(&system, &motion);
    QWidget window;

    appearance.apply(AppAppearance::dark);
    EXPECT_TRUE(ThemeEnvironment::isDark(&window));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), Theme::backgroundBottom.resolve(ThemeAppearanceMode::dark));
    system.setDark(false);
    EXPECT_TRUE(ThemeEnvironment::isDark(&window)) << "an explicit choice ignores the desktop";

    // The desktop sends no change at this point. Applying system has to read its present state,
    // which is light since the call above.
    appearance.apply(AppAppearance::system);
    EXPECT_FALSE(ThemeEnvironment::isDark(&window));
    system.setDark(true);
    EXPECT_TRUE(ThemeEnvironment::isDark(&window)) << "system follows the desktop's change";
    EXPECT_EQ(QApplication::palette().color(QPalette::WindowText), Theme::textPrimary.resolve(ThemeAppearanceMode::dark));

    appearance.apply(AppAppearance::light);
    EXPECT_FALSE(ThemeEnvironment::isDark(&window));

    // The explicit light choice is still in force. It overrules the desktop's dark or light but
    // not its contrast or motion settings, which get through below.
    EXPECT_FALSE(ThemeEnvironment::reducesTransparency(&window));
    system.setContrast(true);
    EXPECT_TRUE(ThemeEnvironment::reducesTransparency(&window)) << "Reduce Transparency follows high contrast";
    motion.setReduce(true);
    EXPECT_TRUE(ThemeEnvironment::reducesMotion(&window));
}

}  // namespace
