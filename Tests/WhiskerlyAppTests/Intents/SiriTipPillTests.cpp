/*
 * Checks the tip on the home page: when it shows, what it says, when its glow plays, and the sheet
 * it opens. What must outlast a launch, the dismissal and the played glow, lives in the defaults,
 * and the tests act out a relaunch by building a new pill over the same defaults. The wording
 * comes from the model, which lists the commands folder once the pill is shown.
 */
#include "Intents/SiriTipPill.h"

#include "AppTestSupport.h"
#include "Intents/SiriPhrasesSheet.h"
#include "Intents/VoiceCommandsHarness.h"
#include "Intents/VoiceOrb.h"
#include "MainWindow/HomePageContent.h"
#include "MainWindow/HomePageView.h"
#include "MainWindow/MainWindowModels.h"
#include "Platform/UserDefaults.h"
#include "Theme/PillButton.h"
#include "Theme/ThemeEnvironment.h"

#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace whiskerly;
using whiskerly::testing::VoiceCommandsHarness;
using whiskerly::testing::spin;
using whiskerly::testing::waitUntil;

namespace {

class SiriTipPillTest : public ::testing::Test {
protected:
    VoiceCommandsHarness voice;
    InMemoryUserDefaults defaults;
    // Last in the fixture, so the page and its pill are destroyed before the model and defaults
    // they refer to.
    std::unique_ptr<QWidget> page;

    // A page holding a fresh pill, as the home page would after a launch.
    SiriTipPill* makePill() {
        // Assigning the new page deletes the old one with its pill, so a pointer from an earlier
        // call is no longer valid.
        page = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(page.get());
        auto* pill = new SiriTipPill(*voice.model, defaults, page.get());
        layout->addWidget(pill);
        return pill;
    }
};

TEST_F(SiriTipPillTest, ADismissedTipDrawsNothingAndListsNothing) {
    defaults.set(SiriTipPill::dismissedKey, true);
    SiriTipPill* pill = makePill();
    page->show();
    pill->show();
    // Time for a listing or a glow to start, so that their absence means something.
    spin(30);
    EXPECT_FALSE(pill->isVisible());
    EXPECT_FALSE(pill->orb()->isTurning());
    EXPECT_EQ(voice.listCount(), 0);
    EXPECT_FALSE(defaults.contains(SiriTipPill::pulsedKey)) << "no glow either";
}

TEST_F(SiriTipPillTest, TheCrossStoresTheDismissalAtOnceAndItLasts) {
    SiriTipPill* pill = makePill();
    page->show();
    ASSERT_TRUE(pill->isVisible());
    EXPECT_EQ(pill->hideButton()->accessibleName(), QStringLiteral("Hide voice commands tip"));
    pill->hideButton()->click();
    // Checked with no event loop in between, so the click handler itself must have stored it.
    EXPECT_TRUE(defaults.boolean(SiriTipPill::dismissedKey)) << "stored before the event loop runs";
    EXPECT_FALSE(pill->isVisible());
    EXPECT_FALSE(pill->orb()->isTurning());

    SiriTipPill* relaunched = makePill();
    page->show();
    EXPECT_FALSE(relaunched->isVisible());
}

TEST_F(SiriTipPillTest, TheTextFollowsTheModelAfterTheListingItStarts) {
    // Three of the seven phrases, put there before the pill exists, so its first listing finds
    // them.
    voice.addByHand(QStringLiteral("Show my cat"));
    voice.addByHand(QStringLiteral("Hide my cat"));
    voice.addByHand(QStringLiteral("Start cat focus"));
    SiriTipPill* pill = makePill();
    EXPECT_EQ(pill->text(), QStringLiteral("Add voice commands for your cat")) << "before anything is known";
    EXPECT_EQ(pill->mainButton()->toolTip(), QStringLiteral("Set up and check your voice commands"));
    page->show();
    ASSERT_TRUE(waitUntil([&] { return pill->text() == QStringLiteral("3 of 7 voice commands added"); }));
    EXPECT_EQ(voice.listCount(), 1);
    EXPECT_TRUE(pill->orb()->isTurning());

    voice.breakFolder();
    // A failed listing leaves the model without a count, so the pill goes back to the invitation
    // instead of showing an old number.
    voice.model->refresh();
    ASSERT_TRUE(waitUntil([&] { return pill->text() == QStringLiteral("Add voice commands for your cat"); }));
}

TEST_F(SiriTipPillTest, TheGlowPlaysOnceAndNeverUnderReduceMotion) {
    {
        SiriTipPill* pill = makePill();
        // Set before the page is shown, because showing it is what schedules the glow.
        ThemeEnvironment::set(page.get(), ThemeEnvironment::reduceMotion, true);
        page->show();
        EXPECT_FALSE(pill->glowScheduled());
        EXPECT_FALSE(defaults.boolean(SiriTipPill::pulsedKey)) << "left for a showing with motion";
    }
    {
        SiriTipPill* pill = makePill();
        page->show();
        EXPECT_TRUE(defaults.boolean(SiriTipPill::pulsedKey)) << "stored as the glow is scheduled";
        EXPECT_TRUE(pill->glowScheduled());
        ASSERT_TRUE(waitUntil([&] { return pill->glowLevel() > 0.5; }));
    }
    {
        // The stored key from the block above is what stops a second glow.
        SiriTipPill* pill = makePill();
        page->show();
        EXPECT_FALSE(pill->glowScheduled()) << "played already";
    }
}

TEST_F(SiriTipPillTest, AClickOpensOneWindowModalSheetThatDoneCloses) {
    SiriTipPill* pill = makePill();
    page->show();
    QTest::mouseClick(pill->mainButton(), Qt::LeftButton);
    // A QPointer turns null when the dialog is deleted, which is how the test sees Done take
    // effect.
    QPointer<QDialog> dialog = pill->phrasesDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog->parentWidget(), page.get());
    auto* sheet = dialog->findChild<SiriPhrasesSheet*>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(waitUntil([&] { return dialog->isVisible(); }));

    pill->showPhrases();
    EXPECT_EQ(page->findChildren<QDialog*>().size(), 1) << "one sheet at a time";

    sheet->doneButton()->click();
    ASSERT_TRUE(waitUntil([&] { return dialog.isNull(); }));
    EXPECT_EQ(pill->phrasesDialog(), nullptr);
}

TEST_F(SiriTipPillTest, TheHomePageCarriesTheTipUntilItsCrossTakesItAway) {
    MainWindowModels models;
    models.voiceCommands = voice.model.get();
    models.defaults = &defaults;
    std::unique_ptr<QWidget> home(makeHomePage(models));
    // This page hides the fixture's member of the same name, which stays unused here.
    auto* page = qobject_cast<HomePageView*>(home.get());
    ASSERT_NE(page, nullptr);
    QPointer<SiriTipPill> pill = qobject_cast<SiriTipPill*>(page->tipPill());
    ASSERT_TRUE(pill);
    home->show();
    EXPECT_TRUE(pill->isVisible());
    pill->hideButton()->click();
    // The pill leaves through a deferred delete, which waits for the event loop; sending those
    // events here carries it out at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pill.isNull());
    EXPECT_EQ(page->tipPill(), nullptr);

    // The next home page, after a relaunch, has none.
    std::unique_ptr<QWidget> again(makeHomePage(models));
    EXPECT_EQ(qobject_cast<HomePageView*>(again.get())->tipPill(), nullptr);
}

}  // namespace
