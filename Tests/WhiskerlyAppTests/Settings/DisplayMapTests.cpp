/*
 * Tests the display map and the display picker, two views of one stored choice of screen. Screen
 * readings and the stored id go into a test world; the map turns them into device buttons and the
 * picker into menu items, and a click or a triggered item writes the choice back through the
 * model. Choosing the main screen is stored as no choice at all, a rule both views share. Screen
 * changes reach the map on a later turn of the event loop, so those tests wait for the rebuild
 * before they look.
 */
#include "Settings/DisplayMap.h"

#include "AppTestSupport.h"
#include "Settings/DesktopPageSupport.h"
#include "Settings/DisplayPicker.h"
#include "Theme/ArtLibrary.h"
#include "Theme/SettingRow.h"
#include "Theme/ThemeEnvironment.h"

#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

struct MapFixture : ::testing::Test {
    DesktopPageWorld world;
    std::unique_ptr<DisplayMap> map;

    // Builds a new map from the world as it stands, so stored choice and screens are set first.
    // The two sizes passed, 170 and 34, add up to the height of 204 that is checked below.
    void makeMap(int width = 600) {
        map = std::make_unique<DisplayMap>(*world.model, 170, 34, &world.screens);
        map->resize(width, map->height());
        map->show();  // a hidden widget hears of its new size only when shown
    }
    // devices() also lists hidden faces, so what the user sees has to be filtered out of it.
    std::vector<DeviceView*> shown() const {
        std::vector<DeviceView*> visible;
        for (DeviceView* d : map->devices())
            if (!d->isHidden()) visible.push_back(d);
        return visible;
    }
    // Gives null for an id without a device. The tests use the result directly and therefore ask
    // for screens the map was built with.
    DeviceView* device(const QString& id) const {
        for (DeviceView* d : map->devices())
            if (d->screen().id == id) return d;
        return nullptr;
    }
    // Reads the marks on the devices themselves, as a check on chosenID(), which is the map's own
    // answer.
    std::optional<QString> chosenShown() const {
        std::optional<QString> chosen;
        for (DeviceView* d : map->devices())
            if (d->isChosen()) chosen = d->screen().id;
        return chosen;
    }
};

TEST_F(MapFixture, TheMarkedScreenFollowsTheStoredChoiceAndTheConnectedScreens) {
    struct Case {
        const char* rule;
        std::optional<QString> stored;
        std::vector<ScreenReading> screens;
        std::optional<QString> marked;
    };
    // A stored id counts only while its screen is connected. With the monitor stored and just the
    // laptop present the mark goes to the laptop, and with no screens there is no mark.
    const Case cases[] = {
        {"nothing stored marks the main screen", std::nullopt, {laptopReading(), monitorReading()}, laptopID},
        {"a connected choice is marked", monitorID, {laptopReading(), monitorReading()}, monitorID},
        {"an unplugged choice marks the main screen", monitorID, {laptopReading()}, laptopID},
        {"garbage marks the main screen", QStringLiteral("\x01zz"), {laptopReading(), monitorReading()}, laptopID},
        {"no screens mark nothing", monitorID, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        world.remember(c.stored, std::nullopt);
        world.screens.setReadings(c.screens);
        makeMap();
        EXPECT_EQ(map->chosenID(), c.marked);
        EXPECT_EQ(chosenShown(), c.marked);
        EXPECT_EQ(map->devices().size(), c.screens.size());
        // 170 + 34 = 204, the same with two screens, one or none.
        EXPECT_EQ(map->height(), 204);
    }
}

TEST_F(MapFixture, DevicesAreNamedButtonsWithTheirTooltipAndShape) {
    world.remember(monitorID, std::nullopt);
    makeMap();
    ASSERT_EQ(shown().size(), 2u);
    DeviceView* laptop = device(laptopID);
    DeviceView* monitor = device(monitorID);
    EXPECT_EQ(laptop->accessibleName(), QStringLiteral("Built-in Display"));
    EXPECT_TRUE(laptop->screen().isBuiltIn);
    EXPECT_EQ(laptop->toolTip(), QStringLiteral("Show your cat on Built-in Display"));
    EXPECT_EQ(monitor->accessibleName(), QStringLiteral("DELL U2720Q"));
    EXPECT_EQ(monitor->toolTip(), QStringLiteral("Your cat is on DELL U2720Q"));
    EXPECT_TRUE(monitor->isChecked());
    // Masked because a focus policy is a set of flags; a wider policy such as StrongFocus also
    // contains TabFocus.
    EXPECT_EQ(laptop->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    EXPECT_NEAR(laptop->faceSize().width(), 160, 0.01);
    EXPECT_NEAR(monitor->faceSize().height(), 164, 0.01);
    // The widget begins 0.07 of the face width to the left of the face: 68.89 - 11.2 = 57.69,
    // rounded to 58. The top is 63.75, rounded to 64.
    EXPECT_EQ(laptop->pos(), QPoint(int(std::lround(68.89 - 0.07 * 160)), int(std::lround(63.75))));
}

TEST_F(MapFixture, ClickingStoresTheScreenAndTheMainScreenClearsTheChoice) {
    // This id belongs to no connected screen, so the first click has to replace both the old id
    // and the old name.
    world.remember(QStringLiteral("screen-old"), QStringLiteral("Old"));
    makeMap();
    world.store.resetCounts();
    QTest::mouseClick(device(monitorID), Qt::LeftButton);
    EXPECT_EQ(world.store.writes, 1);
    EXPECT_EQ(world.store.preferences().preferredDisplayID, monitorID);
    EXPECT_EQ(world.store.preferences().preferredDisplayName, QStringLiteral("DELL U2720Q"));
    EXPECT_EQ(chosenShown(), monitorID);
    // The laptop is the main screen, so its own id is not stored. Both fields are emptied, and the
    // mark then follows whichever screen is the main one.
    QTest::mouseClick(device(laptopID), Qt::LeftButton);
    EXPECT_EQ(world.store.preferences().preferredDisplayID, std::nullopt);
    EXPECT_EQ(world.store.preferences().preferredDisplayName, std::nullopt);
    EXPECT_EQ(chosenShown(), laptopID);
}

TEST_F(MapFixture, AClickOnAScreenThatHasGoneStoresNothing) {
    makeMap();
    // Fetched before the change and clicked before the event loop turns, so this is still the
    // button of the monitor that has gone.
    DeviceView* monitor = device(monitorID);
    world.screens.current = {laptopReading()};
    world.screens.reportChange();  // the rebuild waits for the next turn
    world.store.resetCounts();
    QTest::mouseClick(monitor, Qt::LeftButton);
    EXPECT_EQ(world.store.writes, 0);
}

TEST_F(MapFixture, AScreenChangeRebuildsOnceAndUnpluggingLeavesTheMainMarked) {
    world.remember(monitorID, std::nullopt);
    makeMap();
    // Making the map may already count as a rebuild, so the test compares with this number and not
    // with zero.
    const int before = map->rebuildCount();
    world.screens.current = {laptopReading()};
    world.screens.reportChange();
    // A second report in the same turn must not lead to a second rebuild.
    world.screens.reportChange();
    ASSERT_TRUE(waitUntil([&] { return map->rebuildCount() > before; }));
    // The wait above ends at the first rebuild. These extra 30 ms give an unwanted second one time
    // to show up in the count.
    spin(30);
    EXPECT_EQ(map->rebuildCount(), before + 1);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(chosenShown(), laptopID);
    // Unplugging did not clear the stored id, so the monitor is marked again as soon as it
    // returns.
    world.screens.setReadings({laptopReading(), monitorReading()});
    ASSERT_TRUE(waitUntil([&] { return shown().size() == 2; }));
    EXPECT_EQ(chosenShown(), monitorID);
}

TEST_F(MapFixture, NarrowMapsDrawNoFaceWithoutArea) {
    // At these widths the faces have no area left and must be hidden instead of drawn with an
    // empty or negative size.
    for (const int width : {30, 45}) {
        SCOPED_TRACE(width);
        makeMap(width);
        EXPECT_TRUE(shown().empty());
        // Resizing the same map is enough to bring both faces back.
        map->resize(600, map->height());
        EXPECT_EQ(shown().size(), 2u);
    }
}

TEST_F(MapFixture, TheDesktopPictureFollowsTheAppearanceAndADamagedOneGivesTheGradient) {
    QTemporaryDir art;
    // The folders are shared by the whole process, so the old ones are kept here and put back at
    // the end for the tests that follow.
    const QStringList saved = ArtLibrary::searchFolders();
    QImage day(64, 40, QImage::Format_RGB32);
    day.fill(Qt::green);
    ASSERT_TRUE(day.save(art.filePath(QStringLiteral("desktop-stage-day.jpg")), "JPG"));
    QFile broken(art.filePath(QStringLiteral("desktop-stage-night.jpg")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The file exists and begins like a JPEG but cannot be decoded, which tests a damaged picture
    // and not a missing one.
    broken.write("\xFF\xD8\xFF not a picture");
    broken.close();
    // Has to happen before the map is made, because its pictures are checked straight after
    // construction.
    ArtLibrary::setSearchFolders({art.path()});

    QWidget window;
    // Set on the parent window; the map inside takes its appearance from there.
    ThemeEnvironment::set(&window, ThemeEnvironment::appearance, ThemeEnvironment::light);
    auto* inWindow = new DisplayMap(*world.model, 170, 34, &world.screens, &window);
    inWindow->resize(600, inWindow->height());
    EXPECT_FALSE(inWindow->stages().day.isNull());
    EXPECT_TRUE(inWindow->stages().night.isNull());
    ASSERT_FALSE(inWindow->devices().empty());
    EXPECT_TRUE(inWindow->devices().front()->showsWallpaper());
    ThemeEnvironment::set(&window, ThemeEnvironment::appearance, ThemeEnvironment::dark);
    // The devices are asked for again after the change, so no pointer from before it is used.
    ASSERT_FALSE(inWindow->devices().empty());
    EXPECT_FALSE(inWindow->devices().front()->showsWallpaper());
    ArtLibrary::setSearchFolders(saved);
}

struct PickerFixture : MapFixture {
    std::unique_ptr<DisplayPicker> picker;
    // The first menu() is the picker's control and the second its QMenu. The texts come in menu
    // order, so the comparisons below also check the order.
    QStringList items() const {
        QStringList texts;
        for (QAction* a : picker->menu()->menu()->actions()) texts << a->text();
        return texts;
    }
    QString selectedItem() const {
        for (QAction* a : picker->menu()->menu()->actions())
            if (a->isChecked()) return a->text();
        return {};
    }
};

TEST_F(PickerFixture, TheLabelAndSelectionOfEveryChoice) {
    struct Case {
        const char* rule;
        std::optional<QString> id;
        std::optional<QString> name;
        std::vector<ScreenReading> screens;
        QString label;
        QStringList items;
    };
    // The main screen appears as "Main display" and not under its own name, even if its own id is
    // stored. A stored screen that is missing keeps an item marked as not connected, with
    // "Previous display" where no name was stored.
    const Case cases[] = {
        {"stored and connected", monitorID, QStringLiteral("DELL U2720Q"), {laptopReading(), monitorReading()},
         QStringLiteral("DELL U2720Q"), {QStringLiteral("Main display"), QStringLiteral("DELL U2720Q")}},
        {"unplugged", monitorID, QStringLiteral("DELL U2720Q"), {laptopReading()},
         QStringLiteral("DELL U2720Q (not connected)"),
         {QStringLiteral("Main display"), QStringLiteral("DELL U2720Q (not connected)")}},
        {"unplugged without a name", monitorID, std::nullopt, {laptopReading()},
         QStringLiteral("Previous display (not connected)"),
         {QStringLiteral("Main display"), QStringLiteral("Previous display (not connected)")}},
        {"the main screen's own id", laptopID, QStringLiteral("Built-in Display"), {laptopReading(), monitorReading()},
         QStringLiteral("Main display"), {QStringLiteral("Main display"), QStringLiteral("DELL U2720Q")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        world.screens.setReadings(c.screens);
        world.remember(c.id, c.name);
        // Follows the new readings and the stored choice, so that the model has taken in both
        // before the picker is built from it.
        world.model->refresh();
        picker = std::make_unique<DisplayPicker>(*world.model);
        // The static label, the closed control and the checked item must agree, since they
        // describe the same choice.
        EXPECT_EQ(DisplayPicker::currentLabel(*world.model), c.label);
        EXPECT_EQ(picker->menu()->value(), c.label);
        EXPECT_EQ(items(), c.items);
        EXPECT_EQ(selectedItem(), c.label);
    }
}

TEST_F(PickerFixture, ALongStoredNameIsElidedAndMainDisplayClearsBoth) {
    world.screens.setReadings({laptopReading()});
    // Far wider than the control, so the name must be cut. The ellipsis goes into the name and the
    // "(not connected)" ending stays whole.
    world.remember(monitorID, QString(300, QLatin1Char('W')));
    world.model->refresh();
    picker = std::make_unique<DisplayPicker>(*world.model);
    EXPECT_TRUE(picker->menu()->value().contains(QChar(0x2026))) << picker->menu()->value().toStdString();
    EXPECT_TRUE(picker->menu()->value().endsWith(QStringLiteral("(not connected)")));
    EXPECT_LE(picker->menu()->sizeHint().width(), DisplayPicker::labelWidth + 40);
    world.store.resetCounts();
    // The first item is "Main display". Triggering it clears id and name together in a single
    // write.
    picker->menu()->menu()->actions().front()->trigger();
    EXPECT_EQ(world.store.writes, 1);
    EXPECT_EQ(world.store.preferences().preferredDisplayID, std::nullopt);
    EXPECT_EQ(world.store.preferences().preferredDisplayName, std::nullopt);
    // The model must drop its label for the missing screen too, not just the stored fields.
    EXPECT_EQ(world.model->disconnectedPreferredLabel(), std::nullopt);
}

}  // namespace
