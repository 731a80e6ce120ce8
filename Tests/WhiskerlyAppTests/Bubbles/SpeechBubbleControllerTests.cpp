/*
 * Puts SpeechBubbleController on the fixture's stage, gate and clock and checks what appears, in
 * which order the caller's callbacks run and what the stage learns of a close. A request goes from
 * show() to the stage, which lets it through, queues it or has it replace another bubble, and then
 * past the gate, which holds it while a menu is open. The callbacks write into the fixture's log,
 * so a wrong order shows as a wrong list. Timers, fades and replays run when a test advances the
 * clock.
 */
#include "Bubbles/SpeechBubbleController.h"

#include "Bubbles/BubblePresenterFixture.h"
#include "Bubbles/BubbleText.h"
#include "Bubbles/DrawnBubbleText.h"
#include "Bubbles/DrawnBubbleView.h"

#include <QLabel>
#include <QPushButton>

using namespace whiskerly;
using namespace whiskerly::testing;
using Request = SpeechBubbleController::Request;
using Log = std::vector<std::string>;

namespace {

class SpeechBubbleTest : public BubblePresenterFixture {
protected:
    // Each request asks for 5 seconds, and the timer test further down works out its moments from
    // that number.
    Request line(QString text = QStringLiteral("Nice stretch!")) {
        Request r;
        r.text = std::move(text);
        r.duration = 5;
        r.above = &anchor;
        return r;
    }
    QWidget* window(const SpeechBubbleController& c) { return c.panel() ? c.panel()->window() : nullptr; }
};

// The two answers run in opposite orders: Thanks logs button before closed, while Later logs
// closed before secondary, so the second answer's action already finds its bubble gone. Panel and
// stage owner are checked right after click() without moving the clock, so the close has to finish
// inside the click.
TEST_F(SpeechBubbleTest, CloudAnswersRunTheCallerFirstOnTheMainButtonAndLastOnTheSecond) {
    struct Case {
        const char* rule;
        QString press;
        Log expected;
    };
    const Case cases[] = {
        {"main button: the caller's action, then the bubble goes", "Thanks", {"button", "closed"}},
        {"second answer: the bubble goes, then the caller's action", "Later", {"closed", "secondary"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // The log outlives a case; without this the second case would also see the first one's two
        // entries.
        log.clear();
        SpeechBubbleController bubble(BubbleKind::wrapUp, services());
        Request r = line();
        r.buttonTitle = QStringLiteral("Thanks");
        r.onButton = note("button");
        r.secondaryTitle = QStringLiteral("Later");
        r.onSecondary = note("secondary");
        r.onClose = note("closed");
        bubble.show(r);
        ASSERT_NE(bubble.panel(), nullptr);
        EXPECT_EQ(bubble.drawnView(), nullptr) << "no art: a cloud";
        EXPECT_FALSE(bubble.panel()->clicksPassThrough()) << "a cloud with buttons takes clicks";
        QAbstractButton* button = buttonTitled(window(bubble), c.press);
        ASSERT_NE(button, nullptr);
        button->click();
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(bubble.panel(), nullptr);
        EXPECT_EQ(stage.currentOwner(), nullptr) << "the close reached the stage";
    }
}

// The cloud has exactly one button in each case, and onButton decides what it runs. With an action
// set, the press logs button and the link is left out; with a title but no action, the same OK
// runs the link; with no title, the button takes the link's own title. The close comes last each
// time.
TEST_F(SpeechBubbleTest, ACloudCarriesTheLinkOnItsFirstButtonOnlyWhenNeeded) {
    struct Case {
        const char* rule;
        std::optional<QString> buttonTitle;
        bool withOnButton;
        QString firstTitle;
        Log expected;
    };
    const Case cases[] = {
        {"no main button: the link takes the first button", std::nullopt, false, "Open Focus", {"link", "closed"}},
        {"a main button with an action: the link has no button and does not run",
         QStringLiteral("OK"),
         true,
         "OK",
         {"button", "closed"}},
        {"a main button without an action: pressing it runs the link",
         QStringLiteral("OK"),
         false,
         "OK",
         {"link", "closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        log.clear();
        SpeechBubbleController bubble(BubbleKind::suggestion, services());
        Request r = line();
        r.buttonTitle = c.buttonTitle;
        if (c.withOnButton) r.onButton = note("button");
        r.linkAction = SpeechBubbleController::LinkAction{QStringLiteral("Open Focus"), note("link")};
        r.onClose = note("closed");
        bubble.show(r);
        const auto buttons = buttonsIn<QPushButton>(window(bubble));
        ASSERT_EQ(buttons.size(), 1u);
        EXPECT_EQ(buttons[0]->text(), c.firstTitle);
        buttons[0]->click();
        EXPECT_EQ(log, c.expected);
    }
}

// The runs of spaces and the emoji give BubbleText::plain() something to change. The expected
// announcement has the prefix and the plain text with no Focus between them, which is how the test
// sees that a cloud drops the label.
TEST_F(SpeechBubbleTest, ACloudWithoutAnswersLetsClicksThroughAndIgnoresTheLabel) {
    SpeechBubbleController bubble(BubbleKind::pet, services());
    Request r = line(QStringLiteral("Purr…  two   more   minutes 🐾"));
    r.label = QStringLiteral("Focus");
    bubble.show(r);
    ASSERT_NE(bubble.panel(), nullptr);
    EXPECT_TRUE(bubble.panel()->clicksPassThrough());
    EXPECT_TRUE(buttonsIn<QPushButton>(window(bubble)).empty());
    const QString plain = BubbleText::plain(r.text);
    ASSERT_NE(plain, r.text) << "the line must change when normalised for this check to mean anything";
    ASSERT_EQ(announcer.said.size(), 1u);
    EXPECT_EQ(announcer.said[0].label, QStringLiteral("Mewtide: ") + plain);
    EXPECT_EQ(announcer.said[0].text, plain) << "screen readers hear the plain text only";
}

// A drawn bubble turns the main button's order round: the close is logged before the action, where
// a cloud runs the action first. The label counts here too, as a line of its own in the bubble and
// between the prefix and the text of the announcement.
TEST_F(SpeechBubbleTest, DrawnBubblesLabelTheirTextAndLeaveBeforeTheCallerActs) {
    useDrawnArt();
    SpeechBubbleController bubble(BubbleKind::focus, services());
    Request r = line(QStringLiteral("Break time  🐱"));
    r.label = QStringLiteral("Focus");
    r.buttonTitle = QStringLiteral("Start break");
    // Looks at the stage while it runs, because a check after the click could not tell whether the
    // owner was cleared before or after the action.
    r.onButton = [&] {
        log.push_back(stage.currentOwner() == nullptr ? "button after the stage was told" : "button too early");
    };
    r.secondaryTitle = QStringLiteral("Not now");
    r.linkAction = SpeechBubbleController::LinkAction{QStringLiteral("Open Focus"), note("link")};
    r.onClose = note("closed");
    bubble.show(r);
    ASSERT_NE(bubble.drawnView(), nullptr) << "with art: a drawn bubble";
    EXPECT_FALSE(bubble.panel()->clicksPassThrough());
    ASSERT_EQ(announcer.said.size(), 1u);
    EXPECT_EQ(announcer.said[0].label, QStringLiteral("Mewtide: Focus: Break time"));
    EXPECT_EQ(announcer.said[0].text, QStringLiteral("Break time"));

    auto* words = bubble.drawnView()->findChild<DrawnBubbleText*>();
    ASSERT_NE(words, nullptr);
    ASSERT_NE(words->labelLine(), nullptr);
    EXPECT_EQ(words->labelLine()->text(), QStringLiteral("Focus"));
    std::vector<QString> titles;
    std::vector<bool> semibold;
    for (QAbstractButton* link : words->linkButtons()) {
        titles.push_back(link->text());
        semibold.push_back(link->font().weight() == QFont::DemiBold);
        EXPECT_EQ(link->accessibleDescription(), QStringLiteral("Closes this message"));
    }
    EXPECT_EQ(titles, (std::vector<QString>{"Not now", "Open Focus", "Start break"}))
        << "the others first, the main answers last";
    EXPECT_EQ(semibold, (std::vector<bool>{false, true, true}));

    // Kept before the click because panel() is null afterwards; it is compared by address and not
    // dereferenced.
    AnchoredBubblePanel* shown = bubble.panel();
    words->linkButtons().back()->click();
    EXPECT_EQ(log, (Log{"closed", "button after the stage was told"}));
    EXPECT_EQ(bubble.panel(), nullptr);
    EXPECT_EQ(factory->leavingPanel(), shown) << "the factory plays the leave";
}

TEST_F(SpeechBubbleTest, ADrawnBubbleWithoutAnswersHasNoLinkRowAndLetsClicksThrough) {
    useDrawnArt();
    SpeechBubbleController bubble(BubbleKind::pet, services());
    bubble.show(line());
    ASSERT_NE(bubble.drawnView(), nullptr);
    EXPECT_TRUE(bubble.panel()->clicksPassThrough());
    EXPECT_TRUE(bubble.drawnView()->findChild<DrawnBubbleText*>()->linkButtons().empty());
}

TEST_F(SpeechBubbleTest, HighContrastGivesTheCloudEvenWithArt) {
    useDrawnArt();
    appearance.contrast = true;
    SpeechBubbleController bubble(BubbleKind::pet, services());
    bubble.show(line());
    ASSERT_NE(bubble.panel(), nullptr);
    EXPECT_EQ(bubble.drawnView(), nullptr);
}

// The first bubble opens at 0 s and would end at 5 s; the second opens at 2 s and ends at 7 s. The
// clock stops at 5.5 s, where a leftover first timer would have closed the wrong bubble, at 7.1 s,
// where the second is fading with its panel still up, and at 7.3 s, where the fade is over and the
// stage is free.
TEST_F(SpeechBubbleTest, TheTimerOfAReplacedBubbleDoesNothing) {
    SpeechBubbleController bubble(BubbleKind::pet, services());
    Request first = line(QStringLiteral("first"));
    first.onClose = note("first closed");
    bubble.show(first);
    clock.advance(2);
    Request second = line(QStringLiteral("second"));
    second.onClose = note("second closed");
    bubble.show(second);
    EXPECT_EQ(log, (Log{"first closed"})) << "the first went before the second was built";
    AnchoredBubblePanel* secondPanel = bubble.panel();
    ASSERT_NE(secondPanel, nullptr);

    clock.advance(3.5);  // the first bubble's 5 s are up
    EXPECT_EQ(bubble.panel(), secondPanel);
    EXPECT_EQ(log, (Log{"first closed"}));

    clock.advance(1.6);  // the second's 5 s are up at 7 s: it fades
    EXPECT_EQ(bubble.panel(), secondPanel) << "still fading";
    clock.advance(0.2);
    EXPECT_EQ(bubble.panel(), nullptr);
    EXPECT_EQ(log, (Log{"first closed", "second closed"}));
    EXPECT_EQ(stage.currentOwner(), nullptr);
}

// The generation rises even with no bubble to close. The stage tells owners apart by address, so
// the plain int can hold the stage and a close reported by this controller leaves it there.
TEST_F(SpeechBubbleTest, DismissWithNothingShownStillCountsAndReportsButRunsNothing) {
    SpeechBubbleController bubble(BubbleKind::pet, services());
    int other = 0;
    stage.request(
        BubbleKind::focus, &other, [] {}, [] {});
    const int before = bubble.generation();
    bubble.dismiss();
    EXPECT_EQ(bubble.generation(), before + 1);
    EXPECT_EQ(stage.currentOwner(), &other) << "a close from another owner changes nothing";
    EXPECT_TRUE(log.empty());
}

// Two waits overlap: the gate holds the suggestion while the menu is open, and the stage keeps the
// wrap-up behind the suggestion. The suggestion owns the stage from its request on, not from its
// appearance. If its replay reported a close, the stage would take it for finished and bring up
// the wrap-up after the 0.6 s gap, which the 1 s step below would reveal.
TEST_F(SpeechBubbleTest, APresentationReplayedAfterTheMenuClosesKeepsItsPlaceOnTheStage) {
    SpeechBubbleController pet(BubbleKind::pet, services());
    SpeechBubbleController suggestion(BubbleKind::suggestion, services());
    SpeechBubbleController wrapUp(BubbleKind::wrapUp, services());
    pet.show(line(QStringLiteral("purr")));
    gate.menuOpened();
    suggestion.show(line(QStringLiteral("A sip of water?")));  // replaces the pet bubble; deferred
    wrapUp.show(line(QStringLiteral("What a day")));           // waits behind the suggestion
    EXPECT_EQ(suggestion.panel(), nullptr) << "held while the menu is open";
    EXPECT_EQ(stage.currentOwner(), &suggestion);

    gate.menuClosed();
    clock.advance(0.25);
    ASSERT_NE(suggestion.panel(), nullptr) << "replayed";
    EXPECT_EQ(stage.currentOwner(), &suggestion) << "the replay reported no close of its own";
    clock.advance(1);
    EXPECT_EQ(wrapUp.panel(), nullptr) << "no second bubble 0.6 s later";
    EXPECT_TRUE(stage.hasWaiting());

    suggestion.dismiss();
    clock.advance(0.6);
    EXPECT_NE(wrapUp.panel(), nullptr) << "the wrap-up comes after the suggestion really closed";
}

// Closing a bubble that the gate still holds has to cancel its replay too. A replay that went on
// 0.25 s after the menu closed would put up a bubble beside the reminder that now owns the stage.
TEST_F(SpeechBubbleTest, ADeferredPresentationIsVoidedWhenItsBubbleWasClosedMeanwhile) {
    SpeechBubbleController suggestion(BubbleKind::suggestion, services());
    gate.menuOpened();
    suggestion.show(line());
    int reminder = 0;
    stage.request(
        BubbleKind::reminder, &reminder, [] {}, [] {});  // dismisses the deferred suggestion
    gate.menuClosed();
    clock.advance(0.3);
    EXPECT_EQ(suggestion.panel(), nullptr) << "a stale replay does not show";
    EXPECT_EQ(stage.currentOwner(), &reminder);
}

// Both requests come from one controller, so a close reported by the replay would name the very
// owner that is about to show, and the stage would be left without an owner while a panel is up.
// The first bubble goes during the second show(), before the menu closes, as its log entry proves.
TEST_F(SpeechBubbleTest, AReplayClosesThisControllersOldBubbleWithoutTellingTheStage) {
    SpeechBubbleController pet(BubbleKind::pet, services());
    Request first = line(QStringLiteral("first"));
    first.onClose = note("first closed");
    pet.show(first);
    gate.menuOpened();
    pet.show(line(QStringLiteral("second")));  // pet replaces pet: the first is dismissed by the stage
    EXPECT_EQ(log, (Log{"first closed"}));
    gate.menuClosed();
    clock.advance(0.25);
    ASSERT_NE(pet.panel(), nullptr);
    EXPECT_EQ(stage.currentOwner(), &pet);
}

// The menu closes at 0 s and opens again at 0.1 s, before the replay is due. Advancing by a full
// replayDelay passes that moment, and the replay has to hold the bubble again rather than show or
// drop it. The second close is then given a whole delay of its own.
TEST_F(SpeechBubbleTest, AMenuReopenedBeforeTheReplayHoldsTheBubbleAgain) {
    SpeechBubbleController suggestion(BubbleKind::suggestion, services());
    gate.menuOpened();
    suggestion.show(line());
    gate.menuClosed();
    clock.advance(0.1);
    gate.menuOpened();
    clock.advance(BubbleGate::replayDelay);
    EXPECT_EQ(suggestion.panel(), nullptr) << "not over the menu that opened again";
    EXPECT_EQ(stage.currentOwner(), &suggestion) << "still the stage's current bubble";

    gate.menuClosed();
    clock.advance(BubbleGate::replayDelay);
    EXPECT_NE(suggestion.panel(), nullptr) << "shown once the menu closed for good";
    EXPECT_EQ(stage.currentOwner(), &suggestion);
}

// The count follows the panel: right after show() it is 1 in the first case and 0 in the other
// four, and a withdrawn request stays at 0 for good.
TEST_F(SpeechBubbleTest, OnShownRunsOnceTheBubbleIsOnScreenNotWhileItWaits) {
    struct Case {
        const char* rule;
        bool behindReminder;
        bool behindMenu;
        bool withdrawn;
        int shown;
    };
    const Case cases[] = {
        {"on screen at once", false, false, false, 1},
        {"waiting in the stage, then on screen", true, false, false, 1},
        {"held by the menu, then on screen", false, true, false, 1},
        {"withdrawn while it waits in the stage", true, false, true, 0},
        {"withdrawn while the menu holds it", false, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        int reminder = 0;
        if (c.behindReminder)
            stage.request(
                BubbleKind::reminder, &reminder, [] {}, [] {});
        if (c.behindMenu) gate.menuOpened();
        SpeechBubbleController wrapUp(BubbleKind::wrapUp, services());
        int shown = 0;
        Request r = line(QStringLiteral("What a day"));
        r.onShown = [&] { ++shown; };
        wrapUp.show(r);
        EXPECT_EQ(shown, wrapUp.panel() ? 1 : 0);
        if (c.withdrawn) wrapUp.withdraw();
        // Where no reminder took the stage this names an owner the stage does not have and changes
        // nothing, so the five cases can share the line.
        stage.closed(&reminder);
        if (c.behindMenu) gate.menuClosed();
        // 1 s covers the stage's 0.6 s gap and the menu's replay delay and stays under the
        // bubble's own 5 s, so a shown bubble is still up for the check.
        clock.advance(1);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(wrapUp.panel() != nullptr, c.shown == 1);
        wrapUp.dismiss();
        clock.advance(1);
    }
}

// The predicate given to show() is asked when the request leaves the queue and not when it joins:
// the second case answers false from the start and yet counts as waiting. A dropped request must
// not become the stage's owner either, or later bubbles would wait behind something that is not
// there.
TEST_F(SpeechBubbleTest, WithdrawAndStillWantedDropWaitingRequests) {
    struct Case {
        const char* rule;
        bool withdraw;
        bool stillWanted;
    };
    const Case cases[] = {
        {"withdrawn while waiting", true, true},
        {"no longer wanted as it leaves the queue", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        int reminder = 0;
        stage.request(
            BubbleKind::reminder, &reminder, [] {}, [] {});
        SpeechBubbleController suggestion(BubbleKind::suggestion, services());
        const bool wanted = c.stillWanted;
        suggestion.show(line(), [wanted] { return wanted; });
        EXPECT_TRUE(stage.hasWaiting());
        if (c.withdraw) suggestion.withdraw();
        stage.closed(&reminder);
        clock.advance(1);
        EXPECT_EQ(suggestion.panel(), nullptr);
        EXPECT_EQ(stage.currentOwner(), nullptr);
    }
}

}  // namespace
