/*
 * Runs the welcome window as a user would, with Return, Back, typing and closing, and then reads
 * the view, the draft and the settings store. Choices gather in the draft and reach the store in a
 * single write when the last step is confirmed; closing earlier leaves it untouched. Each show()
 * starts again at the first step in the same window, with a draft taken from the stored settings
 * and a flow worked out from the displays and the desktop at that moment. One test builds its own
 * controller to put a simulated desktop behind it.
 */
#include "Onboarding/OnboardingWindowController.h"

#include "AppTestSupport.h"
#include "Diagnostics/SystemCheckHarness.h"
#include "Diagnostics/SystemCheckList.h"
#include "Onboarding/OnboardingView.h"
#include "Onboarding/WelcomeModel.h"
#include "Onboarding/WelcomeNameCard.h"
#include "Onboarding/WelcomeSupport.h"
#include "Theme/ArtLibrary.h"
#include "Theme/ArtSlot.h"
#include "Theme/PillButton.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

struct WelcomeWindow : ::testing::Test, WelcomeFixture {
    // The bases are built before this member and destroyed after it, so the fixture's store exists
    // for the controller's whole life.
    std::unique_ptr<OnboardingWindowController> controller = makeController();

    // Asked of the controller on each call, so that a test which shows the window twice reads the
    // current view.
    OnboardingView* view() const { return controller->view(); }
    // Shown and active, so that Return reaches the window's shortcut.
    bool show() {
        controller->show();
        return QTest::qWaitForWindowActive(controller->window());
    }
    void pressReturn() { QTest::keyClick(controller->window(), Qt::Key_Return); }
};

TEST_F(WelcomeWindow, IsAFixedFramedWindowWithOnlyACloseButton) {
    controller->show();
    QWidget* window = controller->window();
    EXPECT_EQ(window->objectName(), QStringLiteral("qa.welcome"));
    EXPECT_EQ(window->windowRole(), QStringLiteral("qa.welcome")) << "the role scripts find it by";
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Welcome to Mewtide"));
    EXPECT_EQ(window->size(), QSize(600, 600));
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "not resizable";
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::FramelessWindowHint) << "the window manager frames it";
    EXPECT_TRUE(window->isVisible());
}

TEST_F(WelcomeWindow, ReturnWalksFromStepOneToFiveThenLetsGoFinishesInOneWrite) {
    ASSERT_TRUE(show());
    // Reset after show(), so that the counts cover the walk alone.
    store.resetCounts();
    struct Expected {
        OnboardingStep step;
        const char* progress;
        bool back;
        const char* primary;
    };
    const Expected walk[] = {
        {OnboardingStep::welcome, "Step 1 of 5", false, "Continue"},
        {OnboardingStep::cat, "Step 2 of 5", true, "Continue"},
        {OnboardingStep::reminders, "Step 3 of 5", true, "Continue"},
        {OnboardingStep::dock, "Step 4 of 5", true, "Continue"},
        {OnboardingStep::done, "Step 5 of 5", true, "Let's go!"},
    };
    // Each round checks the step first and then presses Return: four presses move on, and the
    // fifth confirms "Let's go!".
    for (const Expected& e : walk) {
        SCOPED_TRACE(e.progress);
        ASSERT_EQ(view()->step(), e.step);
        EXPECT_EQ(view()->progressLabel(), QString::fromLatin1(e.progress));
        // The first step has no back button at all, so the pointer is null rather than a disabled
        // button.
        EXPECT_EQ(view()->backButton() != nullptr, e.back);
        EXPECT_EQ(view()->primaryButton()->text(), QString::fromUtf8(e.primary));
        EXPECT_EQ(store.writes, 0) << "nothing is written before the end";
        pressReturn();
    }
    EXPECT_EQ(store.writes, 1);
    EXPECT_TRUE(store.preferences().welcomeCompleted);
    EXPECT_EQ(finishes, 1);
    EXPECT_FALSE(controller->window()->isVisible()) << "closed before the finish hook";
}

TEST_F(WelcomeWindow, BackKeepsTheDraftAndTheFlowFollowsTheDisplaysAtShow) {
    // Must be set before show(), which fixes the flow. A second display adds one step, making six
    // instead of five.
    displays = 2;
    ASSERT_TRUE(show());
    EXPECT_EQ(view()->flow().size(), 6u);
    EXPECT_TRUE(std::ranges::count(view()->flow(), OnboardingStep::displayAndSize));
    pressReturn();
    auto* name = view()->findChild<WelcomeNameCard*>();
    ASSERT_NE(name, nullptr);
    QTest::keyClicks(name->field(), QStringLiteral("Mochi"));
    pressReturn();
    ASSERT_NE(view()->backButton(), nullptr);
    view()->backButton()->click();
    ASSERT_EQ(view()->step(), OnboardingStep::cat);
    ASSERT_NE(view()->findChild<WelcomeNameCard*>(), nullptr);
    // The card is looked up again instead of using the earlier pointer, since leaving the step and
    // coming back may have rebuilt its widgets.
    EXPECT_EQ(view()->findChild<WelcomeNameCard*>()->field()->text(), QStringLiteral("Mochi"));
    // The count drops halfway through. From the cat step two presses lead past reminders to the
    // display step, which would be gone had the flow been worked out anew.
    displays = 1;
    pressReturn();
    pressReturn();
    EXPECT_EQ(view()->step(), OnboardingStep::displayAndSize) << "fixed for the life of the view";
}

TEST_F(WelcomeWindow, ClosingWritesNothingAndAReplayStartsOverInTheSameWindow) {
    ASSERT_TRUE(show());
    QWidget* window = controller->window();
    pressReturn();
    auto* name = view()->findChild<WelcomeNameCard*>();
    ASSERT_NE(name, nullptr);
    QTest::keyClicks(name->field(), QStringLiteral("Tom"));
    // Reset after the typing, so any write counted below comes from closing.
    store.resetCounts();
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(store.writes, 0);
    EXPECT_FALSE(store.preferences().welcomeCompleted);
    EXPECT_EQ(finishes, 0);

    ASSERT_TRUE(show());
    EXPECT_EQ(controller->window(), window) << "the same window";
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(view()->step(), OnboardingStep::welcome);
    // Empty because "Tom" never reached the store: the new draft is read from there and not
    // carried over from the abandoned one.
    EXPECT_EQ(controller->welcome()->draft().catName, QString()) << "a fresh draft";
}

TEST_F(WelcomeWindow, AReplayStartsFromTheSettingsStoredNow) {
    store.update([](AppPreferences& p) {
        p.welcomeCompleted = true;
        p.catName = QStringLiteral("Mochi");
    });
    ASSERT_TRUE(show());
    EXPECT_EQ(controller->welcome()->draft().catName, QStringLiteral("Mochi"));
    // Five presses run the whole flow without touching a field, so the final write must give back
    // the stored name unchanged.
    for (int i = 0; i < 5; ++i) pressReturn();
    EXPECT_TRUE(store.preferences().welcomeCompleted);
    EXPECT_EQ(store.preferences().catName, QStringLiteral("Mochi"));
}

TEST_F(WelcomeWindow, TheLastStepNamesTheTrayOnlyWhenThereIsOne) {
    // intro() is static and takes the presence of a tray as an argument, so both wordings can be
    // checked without a window. A step without an intro gives nullopt.
    EXPECT_EQ(*OnboardingView::intro(OnboardingStep::done, true),
              QStringLiteral("Your buddy also lives in the tray. Click the paw icon there for reminders, focus and "
                             "settings. Have a cozy day!"));
    EXPECT_EQ(*OnboardingView::intro(OnboardingStep::done, false),
              QStringLiteral("Right-click your buddy for focus, size and more, or start Mewtide again for its window. "
                             "Have a cozy day!"));
    EXPECT_EQ(OnboardingView::intro(OnboardingStep::dock, true), std::nullopt);
}

TEST_F(WelcomeWindow, WithoutACompositorTheCheckComesSecondInTheWelcomeWording) {
    // Declared before the controller and so destroyed after it, which keeps the raw probe pointer
    // below valid throughout.
    ProbeHarness desktop;
    desktop.compositing = false;
    AppSettingsViewModel::Services services;
    OnboardingWindowController::Collaborators c;
    c.store = &store;
    c.probe = desktop.probe.get();
    c.appModel = std::make_unique<AppSettingsViewModel>(store, services);
    c.displayCount = [] { return 1; };
    OnboardingWindowController checked(std::move(c));
    checked.show();
    // Refers to the current view's flow. After the second show() the test asks the view again
    // instead of using this reference.
    const OnboardingFlow::Flow& flow = checked.view()->flow();
    // One display adds no step here, so the sixth is the check, placed straight after the welcome.
    ASSERT_EQ(flow.size(), 6u);
    EXPECT_EQ(flow[1], OnboardingStep::checkMac);
    // Presses the button through the view, because this window is not waited on to become active
    // as a key press would need.
    checked.view()->pressPrimary();
    auto* list = checked.view()->findChild<SystemCheckList*>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->context(), SystemCheck::Context::welcome);
    EXPECT_EQ(list->probe(), desktop.probe.get());

    // The desktop is examined again at each show(), so the check step disappears once compositing
    // is on.
    desktop.compositing = true;
    checked.show();
    EXPECT_EQ(checked.view()->flow().size(), 5u) << "both requirements met: no check step";
}

TEST_F(WelcomeWindow, MissingArtLeavesItsRoomEmpty) {
    // The search folders are shared by the whole process, so they are kept here and put back for
    // the second half and for later tests.
    const QStringList folders = ArtLibrary::searchFolders();
    QTemporaryDir empty;
    ArtLibrary::setSearchFolders({empty.path()});
    ASSERT_TRUE(show());
    for (OnboardingStep step : {OnboardingStep::reminders, OnboardingStep::dock, OnboardingStep::done}) {
        view()->setStep(step);
        EXPECT_TRUE(view()->findChildren<ArtSlot*>().isEmpty()) << "no placeholder card";
    }
    ArtLibrary::setSearchFolders(folders);
    // Shown again so that the steps are built with the restored folders.
    controller->show();
    view()->setStep(OnboardingStep::done);
    // Confirms first that the picture can be found, so that missing art fails here and not as a
    // wrong count of slots.
    ASSERT_FALSE(ArtLibrary::image(ArtLibrary::stillFile(QStringLiteral("popover-cat"), ThemeAppearanceMode::light)).isNull())
        << "the build's art";
    EXPECT_EQ(view()->findChildren<ArtSlot*>().size(), 1);
}

}  // namespace
