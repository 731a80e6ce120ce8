#include "App/AppDelegate.h"

#include "App/AppDelegateSuite.h"
#include "AppTestSupport.h"
#include "Focus/DoNotDisturbController.h"
#include "Focus/FocusController.h"
#include "Platform/FakeShortcutsTool.h"
#include "Settings/SettingsStore.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

class AppDelegateDoNotDisturbTest : public AppDelegateSuite<AppDelegateDoNotDisturbTest> {
protected:
    std::shared_ptr<FakeShortcutsTool::State> commands = std::make_shared<FakeShortcutsTool::State>();

    AppDelegate::Environment withCommands() const {
        AppDelegate::Environment environment = this->environment();
        // The factory captures its own shared_ptr copy, so a tool reports into the same state the
        // test reads, whoever owns that tool.
        environment.shortcutsTool = [state = commands] { return std::make_unique<FakeShortcutsTool>(state); };
        return environment;
    }
    // The input of the last run, once everything asked so far has run.
    QString lastInput(AppDelegate& delegate) {
        bool done = false;
        delegate.dnd()->refresh([&](bool) { done = true; });
        // EXPECT is used because ASSERT needs a function returning void; after a timeout the code
        // goes on with the calls recorded so far.
        EXPECT_TRUE(waitUntil([&] { return done; }));
        const auto calls = commands->snapshot();
        // The newest call need not be a run, so the search goes from the back and skips other
        // calls. With no run at all the result is a null string, which matches none of the
        // expected inputs.
        for (auto call = calls.rbegin(); call != calls.rend(); ++call)
            if (call->arguments.value(0) == u"run") return call->input;
        return {};
    }
};

TEST_F(AppDelegateDoNotDisturbTest, AFocusSwitchesDoNotDisturbWhenTheOptionIsOnAndTheCommandReady) {
    commands->installed = {QStringLiteral("Mewtide Focus")};
    AppDelegate delegate(withCommands());
    ASSERT_NE(delegate.dnd(), nullptr) << "made with the delegate";
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(waitUntil([&] { return delegate.dnd()->isReady(); })) << "the launch lists the commands";
    FocusController& focus = *delegate.focusController();

    // The option off: nothing is switched on, and nothing of ours is switched off.
    focus.start();
    // The call toggles: the first one pauses, the second resumes, so performStop() ends a running
    // focus.
    focus.pauseOrResume();
    focus.pauseOrResume();
    focus.performStop();
    EXPECT_TRUE(commands->runs().empty());

    delegate.settingsStore()->update([](AppPreferences& p) { p.focus.doNotDisturb = true; });
    focus.start();
    EXPECT_EQ(lastInput(delegate), QStringLiteral("start")) << "a focus that starts switches it on";
    EXPECT_TRUE(delegate.dnd()->turnedOnByApp());
    focus.pauseOrResume();  // a pause ends the quiet time
    EXPECT_EQ(lastInput(delegate), QStringLiteral("end"));
    EXPECT_FALSE(delegate.dnd()->turnedOnByApp());
    focus.pauseOrResume();
    EXPECT_EQ(lastInput(delegate), QStringLiteral("start")) << "resuming keeps the user's own Focus";
    EXPECT_TRUE(delegate.dnd()->turnedOnByApp());
    // Leaves the focus paused, so the resume after the next settings change is a new switch-on
    // that can pick up the changed option.
    focus.pauseOrResume();
    EXPECT_EQ(lastInput(delegate), QStringLiteral("end"));
    EXPECT_FALSE(delegate.dnd()->turnedOnByApp());

    delegate.settingsStore()->update([](AppPreferences& p) { p.focus.keepsCurrentFocus = false; });
    focus.pauseOrResume();
    EXPECT_EQ(lastInput(delegate), QStringLiteral("always"));

    // Quitting stores the focus, then switches off before returning.
    delegate.applicationWillTerminate();
    const auto calls = commands->snapshot();
    ASSERT_FALSE(calls.empty());
    // Reads the very last call without waiting, so the test fails if quitting leaves the
    // switch-off for later.
    EXPECT_EQ(calls.back().input, QStringLiteral("end"));
    EXPECT_FALSE(delegate.dnd()->turnedOnByApp());
}

TEST_F(AppDelegateDoNotDisturbTest, NoCommandNoSwitching) {
    AppDelegate delegate(withCommands());
    delegate.applicationDidFinishLaunching();
    delegate.settingsStore()->update([](AppPreferences& p) { p.focus.doNotDisturb = true; });
    // With nothing installed there is no ready state to wait for. Waiting for the first recorded
    // call shows that the launch did reach the tool before the runs are expected to stay empty.
    ASSERT_TRUE(waitUntil([&] { return !commands->snapshot().empty(); }));
    FocusController& focus = *delegate.focusController();
    focus.start();
    focus.pauseOrResume();
    focus.pauseOrResume();
    delegate.applicationWillTerminate();
    EXPECT_TRUE(commands->runs().empty());
}

TEST_F(AppDelegateDoNotDisturbTest, QuittingWithAHungSwitchReturnsWithinItsWait) {
    commands->installed = {QStringLiteral("Mewtide Focus")};
    AppDelegate delegate(withCommands());
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(waitUntil([&] { return delegate.dnd()->isReady(); }));
    delegate.settingsStore()->update([](AppPreferences& p) { p.focus.doNotDisturb = true; });
    FocusController& focus = *delegate.focusController();
    focus.start();
    focus.pauseOrResume();
    focus.pauseOrResume();
    ASSERT_EQ(lastInput(delegate), QStringLiteral("start"));
    // Set after the "start" run has been seen, so the run that hangs is the one the next pause
    // asks for.
    commands->setHang(true);
    focus.pauseOrResume();
    ASSERT_TRUE(waitUntil([&] { return commands->hangingRuns() == 1; }));
    QElapsedTimer clock;
    clock.start();
    delegate.applicationWillTerminate();
    // Quitting must take from 1900 up to 2500 ms: 2000 passes both checks, 5 would mean it did not
    // wait for the hung run, and 2600 that it waited too long.
    EXPECT_LT(clock.elapsed(), 2500);
    EXPECT_GE(clock.elapsed(), 1900);
}

}  // namespace
