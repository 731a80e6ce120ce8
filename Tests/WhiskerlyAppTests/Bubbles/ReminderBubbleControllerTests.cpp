#include "Bubbles/ReminderBubbleController.h"

#include "Bubbles/BubblePresenterFixture.h"
#include "Bubbles/BubbleText.h"
#include "Bubbles/DrawnBubbleText.h"
#include "Bubbles/DrawnBubbleView.h"
#include "Platform/ProbeProcess.h"
#include "Platform/X11Desktop.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <optional>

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

// Clicks at the middle of a link's word, delivered to the drawn view as the window system
// delivers them (the words themselves take no clicks).
void clickDrawnLink(DrawnBubbleView* view, size_t link, int presses = 1) {
    QAbstractButton* word = view->findChild<DrawnBubbleText*>()->linkButtons().at(link);
    const QPoint inView = word->mapTo(view, word->rect().center());
    QWidget* target = view->childAt(inView) ? view->childAt(inView) : view;
    const QPoint at = target->mapFrom(view, inView);
    for (int i = 0; i < presses; ++i) {
        if (i == 0) {
            QTest::mousePress(target, Qt::LeftButton, {}, at);
        } else {
            // Qt turns a second press soon after the first into a double click.
            QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(at), QPointF(target->mapToGlobal(at)),
                              Qt::LeftButton, Qt::LeftButton, {});
            QCoreApplication::sendEvent(target, &twice);
        }
        QTest::mouseRelease(target, Qt::LeftButton, {}, at);
    }
}

// However many clicks reach a drawn bubble before its leave takes the input away, it answers
// once; a click still on its way to a bubble that has been replaced answers nothing.
TEST_F(ReminderBubbleTest, ADrawnBubbleAnswersOnceAndOnlyWhileItIsShown) {
    useDrawnArt();
    auto bubble = makeBubble();
    bubble->show(occurrence, QStringLiteral("Stand up"), 5);
    ASSERT_NE(bubble->drawnView(), nullptr);
    QTest::qWait(450);  // grown in: it takes clicks
    ASSERT_TRUE(bubble->drawnView()->isInteractive());
    clickDrawnLink(bubble->drawnView(), 1, 3);
    EXPECT_EQ(answers, (std::vector<Answer>{{ReminderUserAction::skip, occurrence.id}}));

    answers.clear();
    bubble->show(occurrence, QStringLiteral("Stand up"), 5);
    QTest::qWait(450);
    QPointer<DrawnBubbleView> replaced = bubble->drawnView();
    const ReminderOccurrence next{QUuid::createUuid(), ReminderKind::water};
    bubble->show(next, QStringLiteral("Drink"), 5);
    ASSERT_TRUE(replaced);
    clickDrawnLink(replaced, 0);
    EXPECT_TRUE(answers.empty()) << "the replaced bubble answered";
    EXPECT_TRUE(bubble->isOnScreen()) << "the new bubble stays";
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

// Drives the bubble probe's reminder mode on a 640 x 480 desktop: real reminder bubbles at a
// stand-in cat, over a backdrop that reports the clicks that reach it.
class ReminderProbe {
public:
    explicit ReminderProbe(const X11Desktop& desktop)
        : desktop_(desktop),
          process_(desktop, QStringLiteral(WHISKERLY_BUBBLE_PROBE), {QStringLiteral("--reminder")},
                   ProbeProcess::Ending::quitCommand) {
        ready_ = !process_.await(QStringLiteral("ready"), 15000).isEmpty();
    }
    bool isReady() const { return ready_; }

    struct Bubble {
        QRect frame;
        std::vector<QRectF> words;  // the links' words at rest, in root coordinates
    };
    // A new reminder bubble with the cat's left edge at `catX`, once it takes clicks.
    std::optional<Bubble> show(int catX) {
        const QString shown = process_.ask(QStringLiteral("show %1").arg(catX), QStringLiteral("shown "));
        const QString links = process_.await(QStringLiteral("links"));
        if (shown.isEmpty() || links.isEmpty()) return std::nullopt;
        Bubble bubble{rect(shown.section(u' ', 2, 2)).toRect(), {}};
        for (const QString& word : links.split(u' ', Qt::SkipEmptyParts).mid(1)) bubble.words.push_back(rect(word));
        return bubble;
    }
    // Shows one and returns as soon as it is on screen, growing in.
    QString showGrowing(int catX) {
        return process_.ask(QStringLiteral("show %1").arg(catX), QStringLiteral("shown "));
    }
    // The answers and backdrop clicks within `ms`.
    QStringList outcomes(int ms) { return outcomesIn(process_.takeLines(ms)); }
    void dismiss() { process_.ask(QStringLiteral("dismiss"), QStringLiteral("dismissed")); }

    enum class Press { quick, held };
    // What a real click at `at` did: the answers and backdrop clicks it caused, in order.
    QStringList click(QPoint at, Press press = Press::quick, int clicks = 1) {
        process_.takeLines(0);
        QStringList steps{QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())};
        for (int i = 0; i < clicks; ++i) {
            if (i > 0) steps << QStringLiteral("sleep") << QStringLiteral("0.04");
            if (press == Press::held)
                steps << QStringLiteral("mousedown") << QStringLiteral("1") << QStringLiteral("sleep")
                      << QStringLiteral("0.15") << QStringLiteral("mouseup") << QStringLiteral("1");
            else
                steps << QStringLiteral("click") << QStringLiteral("1");
        }
        desktop_.run(QStringLiteral("xdotool"), steps);
        QStringList outcomes;
        // Whatever came within a while after the first outcome: a second answer would show.
        waitUntil([&] {
            outcomes += outcomesIn(process_.takeLines(20));
            return !outcomes.isEmpty();
        }, 2000);
        outcomes += outcomesIn(process_.takeLines(150));
        return outcomes;
    }
    // The pointer goes where no bubble is, so that nothing holds the float.
    void pointerAway() {
        desktop_.run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
    }

private:
    static QRectF rect(const QString& text) {
        const QStringList v = text.split(u',');
        return v.size() == 4 ? QRectF(v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble()) : QRectF();
    }
    static QStringList outcomesIn(const QStringList& lines) {
        QStringList found;
        for (const QString& line : lines)
            if (line.startsWith(u"answer ") || line.startsWith(u"behind ")) found << line;
        return found;
    }

    const X11Desktop& desktop_;
    ProbeProcess process_;
    bool ready_ = false;
};

// Where a link must take clicks, from its word: the word's line and 4 points above and below
// it, 6 points higher still for the float, and sideways to short of half way to the next word
// (a point wide strip at the middle belongs to neither), 8 points at the row's ends.
std::vector<QRectF> expectedLinkAreas(const std::vector<QRectF>& words) {
    std::vector<QRectF> areas;
    for (size_t i = 0; i < words.size(); ++i) {
        const double left = i == 0 ? 8 : (words[i].left() - words[i - 1].right()) / 2 - 1;
        const double right = i + 1 == words.size() ? 8 : (words[i + 1].left() - words[i].right()) / 2 - 1;
        areas.push_back(words[i].adjusted(-left, -4 - 6, right, 4));
    }
    return areas;
}

// Point k of a 5 x 4 grid spread over the area, half a pixel in from its edges, on a pixel.
QPoint pointOfArea(const QRectF& area, int k) {
    const double x = area.left() + 0.5 + (area.width() - 1) * (k % 5) / 4.0;
    const double y = area.top() + 0.5 + (area.height() - 1) * (k / 5) / 3.0;
    return {int(std::floor(x)), int(std::floor(y))};
}

// A private desktop with a window manager and a compositor, and the reminder probe on it.
struct ReminderBubbleClicks : ::testing::Test {
    X11Desktop desktop;
    std::optional<ReminderProbe> probe;

    void SetUp() override {
        const X11Desktop::Parts parts{.windowManager = true, .compositor = true};
        const QStringList missing = X11Desktop::missingPrograms(parts, {QStringLiteral("xdotool")});
        if (!missing.isEmpty()) GTEST_SKIP() << "not installed: " << missing.join(u' ').toStdString();
        const QString failure = desktop.start(parts);
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        probe.emplace(desktop);
        ASSERT_TRUE(probe->isReady()) << "the probe did not start";
    }
};

// Real clicks on a drifting reminder bubble: every point of a link's area answers with that
// link, once, pressed quickly or held as a hand does, whatever the float did meanwhile. One case
// per link, each on a desktop of its own, so that the three can run side by side.
class ReminderBubbleLinkClicks : public ReminderBubbleClicks, public ::testing::WithParamInterface<int> {};

TEST_P(ReminderBubbleLinkClicks, EveryPointOfTheLinksAreaAnswersOnceWhileTheBubbleDrifts) {
    const int link = GetParam();
    // Five bubbles: the cat from the left edge to the right one, so the bubble opens on
    // either side of the head.
    const int catPlaces[] = {20, 150, 260, 380, 500};
    const char* answers[] = {"answer snooze", "answer skip", "answer done"};
    // How long after it takes clicks each bubble is clicked: at rest, a quarter and half way up
    // the float's 1.8 s rise, where the words move fastest. The moments go on from one link to
    // the next, so each point of the grid meets a different one for each link.
    const int drift[] = {0, 450, 900};
    for (int k = 0; k < 20; ++k) {
        const int shown = link * 20 + k;
        const int catX = catPlaces[k % 5];
        SCOPED_TRACE(QStringLiteral("link %1, point %2, cat at %3").arg(link).arg(k).arg(catX).toStdString());
        probe->pointerAway();
        const auto bubble = probe->show(catX);
        ASSERT_TRUE(bubble) << "no bubble took clicks";
        ASSERT_EQ(bubble->words.size(), 3u);
        spin(drift[shown % 3]);
        const QPoint at = pointOfArea(expectedLinkAreas(bubble->words)[size_t(link)], k);
        const auto press = k % 2 ? ReminderProbe::Press::held : ReminderProbe::Press::quick;
        EXPECT_EQ(probe->click(at, press).join(u", ").toStdString(), answers[link])
            << "at " << at.x() << ", " << at.y();
    }
}

std::string reminderLinkName(const ::testing::TestParamInfo<int>& info) {
    const char* names[] = {"snooze", "skip", "done"};
    return names[info.param];
}
INSTANTIATE_TEST_SUITE_P(Links, ReminderBubbleLinkClicks, ::testing::Values(0, 1, 2), reminderLinkName);

// Bullets, the clear corners and the margin under the line pass the click to the window below,
// the bubble opening on either side of the head.
TEST_F(ReminderBubbleClicks, BulletsAndClearCornersPassTheClickToTheWindowBelow) {
    const int catPlaces[] = {20, 150, 260, 380, 500};
    for (const int catX : catPlaces) {
        SCOPED_TRACE(QStringLiteral("cat at %1").arg(catX).toStdString());
        probe->pointerAway();
        const auto bubble = probe->show(catX);
        ASSERT_TRUE(bubble);
        ASSERT_EQ(bubble->words.size(), 3u);
        const std::vector<QRectF>& w = bubble->words;
        struct Case {
            const char* rule;
            QPoint at;
        };
        const Case misses[] = {
            {"the bullet between snooze and skip",
             {int(std::floor((w[0].right() + w[1].left()) / 2)), int(w[0].center().y())}},
            {"the bullet between skip and doing it",
             {int(std::floor((w[1].right() + w[2].left()) / 2)), int(w[1].center().y())}},
            {"the clear corner of the bubble's window, outside the cloud",
             bubble->frame.topLeft() + QPoint(3, 3)},
            {"just under the line, past the margin", {int(w[1].center().x()), int(w[1].bottom()) + 6}},
        };
        for (const Case& c : misses) {
            SCOPED_TRACE(c.rule);
            EXPECT_EQ(probe->click(c.at).join(u", ").toStdString(),
                      QStringLiteral("behind %1 %2").arg(c.at.x()).arg(c.at.y()).toStdString());
        }
        probe->dismiss();
    }
}

// A bubble clicked as it grows lets the clicks through; one clicked again and again answers
// once, the later clicks going through the leaving bubble or falling on it unanswered.
TEST_F(ReminderBubbleClicks, ABubbleGrowingOrLeavingActsOnceOrNotAtAll) {

    // Where "Skip" shows, learnt from a first bubble.
    probe->pointerAway();
    const auto first = probe->show(260);
    ASSERT_TRUE(first && first->words.size() == 3u);
    const QPoint skip = first->words[1].center().toPoint();
    probe->dismiss();

    using Press = ReminderProbe::Press;
    struct Case {
        const char* rule;
        std::optional<int> afterMs;  // after the bubble takes clicks; none: while it grows in
        Press press;
        int clicks;
        qsizetype answers;
    };
    const Case cases[] = {
        {"clicked while it grows: through to the window below", std::nullopt, Press::quick, 1, 0},
        {"a double click while it drifts", 200, Press::quick, 2, 1},
        {"three clicks, the later ones while it leaves", 700, Press::quick, 3, 1},
        {"two held clicks", 1200, Press::held, 2, 1},
    };
    const QString behind = QStringLiteral("behind %1 %2").arg(skip.x()).arg(skip.y());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        probe->pointerAway();
        QStringList outcome;
        if (c.afterMs) {
            ASSERT_TRUE(probe->show(260));
            spin(*c.afterMs);
            outcome = probe->click(skip, c.press, c.clicks);
        } else {
            ASSERT_FALSE(probe->showGrowing(260).isEmpty());
            // Mapped and framed by the window manager, half way into its 0.35 s grow-in.
            spin(150);
            outcome = probe->click(skip, c.press, c.clicks);
            // Past the grow-in: nothing answers late.
            outcome += probe->outcomes(600);
        }
        EXPECT_EQ(outcome.count(QStringLiteral("answer skip")), c.answers) << outcome.join(u", ").toStdString();
        for (const QString& other : outcome) {
            if (other != QLatin1String("answer skip")) {
                EXPECT_EQ(other.toStdString(), behind.toStdString());
            }
        }
        if (!c.afterMs) {
            EXPECT_TRUE(outcome.contains(behind)) << "the click went through the growing bubble";
        }
        probe->dismiss();
    }
}

}  // namespace

