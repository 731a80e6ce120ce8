#include "App/AppDelegate.h"

#include "App/AppDelegateSuite.h"
#include "App/FakeDesktopLayers.h"
#include "AppTestSupport.h"
#include "CatPacks/CatPackCatalog.h"
#include "CatPacks/CatRenderer.h"
#include "CatPacks/LogCapture.h"
#include "Desktop/DisplayManager.h"
#include "Desktop/FullscreenMonitor.h"
#include "Desktop/OverlayPanelController.h"
#include "Desktop/OverlayWindow.h"
#include "Desktop/PowerMonitor.h"
#include "Platform/Sprite/SpriteView.h"
#include "Platform/UserDefaults.h"
#include "Reminders/ReminderCoordinator.h"
#include "Settings/SettingsStore.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// The composition root with a desktop cat on fake window-system layers: two screens side by
// side, the primary without a bottom panel.
class AppDelegateCatTest : public AppDelegateSuite<AppDelegateCatTest> {
protected:
    AppDelegate::Environment catEnvironment() {
        auto env = environment();
        env.desktopLayers = desktop.factory();
        env.powerSource = [this]() -> std::unique_ptr<PowerSource> {
            auto source = std::make_unique<SetPowerSource>();
            source->now = startPower;
            power = source.get();
            return source;
        };
        return env;
    }
    // Settings stored before the launch reads them.
    void store(const std::function<void(AppPreferences&)>& change) {
        AppDelegate first(environment());
        first.applicationDidFinishLaunching();
        first.settingsStore()->update(change);
        first.applicationWillTerminate();
    }
    static QString shownLook(AppDelegate& delegate) {
        return delegate.overlayController()->renderer().activeManifest().id;
    }
    static bool scanned(AppDelegate& delegate) { return delegate.catCatalog()->hasScanned(); }

    FakeDesktop desktop;
    SetPowerSource* power = nullptr;
    PowerReading startPower;
};

TEST_F(AppDelegateCatTest, WithoutTheWindowSystemsLayersThereIsNoCatAndTheRestRuns) {
    AppDelegate delegate(environment());
    delegate.applicationDidFinishLaunching();
    EXPECT_EQ(delegate.overlayController(), nullptr);
    EXPECT_EQ(delegate.displayManager(), nullptr);
    EXPECT_EQ(delegate.fullscreenMonitor(), nullptr);
    ASSERT_NE(delegate.reminderCoordinator(), nullptr);
    EXPECT_TRUE(delegate.reminderCoordinator()->isStarted());
    delegate.settingsStore()->update([](AppPreferences& p) { p.selectedCatID = QStringLiteral("calico"); });
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateCatTest, TheCatsWindowStandsOnTheChosenDisplaysFloorAndWearsTheResolvedLook) {
    AppDelegate delegate(catEnvironment());
    delegate.applicationDidFinishLaunching();
    ASSERT_NE(delegate.overlayController(), nullptr);
    OverlayPanelController& panel = *delegate.overlayController();
    const double box = panel.boxSize();
    EXPECT_DOUBLE_EQ(box, AppPreferences{}.size);
    // On the primary's floor, its bottom edge, towards the left.
    EXPECT_DOUBLE_EQ(panel.frame().minY(), 0);
    EXPECT_GE(panel.frame().minX(), 0);
    EXPECT_LT(panel.frame().maxX(), 960);
    EXPECT_EQ(panel.lastPlacedScreenID, QStringLiteral("screen-DP-1"));
    EXPECT_FALSE(panel.panel().isVisible()) << "the cat's controller shows it, not the root";

    // The stored id names no look: the first look of the preferred order is shown once the
    // catalog has been read.
    ASSERT_TRUE(waitUntil([&] { return shownLook(delegate) == QStringLiteral("orange-tabby"); }));
    EXPECT_TRUE(scanned(delegate));

    // Choosing another look shows it.
    delegate.settingsStore()->update([](AppPreferences& p) { p.selectedCatID = QStringLiteral("calico"); });
    EXPECT_EQ(shownLook(delegate), QStringLiteral("calico"));
    delegate.applicationWillTerminate();
    EXPECT_FALSE(panel.panel().isVisible());
}

TEST_F(AppDelegateCatTest, TheObserverActsOnChangedSettingsOnlyAndAlwaysPushesTheCatsOwn) {
    AppDelegate delegate(catEnvironment());
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(waitUntil([&] { return shownLook(delegate) == QStringLiteral("orange-tabby"); }));
    OverlayPanelController& panel = *delegate.overlayController();
    SettingsStore& settings = *delegate.settingsStore();

    // A volume change moves nothing and re-applies no look, but the cat's own settings follow.
    {
        LogCapture log;
        const Rect before = panel.frame();
        settings.update([](AppPreferences& p) {
            p.soundVolume = 0.2;
            p.catShadow = false;
            p.appearStyle = AppearStyle::pop;
        });
        EXPECT_EQ(panel.frame(), before);
        EXPECT_FALSE(log.contains(QStringLiteral("Showing look")));
        EXPECT_FALSE(panel.showsShadow());
        EXPECT_EQ(panel.appearStyle, AppearStyle::pop);
    }

    // The preferred display moves the cat, and back to none moves it to the primary again.
    settings.update([](AppPreferences& p) { p.preferredDisplayID = QStringLiteral("screen-DP-2"); });
    EXPECT_EQ(panel.lastPlacedScreenID, QStringLiteral("screen-DP-2"));
    EXPECT_DOUBLE_EQ(panel.frame().minX(), 1920 + 40);
    settings.update([](AppPreferences& p) { p.preferredDisplayID.reset(); });
    EXPECT_EQ(panel.lastPlacedScreenID, QStringLiteral("screen-DP-1"));
    EXPECT_LT(panel.frame().maxX(), 1920);

    // Dock perching and the workspace switch act on a change.
    settings.update([](AppPreferences& p) {
        p.dockPerchingEnabled = !p.dockPerchingEnabled;
        p.onlyActiveSpace = true;
    });
    EXPECT_EQ(panel.dockPerchingEnabled, settings.preferences().dockPerchingEnabled);
    EXPECT_TRUE(panel.onlyActiveSpace());

    // The same look chosen again is not applied again.
    {
        LogCapture log;
        settings.update([](AppPreferences& p) { p.selectedCatID = QStringLiteral("cat.dev-placeholder"); });
        EXPECT_FALSE(log.contains(QStringLiteral("Showing look")));
    }
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateCatTest, ALookThatFailsToDrawGivesWayToTheDefaultUntilTheCatalogPublishesAgain) {
    store([](AppPreferences& p) { p.selectedCatID = QStringLiteral("calico"); });
    AppDelegate delegate(catEnvironment());
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(waitUntil([&] { return shownLook(delegate) == QStringLiteral("calico"); }));

    delegate.catPackFailed(QStringLiteral("calico"));
    EXPECT_EQ(delegate.standInForLookID(), QStringLiteral("calico"));
    EXPECT_EQ(shownLook(delegate), QStringLiteral("orange-tabby"));
    EXPECT_EQ(delegate.recoveriesShown(), 0);

    // A rescan tries the chosen look again.
    delegate.catCatalog()->scan();
    ASSERT_TRUE(waitUntil([&] { return !delegate.standInForLookID(); }));
    EXPECT_EQ(shownLook(delegate), QStringLiteral("calico"));

    // The built-in look itself failing raises the recovery once per launch and changes no look.
    delegate.catPackFailed(QStringLiteral("orange-tabby"));
    delegate.catPackFailed(QStringLiteral("orange-tabby"));
    EXPECT_EQ(delegate.recoveriesShown(), 1);
    EXPECT_FALSE(delegate.standInForLookID());
    EXPECT_EQ(shownLook(delegate), QStringLiteral("calico"));
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateCatTest, ThePerformanceScenarioTakesFiveValuesInExactCase) {
    struct Case {
        const char* rule;
        std::optional<QString> stored;
        std::optional<QString> taken;
    };
    const Case cases[] = {
        {"absent: none", std::nullopt, std::nullopt},
        {"an accepted value", QStringLiteral("away"), QStringLiteral("away")},
        {"the last accepted value", QStringLiteral("calm"), QStringLiteral("calm")},
        {"another letter case is not accepted", QStringLiteral("Hidden"), std::nullopt},
        {"an unknown value", QStringLiteral("turbo"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        FileUserDefaults defaults = standard();
        if (c.stored)
            defaults.set(AppDelegate::perfScenarioKey, *c.stored);
        else
            defaults.remove(AppDelegate::perfScenarioKey);
        AppDelegate delegate(environment());
        delegate.applicationDidFinishLaunching();
        EXPECT_EQ(delegate.perfScenario(), c.taken);
        delegate.applicationWillTerminate();
    }
}

TEST_F(AppDelegateCatTest, EnergyFollowsThePowerAndTheSaverScenarioCapsTheFrameRate) {
    standard().set(AppDelegate::perfScenarioKey, QStringLiteral("saver"));
    {
        LogCapture log;
        AppDelegate delegate(catEnvironment());
        delegate.applicationDidFinishLaunching();
        EXPECT_EQ(delegate.energyDecision().mode, EnergyMode::saver);
        EXPECT_EQ(delegate.energyDecision().reason(), QStringLiteral("Low Power Mode"));
        EXPECT_TRUE(delegate.energySaver());
        EXPECT_EQ(delegate.overlayController()->energyMode, EnergyMode::saver);
        EXPECT_TRUE(log.contains(QStringLiteral("Energy: saver (Low Power Mode)")));
        delegate.applicationWillTerminate();
    }
    standard().remove(AppDelegate::perfScenarioKey);

    AppDelegate delegate(catEnvironment());
    delegate.applicationDidFinishLaunching();
    EXPECT_EQ(delegate.energyDecision().mode, EnergyMode::full);
    EXPECT_EQ(delegate.energyDiagnostics(), QStringLiteral("full · no battery · settings: battery on, away on, busy off"));

    // 21 % on battery is still full, 20 % saves; unplugged again it is full.
    power->set({true, 21, false, false});
    EXPECT_EQ(delegate.energyDecision().mode, EnergyMode::full);
    EXPECT_EQ(delegate.overlayController()->energyMode, EnergyMode::full);
    power->set({true, 20, false, false});
    EXPECT_EQ(delegate.energyDecision().mode, EnergyMode::saver);
    EXPECT_EQ(delegate.overlayController()->energyMode, EnergyMode::saver);
    EXPECT_EQ(delegate.energyDiagnostics(),
              QStringLiteral("saver (Low battery (20%)) · battery 20%, on battery · settings: battery on, away on, busy off"));
    // Saving on a low battery switched off in the settings: full again.
    delegate.settingsStore()->update([](AppPreferences& p) { p.saveEnergyOnLowBattery = false; });
    EXPECT_EQ(delegate.energyDecision().mode, EnergyMode::full);
    EXPECT_EQ(delegate.overlayController()->energyMode, EnergyMode::full);
    EXPECT_FALSE(delegate.energySaver());
    EXPECT_EQ(delegate.energyDiagnostics(),
              QStringLiteral("full · battery 20%, on battery · settings: battery off, away on, busy off"));
    delegate.applicationWillTerminate();
}

}  // namespace
