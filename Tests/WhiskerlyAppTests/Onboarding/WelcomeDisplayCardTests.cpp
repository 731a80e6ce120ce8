/*
 * Runs the welcome window's display card against a fixture that reports no displays. The draft in
 * WelcomeModel is the shared state: the test edits it, the card shows it in a menu, and triggering
 * a menu action writes back to it. The static helpers flatten the menu's actions into text lists,
 * so one expectation compares the whole menu, and the write count shows that the store is left
 * alone.
 */
#include "Onboarding/WelcomeDisplayCard.h"

#include "Onboarding/WelcomeModel.h"
#include "Onboarding/WelcomeSupport.h"
#include "Theme/SettingRow.h"

#include <QMenu>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

struct WelcomeDisplayCardTest : ::testing::Test, WelcomeFixture {
    // Declared before model, which is built from *app: members are initialised in declaration
    // order and destroyed in reverse.
    std::unique_ptr<AppSettingsViewModel> app =
        std::make_unique<AppSettingsViewModel>(store, AppSettingsViewModel::Services{});
    WelcomeModel model{store, *app, {}};

    static QStringList titles(const ValueMenu* menu) {
        QStringList list;
        for (const QAction* action : menu->menu()->actions()) list << action->text();
        return list;
    }
    static QStringList checked(const ValueMenu* menu) {
        QStringList list;
        for (const QAction* action : menu->menu()->actions())
            if (action->isChecked()) list << action->text();
        return list;
    }
};

TEST_F(WelcomeDisplayCardTest, WithoutDisplaysOnlyTheMainDisplayIsOfferedAndPickingItClearsTheChoice) {
    model.edit([](WelcomeDraft& d) {
        d.preferredDisplayID = QStringLiteral("screen-3");
        d.preferredDisplayName = QStringLiteral("HDMI-1");
    });
    WelcomeDisplayCard card(model, *app);
    EXPECT_EQ(card.menu()->value(), QStringLiteral("Main display")) << "a display gone while open";
    EXPECT_EQ(titles(card.menu()), QStringList{QStringLiteral("Main display")});
    // Value and mark differ here: the menu shows Main display as a fallback, while the draft still
    // holds screen-3 until the action is triggered.
    EXPECT_TRUE(checked(card.menu()).isEmpty()) << "the gone display is no choice to mark";
    card.menu()->menu()->actions().front()->trigger();
    EXPECT_EQ(model.draft().preferredDisplayID, std::nullopt);
    EXPECT_EQ(model.draft().preferredDisplayName, std::nullopt);
    EXPECT_EQ(checked(card.menu()), QStringList{QStringLiteral("Main display")});
    EXPECT_EQ(store.writes, 0);
}

}  // namespace
