/*
 * Checks how a request to quit is answered while the cat may still be on the screen.
 * shouldTerminate answers `now`, or `later` with a callback that then runs exactly once, at the
 * end of the exit animation or at the deadline, whichever comes first. The fake cat keeps the
 * animation's completion, so a test decides when the animation ends. The deadline needs the event
 * loop, which is why the tests spin past it.
 */
#include "App/ExitBeforeQuit.h"

#include "App/ExitingCat.h"
#include "AppTestSupport.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// playExit only stores the completion and nothing here ever calls it. An animation that never ends
// is therefore one whose completion the test leaves alone.
class FakeExitingCat final : public ExitingCat {
public:
    bool shown = true;
    bool onScreen = true;
    int ticksStopped = 0;
    int exitsPlayed = 0;
    // Calling it does not clear it, so a test can report the same animation end twice.
    std::function<void()> exitCompletion;

    bool panelShown() const override { return shown; }
    bool panelOnScreen() const override { return onScreen; }
    void stopTicking() override { ++ticksStopped; }
    void playExit(std::function<void()> completion) override {
        ++exitsPlayed;
        exitCompletion = std::move(completion);
    }
};

TEST(ExitBeforeQuit, WithoutACatOutTheQuitIsAtOnce) {
    ExitBeforeQuit noCat;
    int terminated = 0;
    EXPECT_EQ(noCat.shouldTerminate(nullptr, [&] { ++terminated; }), TerminateReply::now);
    EXPECT_FALSE(noCat.exitPlaying());

    FakeExitingCat hidden;
    hidden.shown = false;
    ExitBeforeQuit exit;
    EXPECT_EQ(exit.shouldTerminate(&hidden, [&] { ++terminated; }), TerminateReply::now);
    EXPECT_EQ(hidden.exitsPlayed, 0);
    EXPECT_EQ(hidden.ticksStopped, 0);
    EXPECT_EQ(terminated, 0) << "`now` needs no answer";
}

TEST(ExitBeforeQuit, TheExitAnimationsEndAnswersOnceAndTheDeadlineThenDoesNothing) {
    FakeExitingCat cat;
    ExitBeforeQuit exit;
    int terminated = 0;
    ASSERT_EQ(exit.shouldTerminate(&cat, [&] { ++terminated; }), TerminateReply::later);
    EXPECT_TRUE(exit.exitPlaying());
    EXPECT_EQ(cat.ticksStopped, 1) << "no new action during the exit";
    ASSERT_EQ(cat.exitsPlayed, 1);
    EXPECT_EQ(terminated, 0);

    cat.exitCompletion();
    EXPECT_EQ(terminated, 1);
    cat.exitCompletion();
    // The deadline is in seconds and spin takes milliseconds. The extra 300 give the timer its
    // turn before the count is read again.
    spin(int(ExitBeforeQuit::deadline * 1000) + 300);
    EXPECT_EQ(terminated, 1) << "answered exactly once";
}

TEST(ExitBeforeQuit, AnExitThatNeverEndsIsCutOffByTheDeadline) {
    FakeExitingCat cat;
    ExitBeforeQuit exit;
    int terminated = 0;
    QElapsedTimer clock;
    // Started before the request, so the measured time takes in the whole wait.
    clock.start();
    ASSERT_EQ(exit.shouldTerminate(&cat, [&] { ++terminated; }), TerminateReply::later);
    ASSERT_TRUE(waitUntil([&] { return terminated == 1; }, 5000));
    EXPECT_GE(clock.elapsed(), 1400) << "not before the deadline";
    cat.exitCompletion();
    EXPECT_EQ(terminated, 1) << "a late animation end changes nothing";
}

TEST(ExitBeforeQuit, ASecondRequestDuringTheExitQuitsAtOnce) {
    FakeExitingCat cat;
    ExitBeforeQuit exit;
    int terminated = 0;
    ASSERT_EQ(exit.shouldTerminate(&cat, [&] { ++terminated; }), TerminateReply::later);
    EXPECT_EQ(exit.shouldTerminate(&cat, [&] { ++terminated; }), TerminateReply::now);
    EXPECT_EQ(cat.exitsPlayed, 1) << "the exit is not started again";
}

TEST(ExitBeforeQuit, APanelShownButTransparentIsAnsweredAtOnceWithoutAnimation) {
    FakeExitingCat cat;
    cat.onScreen = false;
    ExitBeforeQuit exit;
    int terminated = 0;
    // The callback has already run when `later` is returned: the count below is 1 without a turn
    // of the event loop.
    EXPECT_EQ(exit.shouldTerminate(&cat, [&] { ++terminated; }), TerminateReply::later);
    EXPECT_EQ(terminated, 1);
    EXPECT_EQ(cat.exitsPlayed, 0);
    EXPECT_EQ(cat.ticksStopped, 1);
    spin(int(ExitBeforeQuit::deadline * 1000) + 300);
    EXPECT_EQ(terminated, 1) << "the deadline's later answer does nothing";
}

}  // namespace
