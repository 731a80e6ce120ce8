#include "Desktop/DisplayManager.h"

#include "AppTestSupport.h"
#include "Desktop/OverlayPlacement.h"
#include "Platform/FakeScreenGeometry.h"
#include "Platform/UserDefaults.h"
#include "Settings/UserDefaultsPreferencesRepository.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// The cat's panel: placing it on a floor moves its frame onto that screen.
class FakeOverlayPlacement final : public OverlayPlacement {
public:
    Rect frame{100, 0, 80, 80};
    std::optional<QString> lastPlaced;
    std::vector<QString> placedOn;
    std::vector<QString> revalidatedOn;

    Rect panelFrame() const override { return frame; }
    std::optional<QString> lastPlacedScreenID() const override { return lastPlaced; }
    void placeOnBottomFloor(const ScreenInfo& screen) override {
        placedOn.push_back(screen.id);
        lastPlaced = screen.id;
        frame = Rect(screen.frame.minX() + 40, screen.frame.minY(), 80, 80);
    }
    void revalidatePlacement(const ScreenInfo& screen) override {
        revalidatedOn.push_back(screen.id);
        lastPlaced = screen.id;
    }
};

const ScreenReading mainScreen{QStringLiteral("DP-1"), QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080), 1};
const ScreenReading sideScreen{QStringLiteral("HDMI-1"), QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024), 1};
const QString mainID = QStringLiteral("screen-DP-1");
const QString sideID = QStringLiteral("screen-HDMI-1");

struct DisplayFixture : ::testing::Test {
    InMemoryUserDefaults defaults;
    UserDefaultsPreferencesRepository store{defaults};
    FakeScreenGeometry screens;
    FakeOverlayPlacement cat;
    DisplayManager manager{store, cat, screens};

    DisplayFixture() { screens.current = {mainScreen, sideScreen}; }
    void prefer(std::optional<QString> id) {
        store.update([&](AppPreferences& p) { p.preferredDisplayID = id; });
    }
    void putCatOn(const QString& id) {
        const auto screen = screens.screen(id);
        ASSERT_TRUE(screen);
        cat.frame = Rect(screen->frame.minX() + 300, screen->frame.minY(), 80, 80);
        cat.lastPlaced = id;
    }
};

TEST_F(DisplayFixture, ChoosesThePreferredDisplayWhileItIsConnected) {
    EXPECT_EQ(manager.chosenScreen()->id, mainID) << "no preference: the primary";
    prefer(sideID);
    EXPECT_EQ(manager.chosenScreen()->id, sideID);
    prefer(QStringLiteral("screen-VGA-9"));
    EXPECT_EQ(manager.chosenScreen()->id, mainID) << "a display that is not connected";
    screens.setReadings({});
    EXPECT_EQ(manager.chosenScreen(), std::nullopt);
    EXPECT_EQ(manager.availableDisplays(), std::vector<DisplayInfo>{});
    screens.setReadings({mainScreen, sideScreen});
    EXPECT_EQ(manager.availableDisplays(), (std::vector<DisplayInfo>{{mainID, QStringLiteral("DP-1"), true},
                                                                     {sideID, QStringLiteral("HDMI-1"), false}}));
}

TEST_F(DisplayFixture, ThePreferredDisplayUnpluggedAndBack) {
    prefer(sideID);
    putCatOn(sideID);
    manager.apply();  // a first change that removes nothing leaves the cat alone
    EXPECT_TRUE(cat.placedOn.empty());

    screens.setReadings({mainScreen});
    manager.apply();
    EXPECT_EQ(cat.placedOn, std::vector<QString>{mainID}) << "its screen went: onto the main display's floor";
    EXPECT_EQ(store.preferences().preferredDisplayID, sideID) << "the preference stays";

    screens.setReadings({mainScreen, sideScreen});
    manager.apply();
    EXPECT_EQ(cat.placedOn, (std::vector<QString>{mainID, sideID})) << "back on the preferred display";
    EXPECT_EQ(manager.knownDisplays(), (std::set<QString>{mainID, sideID}));
}

TEST_F(DisplayFixture, ARearrangementKeepsTheCatWhereTheUserPutIt) {
    putCatOn(sideID);  // dragged there; the main display is the chosen one
    manager.apply();
    // The side screen moves to the left of the main one: same displays, new places.
    const QRect left(-1280, 0, 1280, 1024);
    screens.setReadings({mainScreen, {QStringLiteral("HDMI-1"), left, left, 1}});
    cat.frame = Rect(-1000, 56, 80, 80);
    manager.apply();
    EXPECT_TRUE(cat.placedOn.empty());
    EXPECT_EQ(cat.revalidatedOn, (std::vector<QString>{sideID, sideID}));
}

TEST_F(DisplayFixture, TheFirstChangeComparesTheDisplaysWithThemselves) {
    ASSERT_TRUE(manager.knownDisplays().empty());
    putCatOn(sideID);
    // The side screen was plugged in before the manager saw any set: not a change, so the cat
    // that stands on it is only revalidated.
    manager.apply();
    EXPECT_TRUE(cat.placedOn.empty());
    EXPECT_EQ(cat.revalidatedOn, std::vector<QString>{sideID});
    EXPECT_EQ(manager.knownDisplays(), (std::set<QString>{mainID, sideID}));
}

TEST_F(DisplayFixture, ACatOffEveryScreenGoesByWhereItWasPlaced) {
    cat.frame = Rect(5000, 5000, 80, 80);
    cat.lastPlaced = sideID;
    manager.apply();
    EXPECT_EQ(cat.revalidatedOn, std::vector<QString>{sideID}) << "the last placed screen is still there";
    cat.lastPlaced.reset();
    cat.frame = Rect(5000, 5000, 80, 80);
    manager.apply();
    EXPECT_EQ(cat.placedOn, std::vector<QString>{mainID}) << "no screen known at all";
}

TEST_F(DisplayFixture, NoScreensLeaveTheCatAlone) {
    putCatOn(mainID);
    screens.setReadings({});
    manager.apply();
    EXPECT_TRUE(cat.placedOn.empty());
    EXPECT_TRUE(cat.revalidatedOn.empty());
    EXPECT_TRUE(manager.knownDisplays().empty()) << "nothing is remembered";
}

TEST_F(DisplayFixture, MoveToChosenPlacesOnlyWhenTheCatIsElsewhere) {
    putCatOn(mainID);
    manager.moveToChosen();
    EXPECT_EQ(cat.revalidatedOn, std::vector<QString>{mainID});
    prefer(sideID);
    manager.moveToChosen();
    EXPECT_EQ(cat.placedOn, std::vector<QString>{sideID});
    EXPECT_EQ(manager.knownDisplays(), (std::set<QString>{mainID, sideID}));
}

TEST_F(DisplayFixture, StartFollowsTheScreensUntilStop) {
    prefer(sideID);
    putCatOn(sideID);
    manager.start();
    screens.setReadings({mainScreen});
    ASSERT_TRUE(waitUntil([&] { return !cat.placedOn.empty(); }));
    EXPECT_EQ(cat.placedOn, std::vector<QString>{mainID});
    manager.stop();
    screens.setReadings({mainScreen, sideScreen});
    spin(30);
    EXPECT_EQ(cat.placedOn.size(), 1u) << "stopped, it hears nothing";
}

}  // namespace
