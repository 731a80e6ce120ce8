/*
 * Checks the run that brings a spotlit part of a page into view: a wait, an animated scroll to the
 * target, another wait, then the clearing of the router's spotlight. The router's value starts a
 * run, and a new value ends the waits of the one before. Time is faked: a test takes the newest
 * armed timer and fires it, so each call to fire() moves a run one stage further.
 */
#include "MainWindow/SpotlightSequence.h"

#include "MainWindow/MainWindowRouter.h"
#include "Reminders/FakeReminderParts.h"
#include "Theme/SettingsSection.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// A 400-point area over a tall page holding a section "sounds" and a marked widget "appearance".
class SpotlightSequenceTest : public ::testing::Test {
protected:
    // Going down the page, "sounds" covers 1000 to 1100 and "appearance" 1700 to 1750, so their
    // middles are 1050 and 1725. The 2000 below them leaves enough room to centre either one.
    SpotlightSequenceTest() {
        area.resize(300, 400);
        auto* page = new QWidget();
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto spacer = [&](int height) {
            auto* block = new QWidget(page);
            block->setFixedHeight(height);
            layout->addWidget(block);
        };
        spacer(1000);
        sounds = new SettingsSection(QStringLiteral("Sounds"), QStringLiteral("sounds"), page);
        sounds->setFixedHeight(100);
        layout->addWidget(sounds);
        spacer(600);
        appearance = new QWidget(page);
        // Marked by a property alone, while the section above gets its identifier through its
        // constructor; the search has to find both kinds.
        appearance->setProperty("spotlightID", QStringLiteral("appearance"));
        appearance->setFixedHeight(50);
        layout->addWidget(appearance);
        spacer(2000);
        area.setWidget(page);
        area.setWidgetResizable(true);
        area.show();
        // Gives the page its size at once, so positions can be read without waiting for events.
        area.widget()->adjustSize();
    }

    // Tests set the router's value before calling this, so a run must also start from a value that
    // is already there.
    SpotlightSequence& sequence() {
        spotlight = std::make_unique<SpotlightSequence>(router, area, timers.factory());
        return *spotlight;
    }
    // The newest armed wait.
    FakeTimer* armed() const {
        // Counts down with the test before the decrement, so the unsigned index does not wrap when
        // the list is empty. Entries that are null or no longer active are passed over.
        for (std::size_t i = timers.made.size(); i-- > 0;)
            if (FakeTimer* t = timers.at(i); t && t->active) return t;
        return nullptr;
    }
    int target(QWidget* widget) const { return SpotlightSequence::centredPosition(area, *widget); }

    MainWindowRouter router;
    QScrollArea area;
    SettingsSection* sounds;
    QWidget* appearance;
    FakeTimers timers;
    // Refers to the router and the area, so it is declared after them and destroyed before them.
    std::unique_ptr<SpotlightSequence> spotlight;
};

TEST_F(SpotlightSequenceTest, ScrollsAQuarterSecondLaterInPointFourSecondsAndClearsThreeSecondsAfter) {
    router.setSpotlight(QStringLiteral("sounds"));
    SpotlightSequence& s = sequence();
    FakeTimer* wait = armed();
    ASSERT_NE(wait, nullptr);
    EXPECT_DOUBLE_EQ(wait->interval, 0.25);
    EXPECT_EQ(s.scrollAnimation()->state(), QAbstractAnimation::Stopped) << "nothing moves before the wait";

    ASSERT_TRUE(wait->fire());
    EXPECT_EQ(s.scrollAnimation()->state(), QAbstractAnimation::Running);
    EXPECT_EQ(s.scrollAnimation()->duration(), 400);
    EXPECT_EQ(s.scrollAnimation()->easingCurve().type(), QEasingCurve::InOutQuad);
    // Centred: the section's middle (1050) at the viewport's middle.
    EXPECT_EQ(s.scrollAnimation()->endValue().toInt(), 1050 - area.viewport()->height() / 2);
    EXPECT_EQ(router.spotlight(), QStringLiteral("sounds")) << "still set while it scrolls";

    // The scroll has already armed the second wait, so this is a later stage of the same run and
    // the animation need not finish first.
    FakeTimer* clear = armed();
    ASSERT_NE(clear, nullptr);
    EXPECT_DOUBLE_EQ(clear->interval, 3);
    ASSERT_TRUE(clear->fire());
    EXPECT_EQ(router.spotlight(), std::nullopt);
    EXPECT_EQ(s.runningCount(), 0);
    EXPECT_EQ(armed(), nullptr) << "clearing starts no run";
}

TEST_F(SpotlightSequenceTest, ASecondIdEndsTheFirstRunsWaitsWhichThenClearsNothing) {
    router.setSpotlight(QStringLiteral("sounds"));
    SpotlightSequence& s = sequence();
    ASSERT_TRUE(armed()->fire());  // the first scrolls
    // A second identifier 1 s later: the first run's wait ends at once, its value is not cleared.
    router.setSpotlight(QStringLiteral("appearance"));
    EXPECT_EQ(router.spotlight(), QStringLiteral("appearance"));
    ASSERT_EQ(s.runningCount(), 1) << "only the new run is left";
    FakeTimer* wait = armed();
    ASSERT_NE(wait, nullptr);
    EXPECT_DOUBLE_EQ(wait->interval, 0.25);
    ASSERT_TRUE(wait->fire());
    EXPECT_EQ(s.scrollAnimation()->endValue().toInt(), target(appearance));
    // The newest timer is now the second run's own wait of 3 s, so firing it clears the value that
    // run was started for.
    ASSERT_TRUE(armed()->fire());
    EXPECT_EQ(router.spotlight(), std::nullopt) << "the second clears after its own 3 s";
}

TEST_F(SpotlightSequenceTest, AValueReplacedBeforeItsScrollStillScrollsToItsOwnTarget) {
    router.setSpotlight(QStringLiteral("sounds"));
    SpotlightSequence& s = sequence();
    router.setSpotlight(QStringLiteral("appearance"));
    // The quarter second was never fired here: the new value cut it short, and the first run went
    // straight on to its scroll. The second run is still waiting, so the end value is still that
    // of "sounds".
    EXPECT_EQ(s.scrollAnimation()->endValue().toInt(), target(sounds)) << "the first run scrolled at once";
    EXPECT_EQ(router.spotlight(), QStringLiteral("appearance"));
}

TEST_F(SpotlightSequenceTest, TheSameTextAgainStartsNothingButAfterItWasClearedItDoes) {
    router.setSpotlight(QStringLiteral("sounds"));
    SpotlightSequence& s = sequence();
    // A new run would ask for another timer, so an unchanged count shows that none began.
    const std::size_t made = timers.made.size();
    router.setSpotlight(QStringLiteral("sounds"));
    EXPECT_EQ(timers.made.size(), made) << "the value did not change";
    EXPECT_EQ(s.runningCount(), 1);
    // The first fire ends the wait before the scroll, the second the wait before the clearing.
    ASSERT_TRUE(armed()->fire());
    ASSERT_TRUE(armed()->fire());
    ASSERT_EQ(router.spotlight(), std::nullopt);
    router.setSpotlight(QStringLiteral("sounds"));
    EXPECT_EQ(s.runningCount(), 1) << "set again after it was cleared: a new run";
}

TEST_F(SpotlightSequenceTest, AnIdNamingNothingScrollsNothingAndIsStillCleared) {
    // Starts away from 0, so that a jump to the top would be noticed too.
    area.verticalScrollBar()->setValue(120);
    router.setSpotlight(QStringLiteral("nowhere"));
    SpotlightSequence& s = sequence();
    ASSERT_TRUE(armed()->fire());
    EXPECT_EQ(s.scrollAnimation()->state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(area.verticalScrollBar()->value(), 120);
    ASSERT_TRUE(armed()->fire());
    EXPECT_EQ(router.spotlight(), std::nullopt);
}

TEST_F(SpotlightSequenceTest, TheTargetIsCentredWithinTheScrollRange) {
    auto* first = new QWidget(area.widget());
    first->setProperty("spotlightID", QStringLiteral("top"));
    // The middle is at 20, less than half the viewport, so centring would need a negative
    // position. The widget is not in the page's layout and keeps this geometry.
    first->setGeometry(0, 10, 50, 20);
    EXPECT_EQ(target(first), 0) << "near the top: clamped to the start";
    auto* last = new QWidget(area.widget());
    last->setProperty("spotlightID", QStringLiteral("bottom"));
    // Covers the last 20 points of the page, where centring would need to scroll past the end.
    last->setGeometry(0, area.widget()->height() - 20, 50, 20);
    EXPECT_EQ(target(last), area.verticalScrollBar()->maximum()) << "near the end: clamped to the end";
    EXPECT_EQ(SpotlightSequence::target(area.widget(), QStringLiteral("sounds")), sounds);
    EXPECT_EQ(SpotlightSequence::target(area.widget(), QStringLiteral("appearance")), appearance);
}

}  // namespace
