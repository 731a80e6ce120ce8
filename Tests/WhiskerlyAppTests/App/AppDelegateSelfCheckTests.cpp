/*
 * Checks what the app does when its own parts are damaged: the recovery dialog, the launch
 * self-check and the repair of a downloaded look. A fixed clock and a recorded relaunch let the
 * tests place a past reload to the second and press Reload without starting a new process. The
 * time of the last reload, kept in the defaults, links the scenarios: pressing Reload writes it,
 * the next recovery reads it to choose its dialog, and a launch with all checks passed removes it.
 * Dialogs are found through ThemedDialogWindow's static list, so each test has to leave that list
 * empty for the next.
 */
#include "App/AppDelegate.h"

#include "App/AppDelegateSuite.h"
#include "App/LaunchSelfCheck.h"
#include "App/RecoveryStep.h"
#include "CatLooks/InstalledLooks.h"
#include "CatPacks/CatPackCatalog.h"
#include "Settings/SettingsStore.h"
#include "AppTestSupport.h"
#include "../../WhiskerlyCoreTests/CatLooks/LookFixture.h"
#include "Settings/UserDefaultsPreferencesRepository.h"
#include "Theme/ArtLibrary.h"
#include "Theme/ArtNames.h"
#include "Theme/PillButton.h"
#include "Theme/ThemedDialogView.h"
#include "Theme/ThemedDialogWindow.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// The composition root on a fixed wall clock, its relaunch and quit recorded.
class AppDelegateSelfCheckTest : public AppDelegateSuite<AppDelegateSelfCheckTest> {
protected:
    // Starts from the suite's environment and replaces the clock and the relaunch. Both refer to
    // members of this fixture, so a delegate made from it must not outlive the test.
    AppDelegate::Environment fixedEnvironment() {
        auto env = environment();
        env.wallClock = &wall;
        env.relaunch = [this] {
            ++relaunches;
            // Reports success, which lets the quit that belongs to a relaunch go ahead.
            return true;
        };
        return env;
    }
    // Closes the dialogs a test left open and runs the pending events before the suite cleans up,
    // as the next test counts open dialogs from zero.
    void TearDown() override {
        for (ThemedDialogView* view : ThemedDialogWindow::openWindows()) view->close();
        spin(0);
        AppDelegateSuite::TearDown();
    }
    // Gives nothing unless exactly one dialog is open, so comparing it with a title also proves
    // that no second dialog is there.
    static std::optional<QString> openDialogTitle() {
        const auto open = ThemedDialogWindow::openWindows();
        if (open.size() != 1) return std::nullopt;
        return open[0]->dialog().title;
    }
    static QStringList actionTitles() {
        QStringList titles;
        for (ThemedDialogView* view : ThemedDialogWindow::openWindows())
            for (const auto& action : view->dialog().actions) titles << action.title;
        return titles;
    }

    // A plain round number of seconds, so the offsets in the tables can be read as ages. Time
    // stands still until a test calls advance.
    FixedClock wall{Date(820'000'000)};
    int relaunches = 0;
};

// Title of the dialog shown when a recent reload did not help; it offers the report and no further
// reload, which keeps the user out of a loop of relaunches.
const QString stillMissing = QStringLiteral("Still missing after a reload");
const QString picturesMissing = QStringLiteral("Your cat's pictures are missing");


TEST_F(AppDelegateSelfCheckTest, TheRecoveryOffersAReloadUnlessOneWithinTheHourDidNotHelp) {
    // The age is now minus the stored time. At 3599 s the reload still counts as recent, at 3600 s
    // it no longer does, and a time 60 s ahead gives an age of -60, which counts as recent too.
    // The text row holds the clock's own value: read as a number it would give age 0 and the other
    // title.
    struct Case {
        const char* rule;
        QVariant stored;  // invalid: nothing stored
        QString title;
    } cases[] = {
        {"no relaunch recorded", QVariant(), picturesMissing},
        {"a relaunch 3599 s ago", QVariant(820'000'000.0 - 3599), stillMissing},
        {"a relaunch exactly an hour ago", QVariant(820'000'000.0 - 3600), picturesMissing},
        {"a relaunch recorded in the future", QVariant(820'000'000.0 + 60), stillMissing},
        {"a text under the key reads as none", QVariant(QStringLiteral("820000000")), picturesMissing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        {
            // Each row replaces what the row before it stored, and the block ends this defaults
            // object before the delegate is made.
            FileUserDefaults defaults = standard();
            defaults.set(RecoverySteps::lastReloadKey, c.stored);
        }
        AppDelegate delegate(fixedEnvironment());
        delegate.showRecovery(QStringLiteral("The built-in cat couldn't be loaded."));
        EXPECT_EQ(openDialogTitle(), c.title);
        if (c.title == stillMissing)
            EXPECT_EQ(actionTitles(), QStringList{"Send Report"}) << "no mail to the placeholder address";
        else
            EXPECT_EQ(actionTitles(), QStringList({"Not Now", "Reload"}));
        // The same problem reported a second time must not stack another dialog on the first one,
        // which is still open here.
        delegate.showRecovery(QStringLiteral("The built-in cat couldn't be loaded."));
        EXPECT_EQ(ThemedDialogWindow::openWindows().size(), 1u) << "once per problem and launch";
        for (ThemedDialogView* view : ThemedDialogWindow::openWindows()) view->close();
        // Lets the closing finish, so the next row's dialog is the only one counted.
        spin(0);
    }
    // Offering a reload must not start one: several rows showed the button and none of them
    // pressed it.
    EXPECT_EQ(relaunches, 0);
}

TEST_F(AppDelegateSelfCheckTest, ReloadRecordsTheTimeRelaunchesAndQuits) {
    AppDelegate delegate(fixedEnvironment());
    QStringList quits;
    delegate.requestTermination = [&](const QString& why) { quits << why; };
    delegate.showRecovery(QStringLiteral("The built-in cat couldn't be drawn."));
    ASSERT_EQ(openDialogTitle(), picturesMissing);
    const auto view = ThemedDialogWindow::openWindows()[0];
    const auto& buttons = view->buttons();
    // Looked up by its label, so the test does not depend on the order of the buttons in the
    // dialog.
    const auto reload = std::ranges::find_if(buttons, [](PillButton* b) { return b->text() == QStringLiteral("Reload"); });
    ASSERT_NE(reload, buttons.end());
    (*reload)->click();
    EXPECT_EQ(relaunches, 1);
    EXPECT_EQ(quits.size(), 1);
    // An exact comparison works because the clock is fixed; the stored time is the very moment of
    // the press.
    EXPECT_EQ(standard().date(RecoverySteps::lastReloadKey), wall.now());

    // The next launch, a minute later and still broken: the report instead.
    AppDelegate next(fixedEnvironment());
    // 60 s is well below the 3600 s limit, so the reload recorded above is taken as one that did
    // not help.
    wall.advance(60);
    next.showRecovery(QStringLiteral("The built-in cat couldn't be drawn."));
    const auto open = ThemedDialogWindow::openWindows();
    ASSERT_FALSE(open.empty());
    // The first delegate is still alive and its dialog may still be listed, so the newest entry is
    // read here instead of asking for a single open dialog.
    EXPECT_EQ(open.back()->dialog().title, stillMissing);
}

TEST_F(AppDelegateSelfCheckTest, TheNoticeStepClearsTheRecordedRelaunchOnlyWhenEveryCheckPassed) {
    // Ten good stills, so that the page art passes here whatever the build generated.
    QTemporaryDir art;
    // The names come from the list the self-check itself goes through, so a picture added there is
    // supplied here as well.
    for (const QString& name : ArtNames::selfChecked()) {
        QImage picture(4, 4, QImage::Format_ARGB32);
        picture.fill(Qt::blue);
        ASSERT_TRUE(picture.save(art.filePath(name + "_dark@2x.png")));
    }
    // The folders are set for the whole library rather than for one delegate, so this has to come
    // before the launch whose check looks for the pictures.
    ArtLibrary::setSearchFolders({art.path()});
    struct Case {
        const char* rule;
        bool unreadableSettings;
        bool keyKept;
        QString line;
    } cases[] = {
        {"every check passed", false, false, QStringLiteral("all passed (4 checks)")},
        {"the settings were unreadable", true, true,
         QStringLiteral("settingsFile: unreadable, kept aside, defaults in use")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        {
            FileUserDefaults defaults = standard();
            // 100 s ago is a recent reload, so a key that disappears was removed by the notice
            // step and had not simply run out.
            defaults.setDate(RecoverySteps::lastReloadKey, wall.now() - 100);
            // Cut-off JSON makes the settings check fail while the other three pass, which is
            // enough to keep the recorded reload.
            if (c.unreadableSettings) defaults.set(UserDefaultsPreferencesRepository::key, QByteArray("{not json"));
        }
        AppDelegate delegate(fixedEnvironment());
        delegate.applicationDidFinishLaunching();
        // The number of outcomes serves as the sign that the checks are finished. The notice step
        // judges all of them together, so it must not be called earlier.
        ASSERT_TRUE(waitUntil([&] { return delegate.selfCheck()->outcomes().size() == 4; }))
            << "settings, chosen look, built-in look and page art";
        delegate.presentSelfCheckNotice();
        EXPECT_EQ(standard().contains(RecoverySteps::lastReloadKey), c.keyKept);
        EXPECT_EQ(delegate.selfCheck()->diagnosticsLine(), c.line);
        // The delegate returns a function that builds the snapshot, called here with an empty log.
        // The line it carries must match the self-check's own, whatever the result was.
        const auto builder = delegate.diagnosticsSnapshot();
        const auto snapshot = builder(DiagnosticsSnapshot::Log{});
        const auto found = std::ranges::find_if(snapshot.capabilities, [](const auto& capability) {
            return capability.label == QStringLiteral("Launch self-check");
        });
        ASSERT_NE(found, snapshot.capabilities.end());
        EXPECT_EQ(found->value, c.line) << "the report's line";
        delegate.applicationWillTerminate();
    }
}

TEST_F(AppDelegateSelfCheckTest, ADownloadedLookThatFailsToDrawIsRepairedOnceWhileTheDefaultStandsIn) {
    // "night-siamese" installed with real pictures, so that the launch's check passes it.
    LookFixture look;
    QByteArray png;
    {
        QImage frame(64, 64, QImage::Format_ARGB32);
        frame.fill(Qt::darkGray);
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(frame.save(&buffer, "PNG"));
    }
    // Every file gets the same valid picture, and this must happen before the pack is built from
    // them below; later changes would not be in the bytes that are installed.
    for (auto& [name, bytes] : look.files) bytes = png;
    const QByteArray pack = look.pack();
    const QString root = folder.filePath("looks/none");
    {
        InstalledLooks store(root);
        // The pack is first written to a partial folder inside the store's root, and install then
        // takes it from there, given the look and the manifest that belong to it.
        ASSERT_TRUE(LookFixture::write(root + "/.partial-A", pack));
        ASSERT_TRUE(store.install(root + "/.partial-A", look.look(pack), look.manifest, "P", wall.now()).has_value());
    }
    auto env = fixedEnvironment();
    // The delegate gets the parent folder, while the store above was opened on the subfolder
    // inside it.
    env.looksFolder = folder.filePath("looks");
    {
        // This first launch exists to save the choice of look. The choice must already be stored
        // when the second delegate launches, or its check would not be about this look.
        AppDelegate first(env);
        first.applicationDidFinishLaunching();
        first.settingsStore()->update([](AppPreferences& p) { p.selectedCatID = QStringLiteral("night-siamese"); });
        first.applicationWillTerminate();
    }
    AppDelegate delegate(env);
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(waitUntil([&] { return delegate.selfCheck()->outcomes().size() == 4; }));
    // Index 1 is the chosen look: the outcomes come in the order settings, chosen look, built-in
    // look, page art. It has to pass first, so the failure below is clearly one of drawing and not
    // of a bad install.
    EXPECT_EQ(delegate.selfCheck()->outcomes()[1], SelfCheckOutcome::passed()) << "the look verified at launch";
    ASSERT_TRUE(delegate.catCatalog()->pack(QStringLiteral("night-siamese")));

    delegate.catPackFailed(QStringLiteral("night-siamese"));
    EXPECT_EQ(delegate.standInForLookID(), QStringLiteral("night-siamese"));
    // The repair is added after the launch's outcomes instead of replacing the earlier pass, so it
    // is the last entry.
    EXPECT_EQ(delegate.selfCheck()->outcomes().back(),
              SelfCheckOutcome::repaired({SelfCheckItem::chosenLook(QStringLiteral("night-siamese")),
                                          QStringLiteral("frames failed to draw"),
                                          UserNotice::chosenLookUnavailable(QStringLiteral("night-siamese"), true)}));
    // The broken pack is deleted from disk, so a later launch cannot pick up the same file again.
    EXPECT_FALSE(QFileInfo::exists(root + "/" + look.look(pack).pack.file)) << "removed";
    // The default cat stands in, so there is still something to draw and the recovery dialog would
    // be out of place.
    EXPECT_EQ(delegate.recoveriesShown(), 0);
    delegate.catPackFailed(QStringLiteral("night-siamese"));
    // Four outcomes from the launch plus one repair make 5; a second repair for the same look
    // would make it 6.
    EXPECT_EQ(delegate.selfCheck()->outcomes().size(), 5u) << "repaired once per launch";
    delegate.applicationWillTerminate();
}

}  // namespace
