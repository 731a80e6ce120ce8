/*
 * Tests the Desktop settings page in a controlled world that supplies its screens, motion setting,
 * full-screen detection and preference store. The tests set up that world, build the page over its
 * model and read back the captions and rows. Clicks travel the other way, through the rows and the
 * model into the store, which counts its writes. The page holds references into the world, so a
 * test that swaps the world must do so while no page exists. Counts are reset just before a click,
 * so setup writes stay out of them.
 */
#include "Settings/DesktopSettingsView.h"

#include "MainWindow/MainWindowModels.h"
#include "MainWindow/MainWindowPages.h"
#include "Settings/DesktopPageSupport.h"
#include "Settings/DisplayMap.h"
#include "Settings/DisplayPicker.h"
#include "Theme/AdaptiveStack.h"
#include "Theme/IconSwitchRow.h"
#include "Theme/ThemeSwitch.h"
#include "Theme/ThemeEnvironment.h"
#include "Theme/ThemeText.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

struct PageFixture : ::testing::Test {
    // Declared before the page so that it is destroyed after it: the page refers to the model and
    // the screens in here.
    std::unique_ptr<DesktopPageWorld> world = std::make_unique<DesktopPageWorld>();
    std::unique_ptr<DesktopSettingsView> page;

    // Binds the page to whatever world is current, so a test that needs a special world replaces
    // it first.
    void makePage() {
        page = std::make_unique<DesktopSettingsView>(*world->model, &world->screens);
        page->resize(900, 700);
    }
    // What the Display section shows under the map.
    QString underMap() const {
        // The picker takes precedence over the caption. isHidden() reads the widget's own flag, so
        // a hidden caption gives an empty string whatever the state of the window around it.
        if (page->picker()) return QStringLiteral("picker");
        return page->displayCaption()->isHidden() ? QString() : page->displayCaption()->text();
    }
};

TEST_F(PageFixture, UnderTheMapACaptionByTheNumberOfDisplaysOrThePicker) {
    struct Case {
        const char* rule;
        std::vector<ScreenReading> screens;
        std::optional<QString> stored;
        QString shown;
    };
    // The stored id decides before the number of screens does: with the monitor stored and just
    // the laptop connected, the result is the picker and not the one-display caption. No screens
    // at all reads the same as one.
    const Case cases[] = {
        {"one screen", {laptopReading()}, std::nullopt, DesktopSettingsView::oneDisplayCaption},
        {"no screens", {}, std::nullopt, DesktopSettingsView::oneDisplayCaption},
        {"two screens", {laptopReading(), monitorReading()}, monitorID, DesktopSettingsView::severalDisplaysCaption},
        {"the chosen one unplugged", {laptopReading()}, monitorID, QStringLiteral("picker")},
        {"a garbage id", {laptopReading(), monitorReading()}, QStringLiteral("\x7f\x01"), QStringLiteral("picker")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Allowed here because the page of the previous round is already gone.
        world = std::make_unique<DesktopPageWorld>(c.screens);
        world->remember(c.stored, std::nullopt);
        makePage();
        page->show();  // a show refreshes the model
        EXPECT_EQ(underMap(), c.shown);
        // Must come before the next round replaces the world, or the page would be left with a
        // model that no longer exists.
        page.reset();
    }
}

TEST_F(PageFixture, ChoosingMainDisplayInThePickerRemovesIt) {
    world = std::make_unique<DesktopPageWorld>(std::vector<ScreenReading>{laptopReading()});
    world->remember(monitorID, QStringLiteral("DELL U2720Q"));
    makePage();
    page->show();
    ASSERT_NE(page->picker(), nullptr);
    // Goes straight to the model, with no second show afterwards, so the picker has to leave in
    // answer to the model's own change.
    world->model->choosePreferredDisplay(std::nullopt);
    EXPECT_EQ(page->picker(), nullptr);
    EXPECT_EQ(underMap(), DesktopSettingsView::oneDisplayCaption);
}

TEST_F(PageFixture, TheFullScreenCaptionFollowsTheDetectionMethod) {
    for (const bool marks : {false, true}) {
        SCOPED_TRACE(marks);
        world->watch.marks = marks;
        makePage();
        page->show();
        EXPECT_EQ(page->fullscreenRow()->caption(), marks ? DesktopSettingsView::accessibilityCaption
                                                          : DesktopSettingsView::windowListCaption);
        page.reset();
    }
}

TEST_F(PageFixture, TheFullScreenSwitchWritesThroughTheModel) {
    makePage();
    // Counting starts after the page is built, so the single write expected below belongs to the
    // click.
    world->store.resetCounts();
    const bool before = world->store.preferences().hideInFullscreen;
    QTest::mouseClick(page->fullscreenRow()->toggle(), Qt::LeftButton);
    EXPECT_EQ(world->store.writes, 1);
    EXPECT_EQ(world->store.preferences().hideInFullscreen, !before);
}

TEST_F(PageFixture, SystemReduceMotionOverridesTheSwitchWithoutTouchingTheStore) {
    struct Case {
        bool system;
        bool stored;
        bool shown;
        bool enabled;
        QString caption;
    };
    // With the system setting on, the row shows on and is disabled for either stored value. Stored
    // off with system on therefore gives on, disabled and the system caption, while the store
    // keeps off.
    const Case cases[] = {
        {false, false, false, true, DesktopSettingsView::reduceMotionCaption},
        {false, true, true, true, DesktopSettingsView::reduceMotionCaption},
        {true, false, true, false, DesktopSettingsView::systemReduceMotionCaption},
        {true, true, true, false, DesktopSettingsView::systemReduceMotionCaption},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.system << c.stored);
        world->motion.reduce = c.system;
        world->store.update([&](AppPreferences& p) { p.reduceMotion = c.stored; });
        makePage();
        page->show();
        IconSwitchRow* row = page->reduceMotionRow();
        EXPECT_EQ(row->isOn(), c.shown);
        EXPECT_EQ(row->isEnabled(), c.enabled);
        EXPECT_EQ(row->caption(), c.caption);
        // The update that prepared this case also went to the store, so the count has to start
        // again here.
        world->store.resetCounts();
        // On a disabled row the click must change nothing: the stored value stays and the count
        // stays at 0. On an enabled row it flips the value in one write.
        QTest::mouseClick(row->toggle(), Qt::LeftButton);
        EXPECT_EQ(world->store.preferences().reduceMotion, c.enabled ? !c.stored : c.stored);
        EXPECT_EQ(world->store.writes, c.enabled ? 1 : 0);
        page.reset();
    }
}

TEST_F(PageFixture, TheStoredReduceMotionReturnsWhenTheSystemSettingGoesOff) {
    world->motion.reduce = true;
    makePage();
    page->show();
    EXPECT_TRUE(page->reduceMotionRow()->isOn());
    // The page is not shown again after this, so the row has to follow the change by itself. It
    // falls back to the stored value, which is off in a fresh world.
    world->motion.change(false);
    EXPECT_FALSE(page->reduceMotionRow()->isOn());
    EXPECT_TRUE(page->reduceMotionRow()->isEnabled());
}

TEST_F(PageFixture, TheColumnsSitSideBySideFrom760Points) {
    // The limit is inclusive: 760 gives two columns and 759 stacks them.
    for (const auto& [width, wide] : {std::pair{760.0, true}, std::pair{759.0, false}}) {
        SCOPED_TRACE(width);
        QWidget window;
        // Set on the window before the view is made, because isWide() is checked right after
        // construction, before any resize or show.
        ThemeEnvironment::set(&window, ThemeEnvironment::pageContentWidth, width);
        // The window is the parent and deletes the view at the end of the round.
        auto* view = new DesktopSettingsView(*world->model, &world->screens, &window);
        EXPECT_EQ(view->stack()->isWide(), wide);
        window.resize(int(width), 900);
        view->resize(int(width), 900);
        window.show();
        QCoreApplication::processEvents();
        // Starts a few levels up, and the loops below climb on until each pointer is a direct
        // child of the stack. After that both positions are in the stack's coordinates and can be
        // compared. The map and the row must lie inside the stack, or the climb would run out of
        // parents.
        const QWidget* display = view->map()->parentWidget()->parentWidget();
        const QWidget* column = view->workspaceRow()->parentWidget()->parentWidget()->parentWidget();
        while (display->parentWidget() != view->stack()) display = display->parentWidget();
        while (column->parentWidget() != view->stack()) column = column->parentWidget();
        if (wide) {
            EXPECT_EQ(display->y(), column->y());
            // QRect::right() is x + width - 1, so columns that touch without overlapping still
            // pass.
            EXPECT_LT(display->geometry().right(), column->x());
        } else {
            EXPECT_LT(display->geometry().bottom(), column->y());
            EXPECT_EQ(display->width(), view->stack()->width());
        }
    }
}

TEST_F(PageFixture, TheWorkspaceSwitchWritesOnce) {
    makePage();
    page->show();
    world->store.resetCounts();
    QTest::mouseClick(page->workspaceRow()->toggle(), Qt::LeftButton);
    EXPECT_EQ(world->store.writes, 1);
    EXPECT_TRUE(world->store.preferences().onlyActiveSpace);
    EXPECT_TRUE(page->workspaceRow()->isOn());
    EXPECT_EQ(page->workspaceRow()->caption(), DesktopSettingsView::workspaceCaption);
}

TEST_F(PageFixture, EachShowRefreshesTheModel) {
    makePage();
    page->show();
    EXPECT_EQ(world->model->displays().size(), 2u);
    page->hide();
    // Changed while the page is hidden; the count drops from 2 to 1 with the next show.
    world->screens.setReadings({laptopReading()});
    page->show();
    EXPECT_EQ(world->model->displays().size(), 1u);
    EXPECT_EQ(page->displayCaption()->text(), DesktopSettingsView::oneDisplayCaption);
}

TEST_F(PageFixture, OnlyTheDesktopPageSlotHoldsThePage) {
    MainWindowModels models;
    // A plain pointer: the world keeps ownership of the model and must outlive the pages made from
    // it.
    models.appModel = world->model.get();
    using enum AppPage;
    for (const AppPage p : {home, myCat, focus, reminders, schedule, desktop, activity, settings, about}) {
        SCOPED_TRACE(int(p));
        // The caller owns the returned widget, so it is put in a unique_ptr at once. The cast
        // succeeds for the desktop slot and must fail for the other eight.
        std::unique_ptr<QWidget> content(pageContent(p, models));
        EXPECT_EQ(qobject_cast<DesktopSettingsView*>(content.get()) != nullptr, p == desktop);
    }
    // Without an app model the desktop slot gives null instead of a page.
    models.appModel = nullptr;
    EXPECT_EQ(std::unique_ptr<QWidget>(pageContent(desktop, models)), nullptr);
}

}  // namespace
