/*
 * Drives CatInteractions with plain values and recording callbacks in place of a cat, bubbles and
 * sound. PetWorld answers what the handlers ask and keeps what they request, the tests move the
 * clock by hand, and PetRolls scripts the random draws. The callbacks read the world at the moment
 * they are called, so a test can change a field between two calls. They hold a pointer to it, so
 * the world must stay in place and outlive the handlers.
 */
#include "App/CatInteractions.h"

#include "Lines/SleepyPet.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

using namespace whiskerly;

namespace {

// Answers the rolls it was given, then `rest` for every further draw.
class PetRolls final : public RandomSource {
public:
    // The default rest of 0.9 lies above both the 0.25 and the 0.5 chance, so a pet with no
    // scripted rolls stays a plain pet. A rest of -1 does the opposite: a draw nobody planned
    // would win its chance and change the outcome.
    explicit PetRolls(std::deque<double> rolls, double rest = 0.9) : rolls_(std::move(rolls)), rest_(rest) {}
    double nextDouble() override {
        ++draws;
        if (rolls_.empty()) return rest_;
        const double value = rolls_.front();
        rolls_.pop_front();
        return value;
    }
    // Counts the draws answered by rest_ too, so a test can tell how many rolls a pet cost.
    int draws = 0;

private:
    std::deque<double> rolls_;
    double rest_;
};

// Turns an interrupt into a name that can be compared and printed in a failed expectation. A kind
// without a branch of its own becomes "other", which no test here expects.
std::string interruptName(const CatInterrupt& what) {
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, CatInterrupts::Pet>) return "pet";
            else if constexpr (std::is_same_v<T, CatInterrupts::StretchNow>) return "stretchNow";
            else if constexpr (std::is_same_v<T, CatInterrupts::SleepyPet>) return "sleepyPet";
            else if constexpr (std::is_same_v<T, CatInterrupts::SleepyPetSnooze>) return "sleepyPetSnooze";
            else if constexpr (std::is_same_v<T, CatInterrupts::Hide>) return "hide";
            else return "other";
        },
        what);
}

// The visible frame equals the whole frame, so no part of the screen is taken up by panels.
ScreenInfo screen(const QString& id, double x) {
    ScreenInfo info;
    info.id = id;
    info.frame = Rect{x, 0, 1920, 1080};
    info.visibleFrame = info.frame;
    return info;
}

// A cat, its bubbles and switches as plain values the tests set.
struct PetWorld {
    // The defaults describe a visible, idle cat with no bubble open and its switches on; a test
    // sets just the values it is about.
    CatState state = CatState::idle;
    bool napping = false;
    bool hidden = false;
    bool reminderShown = false;
    bool focusShown = false;
    bool wrapUpShown = false;
    bool petShown = false;
    bool petSound = true;
    std::optional<bool> feelings = true;
    bool sadAccepted = true;
    bool hopDownPossible = true;
    std::optional<QString> catScreenID;
    // Side by side: the second screen begins at x 1920, where the first one ends.
    std::vector<ScreenInfo> screens{screen("screen-1", 0), screen("screen-2", 1920)};
    std::optional<ScreenInfo> chosen;

    // The fields from here to petDismissals are records, filled by the callbacks in the order of
    // the calls.
    std::vector<std::string> interrupts;
    int meows = 0;
    std::vector<int> linesAskedFor;
    std::vector<QString> bubbles;
    std::vector<std::pair<double, bool>> sadRequests;
    std::vector<QString> hoppedDownOn;
    std::vector<bool> menusOpened;
    int petDismissals = 0;

    // Passing false leaves the whole cat group of callbacks unset, which is how the handlers meet
    // a world without a cat.
    CatInteractions::Collaborators collaborators(bool withCat = true) {
        CatInteractions::Collaborators c;
        if (withCat) {
            c.cat.state = [this] { return state; };
            c.cat.isNapping = [this] { return napping; };
            c.cat.isHidden = [this] { return hidden; };
            c.cat.interrupt = [this](CatInterrupt what) { interrupts.push_back(interruptName(what)); };
            c.cat.hopDown = [this](const ScreenInfo& on) { hoppedDownOn.push_back(on.id); };
            // The request is recorded before the answer is given, so a refused sad moment counts
            // in sadRequests as well.
            c.cat.beSad = [this](double seconds, bool pass) {
                sadRequests.emplace_back(seconds, pass);
                return sadAccepted;
            };
            c.cat.canHopDown = [this](const ScreenInfo&) { return hopDownPossible; };
            c.cat.screenID = [this] { return catScreenID; };
        }
        c.bubbles.reminderShown = [this] { return reminderShown; };
        c.bubbles.focusShown = [this] { return focusShown; };
        c.bubbles.wrapUpShown = [this] { return wrapUpShown; };
        c.bubbles.petShown = [this] { return petShown; };
        c.bubbles.dismissPet = [this] { ++petDismissals; };
        // The duration is checked here, so every test that brings up a bubble also checks that it
        // was asked for 5 seconds.
        c.bubbles.requestPet = [this](const QString& text, double seconds) {
            EXPECT_EQ(seconds, 5);
            bubbles.push_back(text);
        };
        c.petSoundOn = [this] { return std::optional<bool>(petSound); };
        c.showFeelings = [this] { return feelings; };
        c.playPetSound = [this] { ++meows; };
        // Receives the number of recent pets, the one being made included, and puts it into the
        // text.
        c.petLine = [this](int recent) {
            linesAskedFor.push_back(recent);
            return QStringLiteral("Purr x%1").arg(recent);
        };
        // Drops the optional address from a line, so the bubbles hold the text without its
        // placeholder.
        c.voice = [](const QString& line) { return QString(line).replace(QStringLiteral("{, pal}"), QString()); };
        c.screens = [this] { return screens; };
        c.chosenScreen = [this] { return chosen; };
        // Keeps only whether hopping down was offered; one entry stands for one opened menu.
        c.openMenu = [this](Point, QWidget*, bool hopDown) { menusOpened.push_back(hopDown); };
        return c;
    }
};

// Gives the size of the list when the line is not in it, so the argument has to be one of
// SleepyPet's lines.
int indexOfLine(const QString& line) {
    const auto& all = SleepyPet::lines();
    return static_cast<int>(std::find(all.begin(), all.end(), line) - all.begin());
}

// The roll that picks line `index` of all eight.
double rollFor(int index) { return (index + 0.5) / 8.0; }

TEST(CatInteractions, PettingEverySecondMeowsEveryOtherSecondAndSpeaksEveryTwentySeconds) {
    PetWorld world;
    FixedClock clock(Date(1000));
    PetRolls rolls({});  // every roll 0.9: a plain pet
    CatInteractions handlers(world.collaborators(), clock, rolls);

    // Twenty-six pets, at seconds 0 to 25. When the second line is due at second 20, the pets of
    // seconds 0 to 20 have been made, which gives the count of 21. The next line would be due at
    // second 40, beyond the end of the loop.
    for (int second = 0; second <= 25; ++second) {
        handlers.petCat();
        clock.advance(1);
    }
    EXPECT_EQ(world.interrupts, std::vector<std::string>(26, "pet"));
    // 1.3 s apart at least: seconds 0, 2, 4, ... 24.
    EXPECT_EQ(world.meows, 13);
    // Seconds 0 and 20, counting the pet just made.
    EXPECT_EQ(world.linesAskedFor, (std::vector<int>{1, 21}));
    // Both lines that were asked for reached a bubble.
    EXPECT_EQ(world.bubbles.size(), 2u);
}

TEST(CatInteractions, PetsOlderThanTheWindowStopCounting) {
    PetWorld world;
    FixedClock clock(Date(1000));
    PetRolls rolls({});
    CatInteractions handlers(world.collaborators(), clock, rolls);
    handlers.petCat();
    // Just inside the window of 180 s, so the first pet still counts beside the second.
    clock.advance(179.9);
    handlers.petCat();
    EXPECT_EQ(handlers.petTimes().size(), 2u);
    clock.advance(0.1);  // the first is exactly 180 s old now
    handlers.petCat();
    // The third pet drops the first and adds itself: the ones made at 179.9 s and 180 s remain. A
    // pet exactly as old as the window is already out.
    EXPECT_EQ(handlers.petTimes().size(), 2u);
}

TEST(CatInteractions, TheRollsChooseThePose) {
    struct Case {
        CatState state;
        bool napping;
        std::deque<double> rolls;
        std::string pose;
        int draws;
    };
    // The table needs one line that leaves the cat asleep and one that wakes it. Their places in
    // the full list are turned into rolls from the middle of a line's share: index 3 gives 3.5 / 8
    // = 0.4375, and 0.4375 * 8 rounds down to 3 again.
    const int dozy = indexOfLine(SleepyPet::dozyLines()[0]);
    // Stops at the first line that wakes the cat. There must be one, or the search would run past
    // the end of the list.
    int waking = 0;
    while (SleepyPet::staysAsleep(SleepyPet::lines()[static_cast<size_t>(waking)])) ++waking;
    // Both chances are strict: 0.2499 gives a stretch and 0.25 does not, and 0.5 misses the sleepy
    // line. In that last case the pet goes on to the ordinary chance, where 0.9 misses too, hence
    // two draws and a plain pet.
    const std::vector<Case> cases{
        {CatState::idle, false, {0.9}, "pet", 1},
        {CatState::idle, false, {0.2499}, "stretchNow", 1},
        {CatState::idle, false, {0.25}, "pet", 1},
        // A sleeping cat: the 0.5 chance first, then the line.
        {CatState::sleep, false, {0.1, rollFor(waking)}, "sleepyPet", 2},
        {CatState::sleep, false, {0.1, rollFor(dozy)}, "sleepyPetSnooze", 2},
        {CatState::sleep, false, {0.5, 0.9}, "pet", 2},
        // Napping on request: no sleepy line, the ordinary chance only.
        {CatState::sleep, true, {0.9}, "pet", 1},
    };
    for (const auto& c : cases) {
        PetWorld world;
        world.state = c.state;
        world.napping = c.napping;
        FixedClock clock(Date(1000));
        // With -1 for further draws, a roll beyond the scripted ones cannot pass for a plain pet.
        PetRolls rolls(c.rolls, -1);
        CatInteractions handlers(world.collaborators(), clock, rolls);
        handlers.petCat();
        EXPECT_EQ(world.interrupts, std::vector<std::string>{c.pose}) << c.pose;
        // The number of draws tells apart cases that end in the same pose: a plain pet costs one
        // roll when the cat is awake or napping on request, and two when it sleeps.
        EXPECT_EQ(rolls.draws, c.draws) << c.pose;
    }
}

TEST(CatInteractions, ASleepyLineIsSpokenEvenRightAfterAPetLine) {
    PetWorld world;
    FixedClock clock(Date(1000));
    int waking = 0;
    while (SleepyPet::staysAsleep(SleepyPet::lines()[static_cast<size_t>(waking)])) ++waking;
    // In the order of use: 0.9 keeps the first pet plain, 0.1 wins the sleepy chance of the
    // second, and the last roll picks its line.
    PetRolls rolls({0.9, 0.1, rollFor(waking)});
    CatInteractions handlers(world.collaborators(), clock, rolls);
    handlers.petCat();
    world.state = CatState::sleep;
    // Far less than the 20 s that keep two pet lines apart, so a second bubble can only come from
    // the sleepy line.
    clock.advance(5);
    handlers.petCat();
    ASSERT_EQ(world.bubbles.size(), 2u);
    EXPECT_EQ(world.bubbles[1], QString(SleepyPet::lines()[static_cast<size_t>(waking)]).replace("{, pal}", ""));
    EXPECT_EQ(world.linesAskedFor, std::vector<int>{1});  // the yawn is not a pet line
}

TEST(CatInteractions, WhatKeepsThePetQuiet) {
    struct Case {
        const char* name;
        void (*set)(PetWorld&);
        int meows;
        int counted;
        size_t bubbles;
    };
    // The numbers are the expected meows, counted pets and bubbles. A nap or a focus bubble
    // silences the pet and keeps it out of the count. The other bubbles and a hidden cat hold back
    // only the spoken line, and the sound switch only the meow.
    const std::vector<Case> cases{
        {"napping", [](PetWorld& w) { w.napping = true; }, 0, 0, 0},
        {"focus bubble", [](PetWorld& w) { w.focusShown = true; }, 0, 0, 0},
        {"reminder bubble", [](PetWorld& w) { w.reminderShown = true; }, 1, 1, 0},
        {"wrap-up bubble", [](PetWorld& w) { w.wrapUpShown = true; }, 1, 1, 0},
        {"hidden", [](PetWorld& w) { w.hidden = true; }, 1, 1, 0},
        {"pet sound off", [](PetWorld& w) { w.petSound = false; }, 0, 1, 1},
    };
    for (const auto& c : cases) {
        PetWorld world;
        c.set(world);
        FixedClock clock(Date(1000));
        PetRolls rolls({});
        CatInteractions handlers(world.collaborators(), clock, rolls);
        handlers.petCat();
        EXPECT_EQ(world.interrupts, std::vector<std::string>{"pet"}) << c.name;  // the pose always goes
        EXPECT_EQ(world.meows, c.meows) << c.name;
        EXPECT_EQ(static_cast<int>(handlers.petTimes().size()), c.counted) << c.name;
        EXPECT_EQ(world.bubbles.size(), c.bubbles) << c.name;
    }
}

TEST(CatInteractions, WithoutACatAPetStillMeowsButNothingElse) {
    PetWorld world;
    FixedClock clock(Date(1000));
    // Each draw would give -1 and win its chance, but without a cat there is no pose to choose and
    // no roll is made.
    PetRolls rolls({}, -1);
    CatInteractions handlers(world.collaborators(false), clock, rolls);
    handlers.petCat();
    // Neither this action nor the sad moment may rely on the cat's callbacks, which are unset
    // here.
    handlers.handleContextMenuAction(CatContextAction::hideCat);
    handlers.showSadMoment(SadMoment::Trigger::skippedReminder);
    EXPECT_EQ(world.meows, 1);
    EXPECT_TRUE(world.bubbles.empty());
    EXPECT_EQ(rolls.draws, 0);
}

TEST(CatInteractions, SadMomentsAreRareAndOnlyWhenTheCatAccepts) {
    PetWorld world;
    FixedClock clock(Date(1000));
    PetRolls rolls({});
    CatInteractions handlers(world.collaborators(), clock, rolls);

    handlers.showSadMoment(SadMoment::Trigger::skippedReminder);
    clock.advance(600);
    handlers.showSadMoment(SadMoment::Trigger::skippedReminder);
    // The second request came 600 s after the first, within the cooldown, and never reached the
    // cat. A skipped reminder asks for 10 s with the flag set; a snoozed one, further down, for 4
    // s without it.
    EXPECT_EQ(world.sadRequests, (std::vector<std::pair<double, bool>>{{10, true}}));

    // The cooldown counts from the last accepted moment, not from the ignored try: 600 + 1200 =
    // 1800 s, and exactly 1800 is enough.
    clock.advance(1200);  // exactly 1800 s after the first
    handlers.showSadMoment(SadMoment::Trigger::snoozedReminder);
    EXPECT_EQ(world.sadRequests.back(), (std::pair<double, bool>{4, false}));
    EXPECT_EQ(handlers.lastSadAt(), clock.now());

    // A refusal starts no cooldown.
    world.sadAccepted = false;
    // Waits out the cooldown of the snoozed reminder, so that the refusal alone decides what
    // follows.
    clock.advance(1800);
    const auto before = handlers.lastSadAt();
    handlers.showSadMoment(SadMoment::Trigger::putOffBreak);
    EXPECT_EQ(handlers.lastSadAt(), before);
    world.sadAccepted = true;
    // No time has passed since the refusal, so this request would be held back if the refusal had
    // started a cooldown.
    handlers.showSadMoment(SadMoment::Trigger::putOffBreak);
    // The skipped and the snoozed reminder, the refused break and the accepted one.
    EXPECT_EQ(world.sadRequests.size(), 4u);

    PetWorld quiet;
    quiet.feelings = false;
    // New handlers with no sad moment behind them, so no cooldown can be the reason for their
    // silence: first the feelings switch is off, then the cat is hidden.
    CatInteractions unfeeling(quiet.collaborators(), clock, rolls);
    unfeeling.showSadMoment(SadMoment::Trigger::skippedReminder);
    quiet.feelings = true;
    quiet.hidden = true;
    unfeeling.showSadMoment(SadMoment::Trigger::skippedReminder);
    EXPECT_TRUE(quiet.sadRequests.empty());
}

TEST(CatInteractions, TheCatsScreenAndHoppingDown) {
    struct Case {
        const char* name;
        std::optional<QString> catScreenID;
        bool chosen;
        bool noScreens;
        std::optional<QString> expected;
    };
    // The chosen screen is the first one, so the first case shows that the screen of the cat's
    // window goes before it. An id that matches no screen is treated like a missing one.
    const std::vector<Case> cases{
        {"its window's screen", QStringLiteral("screen-2"), true, false, QStringLiteral("screen-2")},
        {"unknown id: the chosen screen", QStringLiteral("screen-9"), true, false, QStringLiteral("screen-1")},
        {"no id, no chosen: the first", std::nullopt, false, false, QStringLiteral("screen-1")},
        {"no screens at all", std::nullopt, false, true, std::nullopt},
    };
    for (const auto& c : cases) {
        PetWorld world;
        world.catScreenID = c.catScreenID;
        if (c.chosen) world.chosen = world.screens.front();
        if (c.noScreens) world.screens.clear();
        FixedClock clock(Date(1000));
        PetRolls rolls({});
        CatInteractions handlers(world.collaborators(), clock, rolls);
        const auto found = handlers.catScreen();
        EXPECT_EQ(found ? std::optional<QString>(found->id) : std::nullopt, c.expected) << c.name;
        handlers.handleContextMenuAction(CatContextAction::hopDown);
        // Hopping down needs a screen to land on; with none found, the action does nothing.
        EXPECT_EQ(world.hoppedDownOn.size(), c.expected ? 1u : 0u) << c.name;
    }
}

TEST(CatInteractions, TheMenuOffersHopDownOnlyWhenThePanelCanAndNeverOpensOverABubble) {
    PetWorld world;
    FixedClock clock(Date(1000));
    PetRolls rolls({});
    CatInteractions handlers(world.collaborators(), clock, rolls);

    handlers.showCatMenu(Point{10, 10}, nullptr);
    world.hopDownPossible = false;
    handlers.showCatMenu(Point{10, 10}, nullptr);
    // With no screen the offer is dropped even though the cat says it could hop down.
    world.screens.clear();
    world.hopDownPossible = true;
    handlers.showCatMenu(Point{10, 10}, nullptr);
    EXPECT_EQ(world.menusOpened, (std::vector<bool>{true, false, false}));

    world.petShown = true;
    handlers.showCatMenu(Point{10, 10}, nullptr);
    // The cat's own pet bubble gives way: it is dismissed and the menu opens, which makes the
    // fourth menu.
    EXPECT_EQ(world.petDismissals, 1);
    // One bubble at a time, each taken down again before the next, so every one of them has to
    // block the menu by itself.
    for (bool* bubble : {&world.reminderShown, &world.focusShown, &world.wrapUpShown}) {
        *bubble = true;
        handlers.showCatMenu(Point{10, 10}, nullptr);
        *bubble = false;
    }
    // Three menus from the first part and one over the pet bubble; the three tries over other
    // bubbles added none.
    EXPECT_EQ(world.menusOpened.size(), 4u);
}

TEST(CatInteractions, MenuActions) {
    PetWorld world;
    FixedClock clock(Date(1000));
    // Rolls of 0.9 keep the pet from turning into a stretch, so the stretch recorded below comes
    // from its own menu action.
    PetRolls rolls({});
    std::vector<QString> pages;
    auto collaborators = world.collaborators();
    // PetWorld leaves this callback unset, so it is added before the handlers are built from the
    // collaborators.
    collaborators.showMainWindow = [&](const QString& page) { pages.push_back(page); };
    CatInteractions handlers(collaborators, clock, rolls);
    handlers.handleContextMenuAction(CatContextAction::pet);
    handlers.handleContextMenuAction(CatContextAction::stretchNow);
    handlers.handleContextMenuAction(CatContextAction::hideCat);
    handlers.handleContextMenuAction(CatContextAction::openSettings);
    handlers.handleContextMenuAction(CatContextAction::openFocus);
    EXPECT_EQ(world.interrupts, (std::vector<std::string>{"pet", "stretchNow", "hide"}));
    EXPECT_EQ(pages, (std::vector<QString>{"settings", "focus"}));
}

}  // namespace
