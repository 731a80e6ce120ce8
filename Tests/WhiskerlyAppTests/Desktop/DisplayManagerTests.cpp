/*
 * Checks when the display manager places the cat on a floor and when it only revalidates its
 * position. The chosen display is the preferred one while it is connected, else the primary; apply
 * also compares the connected displays with the set known from the call before, so a test's first
 * apply sets the baseline for the next. A fake panel logs placements and revalidations separately,
 * and the preference goes through the real repository over in-memory defaults.
 */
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
    // Moves the frame too, because later calls judge the cat's screen by it: the main screen gives
    // x = 0 + 40 = 40, the side screen x = 1920 + 40 = 1960.
    void placeOnBottomFloor(const ScreenInfo& screen) override {
        placedOn.push_back(screen.id);
        lastPlaced = screen.id;
        frame = Rect(screen.frame.minX() + 40, screen.frame.minY(), 80, 80);
    }
    // Leaves the frame as it is, so a revalidated cat keeps the position the test gave it.
    void revalidatePlacement(const ScreenInfo& screen) override {
        revalidatedOn.push_back(screen.id);
        lastPlaced = screen.id;
    }
};

const ScreenReading displayMainScreen{QStringLiteral("DP-1"), QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080), 1};
const ScreenReading displaySideScreen{QStringLiteral("HDMI-1"), QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024),
                                      1};
const QString displayMainID = QStringLiteral("screen-DP-1");
const QString displaySideID = QStringLiteral("screen-HDMI-1");

// The manager is built from the store, the cat and the screens, so it is declared after them and
// destroyed before them.
struct DisplayFixture : ::testing::Test {
    InMemoryUserDefaults defaults;
    UserDefaultsPreferencesRepository store{defaults};
    FakeScreenGeometry screens;
    FakeOverlayPlacement cat;
    DisplayManager manager{store, cat, screens};

    DisplayFixture() { screens.current = {displayMainScreen, displaySideScreen}; }
    void prefer(std::optional<QString> id) {
        store.update([&](AppPreferences& p) { p.preferredDisplayID = id; });
    }
    // Stands the cat 300 points in from the left on the display's floor, as if it had been placed
    // there before. The assertion leaves only this helper: with an unknown id the failure is
    // recorded, but the calling test runs on.
    void putCatOn(const QString& id) {
        const auto screen = screens.screen(id);
        ASSERT_TRUE(screen);
        cat.frame = Rect(screen->frame.minX() + 300, screen->frame.minY(), 80, 80);
        cat.lastPlaced = id;
    }
};

TEST_F(DisplayFixture, ChoosesThePreferredDisplayWhileItIsConnected) {
    EXPECT_EQ(manager.chosenScreen()->id, displayMainID) << "no preference: the primary";
    prefer(displaySideID);
    EXPECT_EQ(manager.chosenScreen()->id, displaySideID);
    prefer(QStringLiteral("screen-VGA-9"));
    EXPECT_EQ(manager.chosenScreen()->id, displayMainID) << "a display that is not connected";
    // With no screen left there is no primary to fall back on, so the choice is empty.
    screens.setReadings({});
    EXPECT_EQ(manager.chosenScreen(), std::nullopt);
    EXPECT_EQ(manager.availableDisplays(), std::vector<DisplayInfo>{});
    screens.setReadings({displayMainScreen, displaySideScreen});
    const std::vector<DisplayInfo> both{{displayMainID, QStringLiteral("DP-1"), true},
                                        {displaySideID, QStringLiteral("HDMI-1"), false}};
    EXPECT_EQ(manager.availableDisplays(), both);
}

TEST_F(DisplayFixture, ThePreferredDisplayUnpluggedAndBack) {
    prefer(displaySideID);
    putCatOn(displaySideID);
    manager.apply();  // a first change that removes nothing leaves the cat alone
    EXPECT_TRUE(cat.placedOn.empty());

    // The known set held both displays and now lacks the one under the cat, so the cat must move
    // to the display that is left.
    screens.setReadings({displayMainScreen});
    manager.apply();
    EXPECT_EQ(cat.placedOn, std::vector<QString>{displayMainID}) << "its screen went: onto the main display's floor";
    EXPECT_EQ(store.preferences().preferredDisplayID, displaySideID) << "the preference stays";

    // The preferred display joins a known set that held only the main one, which calls the cat
    // back. This works only because the preference survived the unplugging.
    screens.setReadings({displayMainScreen, displaySideScreen});
    manager.apply();
    EXPECT_EQ(cat.placedOn, (std::vector<QString>{displayMainID, displaySideID})) << "back on the preferred display";
    EXPECT_EQ(manager.knownDisplays(), (std::set<QString>{displayMainID, displaySideID}));
}

TEST_F(DisplayFixture, ARearrangementKeepsTheCatWhereTheUserPutIt) {
    putCatOn(displaySideID);  // dragged there; the main display is the chosen one
    // Records both displays, so that the next apply can find the same ids at new places.
    manager.apply();
    // The side screen moves to the left of the main one: same displays, new places.
    const QRect left(-1280, 0, 1280, 1024);
    screens.setReadings({displayMainScreen, {QStringLiteral("HDMI-1"), left, left, 1}});
    // The tops of both screens are level, so the side screen's floor lies at 1080 - 1024 = 56 in
    // points counted from the bottom.
    cat.frame = Rect(-1000, 56, 80, 80);
    manager.apply();
    EXPECT_TRUE(cat.placedOn.empty());
    // One revalidation for each apply: ids decide whether the displays changed, not their
    // positions, and a cat away from the chosen display is not fetched back.
    EXPECT_EQ(cat.revalidatedOn, (std::vector<QString>{displaySideID, displaySideID}));
}

TEST_F(DisplayFixture, TheFirstChangeComparesTheDisplaysWithThemselves) {
    ASSERT_TRUE(manager.knownDisplays().empty());
    putCatOn(displaySideID);
    // The side screen was plugged in before the manager saw any set: not a change, so the cat
    // that stands on it is only revalidated.
    manager.apply();
    EXPECT_TRUE(cat.placedOn.empty());
    EXPECT_EQ(cat.revalidatedOn, std::vector<QString>{displaySideID});
    EXPECT_EQ(manager.knownDisplays(), (std::set<QString>{displayMainID, displaySideID}));
}

TEST_F(DisplayFixture, ACatOffEveryScreenGoesByWhereItWasPlaced) {
    // No screen holds this frame, so the id of the last placement decides.
    cat.frame = Rect(5000, 5000, 80, 80);
    cat.lastPlaced = displaySideID;
    manager.apply();
    EXPECT_EQ(cat.revalidatedOn, std::vector<QString>{displaySideID}) << "the last placed screen is still there";
    // Now neither the frame nor an earlier placement names a screen, and the chosen display, here
    // the primary, takes the cat.
    cat.lastPlaced.reset();
    cat.frame = Rect(5000, 5000, 80, 80);
    manager.apply();
    EXPECT_EQ(cat.placedOn, std::vector<QString>{displayMainID}) << "no screen known at all";
}

TEST_F(DisplayFixture, NoScreensLeaveTheCatAlone) {
    putCatOn(displayMainID);
    screens.setReadings({});
    manager.apply();
    EXPECT_TRUE(cat.placedOn.empty());
    EXPECT_TRUE(cat.revalidatedOn.empty());
    EXPECT_TRUE(manager.knownDisplays().empty()) << "nothing is remembered";
}

TEST_F(DisplayFixture, MoveToChosenPlacesOnlyWhenTheCatIsElsewhere) {
    putCatOn(displayMainID);
    // The cat already stands on the chosen display, so it is revalidated and not sent back to the
    // floor's starting place.
    manager.moveToChosen();
    EXPECT_EQ(cat.revalidatedOn, std::vector<QString>{displayMainID});
    // Changing the preference moves nothing by itself; the cat goes over with the next
    // moveToChosen.
    prefer(displaySideID);
    manager.moveToChosen();
    EXPECT_EQ(cat.placedOn, std::vector<QString>{displaySideID});
    // No apply ran in this test, so moveToChosen must have recorded the displays itself.
    EXPECT_EQ(manager.knownDisplays(), (std::set<QString>{displayMainID, displaySideID}));
}

TEST_F(DisplayFixture, StartFollowsTheScreensUntilStop) {
    prefer(displaySideID);
    putCatOn(displaySideID);
    manager.start();
    screens.setReadings({displayMainScreen});
    // The test calls no apply: the manager has to react to the screens by itself, and the wait
    // allows for a reaction that comes after setReadings has returned.
    ASSERT_TRUE(waitUntil([&] { return !cat.placedOn.empty(); }));
    EXPECT_EQ(cat.placedOn, std::vector<QString>{displayMainID});
    manager.stop();
    screens.setReadings({displayMainScreen, displaySideScreen});
    // Lets time pass before the check, so that a reaction still on its way would be counted.
    spin(30);
    EXPECT_EQ(cat.placedOn.size(), 1u) << "stopped, it hears nothing";
}

}  // namespace
