#include "Bubbles/ReminderBubbleController.h"

#include "Bubbles/BubblePresenterFixture.h"
#include "Bubbles/BubbleText.h"
#include "Bubbles/DrawnBubbleText.h"
#include "Bubbles/DrawnBubbleView.h"

#include <QPushButton>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

class ReminderBubbleTest : public BubblePresenterFixture {
protected:
    std::unique_ptr<ReminderBubbleController> makeBubble() {
        auto bubble = std::make_unique<ReminderBubbleController>(services(), [this] { return &anchor; });
        bubble->onAction = [this](ReminderUserAction action, QUuid id) {
            answers.push_back({action, id});
            log.push_back(std::string("action ") + actionIdentifier(action).toStdString() +
                          (stage.currentOwner() ? " (stage still counting it)" : ""));
        };
        return bubble;
    }
    struct Answer {
        ReminderUserAction action;
        QUuid id;
        bool operator==(const Answer&) const = default;
    };
    const ReminderOccurrence occurrence{QUuid::createUuid(), ReminderKind::stand};
    std::vector<Answer> answers;
};

TEST_F(ReminderBubbleTest, CloudButtonsAnswerAndTheBubbleStaysUntilDismissed) {
    auto bubble = makeBubble();
    bubble->show(occurrence, QStringLiteral("Time to stand up for a moment."), 15);
    ASSERT_TRUE(bubble->isOnScreen());
    EXPECT_EQ(bubble->drawnView(), nullptr);
    EXPECT_FALSE(bubble->panel()->clicksPassThrough());
    std::vector<QString> titles, hints;
    for (QPushButton* button : buttonsIn<QPushButton>(bubble->panel()->window())) {
        titles.push_back(button->text());
        hints.push_back(button->accessibleDescription());
    }
    EXPECT_EQ(titles, (std::vector<QString>{"Skip", "Snooze 15 min", "Doing it"}));
    EXPECT_EQ(hints, (std::vector<QString>{"Skips this reminder", "Shows this reminder again in 15 minutes",
                                           "Marks this reminder as done"}));

    buttonTitled(bubble->panel()->window(), QStringLiteral("Snooze 15 min"))->click();
    EXPECT_EQ(answers, (std::vector<Answer>{{ReminderUserAction::snooze, occurrence.id}}));
    EXPECT_TRUE(bubble->isOnScreen()) << "the owner takes a cloud down";
    EXPECT_EQ(stage.currentOwner(), bubble.get());
    bubble->dismiss();
    EXPECT_FALSE(bubble->isOnScreen());
    EXPECT_EQ(stage.currentOwner(), nullptr);
}

TEST_F(ReminderBubbleTest, DrawnLinksReadSnoozeSkipThenDoingItAndTheAnswerComesAfterTheLeave) {
    useDrawnArt();
    auto bubble = makeBubble();
    bubble->show(occurrence, QStringLiteral("Time for a little stretch."), 15);
    ASSERT_NE(bubble->drawnView(), nullptr);
    auto* words = bubble->drawnView()->findChild<DrawnBubbleText*>();
    ASSERT_NE(words, nullptr);
    std::vector<QString> titles, hints;
    std::vector<bool> semibold;
    for (QAbstractButton* link : words->linkButtons()) {
        titles.push_back(link->text());
        hints.push_back(link->accessibleDescription());
        semibold.push_back(link->font().weight() == QFont::DemiBold);
    }
    EXPECT_EQ(titles, (std::vector<QString>{"Snooze 15 min", "Skip", "Doing it"}));
    EXPECT_EQ(hints, (std::vector<QString>{"Shows this reminder again in 15 minutes", "Skips this reminder",
                                           "Marks this reminder as done"}));
    EXPECT_EQ(semibold, (std::vector<bool>{false, false, true})) << "only the main answer is semibold";
    EXPECT_GT(words->linkButtons().back()->font().pixelSize(), words->linkButtons().front()->font().pixelSize());

    AnchoredBubblePanel* shown = bubble->panel();
    words->linkButtons().back()->click();
    EXPECT_EQ(log, (std::vector<std::string>{"action done"})) << "the stage was told before the answer";
    EXPECT_EQ(answers, (std::vector<Answer>{{ReminderUserAction::done, occurrence.id}}));
    EXPECT_FALSE(bubble->isOnScreen()) << "no panel while the leave plays";
    EXPECT_EQ(factory->leavingPanel(), shown);
}

TEST_F(ReminderBubbleTest, BothLooksSpeakTheNormalisedLine) {
    const QString line = QStringLiteral("Time   for  two sips 💧");
    const QString plain = BubbleText::plain(line);
    ASSERT_NE(plain, line);
    for (const bool drawn : {false, true}) {
        SCOPED_TRACE(drawn ? "drawn" : "cloud");
        if (drawn) useDrawnArt();
        announcer.said.clear();
        auto bubble = makeBubble();
        bubble->show(occurrence, line, 5);
        ASSERT_EQ(bubble->drawnView() != nullptr, drawn);
        ASSERT_EQ(announcer.said.size(), 1u);
        EXPECT_EQ(announcer.said[0].label, QStringLiteral("Mewtide reminder: ") + plain);
        EXPECT_EQ(announcer.said[0].text, plain);
        bubble->dismiss();
    }
}

TEST_F(ReminderBubbleTest, ANewReminderTakesTheOldOneDownAtOnce) {
    auto bubble = makeBubble();
    bubble->show(occurrence, QStringLiteral("first"), 5);
    QPointer<QWidget> first = bubble->panel()->window();
    bubble->show({QUuid::createUuid(), ReminderKind::water}, QStringLiteral("second"), 5);
    ASSERT_TRUE(bubble->isOnScreen());
    EXPECT_NE(bubble->panel()->window(), first.data());
    EXPECT_TRUE(first.isNull() || !first->isVisible()) << "no leave animation for the old one";
}

TEST_F(ReminderBubbleTest, ItDisplacesAnyBubbleAndASecondDismissOnlyReportsToTheStage) {
    SpeechBubbleController focus(BubbleKind::focus, services());
    SpeechBubbleController::Request r;
    r.text = QStringLiteral("Focus time");
    r.above = &anchor;
    r.onClose = note("focus closed");
    focus.show(r);
    auto bubble = makeBubble();
    bubble->show(occurrence, QStringLiteral("Stand up"), 5);
    EXPECT_EQ(log, (std::vector<std::string>{"focus closed"}));
    EXPECT_EQ(stage.currentOwner(), bubble.get());

    bubble->dismiss();
    clock.advance(0.6);
    ASSERT_NE(focus.panel(), nullptr) << "the displaced focus bubble comes back";
    bubble->dismiss();
    EXPECT_EQ(stage.currentOwner(), &focus) << "a second dismiss changes nothing on the stage";
    EXPECT_NE(focus.panel(), nullptr);
}

TEST_F(ReminderBubbleTest, DefersThroughTheMenuGate) {
    auto bubble = makeBubble();
    int ran = 0;
    EXPECT_FALSE(bubble->deferWhileMenuOpen([&] { ++ran; }));
    EXPECT_EQ(ran, 1) << "runs at once while the menu is closed";
    gate.menuOpened();
    EXPECT_TRUE(bubble->deferWhileMenuOpen([&] { ++ran; }));
    EXPECT_EQ(ran, 1);
    gate.menuClosed();
    clock.advance(0.25);
    EXPECT_EQ(ran, 2);
}

TEST_F(ReminderBubbleTest, AnswersAfterTheControllerIsGoneDoNothing) {
    auto bubble = makeBubble();
    bubble->show(occurrence, QStringLiteral("Stand up"), 5);
    QPointer<QAbstractButton> done = buttonTitled(bubble->panel()->window(), QStringLiteral("Doing it"));
    ASSERT_FALSE(done.isNull());
    bubble.reset();
    if (done) done->click();
    EXPECT_TRUE(answers.empty());
}

}  // namespace
