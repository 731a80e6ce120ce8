/*
 * Checks that the settings model turns Do Not Disturb on only after a listing of the installed
 * commands has shown the one it needs, and otherwise waits or reports. The fixture puts the model
 * on a preferences repository over in-memory defaults and on a controller driven by a fake tool. A
 * test sets what the fake tool will answer, calls the model, and runs settle() before it looks at
 * the store, the model and the controller's last error. Listing answers and store notices come in
 * later, so a check made without waiting sees the earlier state.
 */
#include "Focus/FocusSettingsModel.h"

#include "AppTestSupport.h"
#include "Focus/DoNotDisturbController.h"
#include "Focus/FakeDoNotDisturb.h"
#include "Platform/FakeShortcutsTool.h"
#include "Platform/UserDefaults.h"
#include "Settings/UserDefaultsPreferencesRepository.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace whiskerly;
using whiskerly::testing::FakeShortcutsTool;
using whiskerly::testing::fakeDoNotDisturb;
using whiskerly::testing::waitUntil;

namespace {

// The name a listing has to contain for the option to go on; a listing that holds only other names
// leaves the model waiting.
const QString installedFocusCommand = QStringLiteral("Mewtide Focus");

// Members are destroyed in reverse order, so the model goes before the controller and the store it
// was built on, and the temporary folder goes last.
class FocusSettingsModelTest : public ::testing::Test {
protected:
    QTemporaryDir runtime;
    InMemoryUserDefaults defaults;
    UserDefaultsPreferencesRepository store{defaults};
    // Passed to fakeDoNotDisturb in make() and assigned nowhere else here, so the helpers below
    // can use it only after make() has run.
    std::shared_ptr<FakeShortcutsTool::State> tool;
    std::unique_ptr<DoNotDisturbController> dnd;
    std::unique_ptr<FocusSettingsModel> model;

    void SetUp() override { make(); }

    // Rebuilds the controller and the model for a given starting state, so a loop over cases can
    // begin each one anew. The store object stays the same; only its doNotDisturb value is set
    // back.
    void make(bool storedOn = false, bool awaiting = false) {
        // The old model has to go first: it refers to the controller that the assignment to dnd
        // below destroys.
        model.reset();
        store.update([storedOn](AppPreferences& preferences) { preferences.focus.doNotDisturb = storedOn; });
        dnd = fakeDoNotDisturb(runtime.path(), tool);
        model = std::make_unique<FocusSettingsModel>(store, *dnd);
        model->setAwaitingDNDSetup(awaiting);
    }

    void install(std::vector<QString> names) {
        QMutexLocker guard(&tool->lock);
        tool->installed = std::move(names);
        // Drops an answer set by failListing(), so that the names count again.
        tool->listAnswer.reset();
    }
    void failListing() {
        QMutexLocker guard(&tool->lock);
        // Sets the answer to "no listing": the outer optional is filled with an empty inner value.
        // Plain reset(), as in install(), would mean that no special answer is set at all.
        tool->listAnswer.emplace(std::nullopt);
    }
    int listings() {
        int count = 0;
        // Counts the runs whose only argument is "list"; each comparison adds 0 or 1, and other
        // runs add nothing.
        for (const auto& call : tool->snapshot()) count += call.arguments == QStringList{QStringLiteral("list")};
        return count;
    }
    // Everything queued so far has answered, and the store's notices have come round.
    void settle() {
        bool done = false;
        // This refresh runs a listing of its own, so each settle() adds one to listings().
        dnd->refresh([&](bool) { done = true; });
        EXPECT_TRUE(waitUntil([&] { return done; }));
        // The refresh answer says nothing about the store's queued notices, so the event loop runs
        // a little longer to let them reach the model.
        whiskerly::testing::spin(20);
    }
    bool storedOn() const { return store.preferences().focus.doNotDisturb; }
    // Emits the application's own signal by hand, so no window has to gain real focus. It goes
    // inactive first so that the active state comes as a change.
    static void activate() {
        auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        ASSERT_NE(application, nullptr);
        Q_EMIT application->applicationStateChanged(Qt::ApplicationInactive);
        Q_EMIT application->applicationStateChanged(Qt::ApplicationActive);
    }
};

// Each case is a starting state, one action and one listing result. In "on, command gone", the
// option is stored on, the re-check finds only "Something Else", and the end state is stored off
// and awaiting set-up, after two listings.
TEST_F(FocusSettingsModelTest, TheSetUpStates) {
    enum class Action { switchOn, switchOff, recheck };
    enum class Listing { found, missing, fails };
    struct Case {
        const char* rule;
        bool storedOn;
        bool awaiting;
        Action action;
        Listing listing;
        bool expectOn;
        bool expectAwaiting;
        std::optional<QString> expectError;
        // Whether the action itself asks for a listing. With the one from settle(), the expected
        // count is 2 if it does and 1 if not.
        bool listed;
    };
    // Expected only when a switch-on cannot get a listing; the two re-checks that meet the same
    // failure expect no message.
    const auto failed = std::optional<QString>(FocusSettingsModel::listFailedMessage);
    const Case cases[] = {
        {"off, switched on with the command there: on", false, false, Action::switchOn, Listing::found, true, false, {}, true},
        {"off, switched on without it: waiting", false, false, Action::switchOn, Listing::missing, false, true, {}, true},
        {"off, switched on, no listing: off with the message", false, false, Action::switchOn, Listing::fails, false, false,
         failed, true},
        {"waiting, switched off: off", false, true, Action::switchOff, Listing::found, false, false, {}, false},
        {"on, switched off: off at once", true, false, Action::switchOff, Listing::found, false, false, {}, false},
        {"waiting, command found: on", false, true, Action::recheck, Listing::found, true, false, {}, true},
        {"waiting, still missing: waiting", false, true, Action::recheck, Listing::missing, false, true, {}, true},
        {"waiting, no listing: nothing changes", false, true, Action::recheck, Listing::fails, false, true, {}, true},
        {"on, command gone: waiting", true, false, Action::recheck, Listing::missing, false, true, {}, true},
        {"on, no listing: nothing changes, no message", true, false, Action::recheck, Listing::fails, true, false, {}, true},
        {"on, command there: stays on", true, false, Action::recheck, Listing::found, true, false, {}, true},
        {"off, nothing awaited: no listing", false, false, Action::recheck, Listing::found, false, false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        make(c.storedOn, c.awaiting);
        if (c.listing == Listing::found) install({installedFocusCommand});
        if (c.listing == Listing::missing) install({QStringLiteral("Something Else")});
        if (c.listing == Listing::fails) failListing();
        switch (c.action) {
        case Action::switchOn: model->setDoNotDisturb(true); break;
        case Action::switchOff: model->setDoNotDisturb(false); break;
        case Action::recheck: model->recheck(); break;
        }
        // Read before settle() so that it shows whether the switch-on wrote to the store straight
        // away.
        const bool storedBeforeAnswer = storedOn();
        settle();
        EXPECT_EQ(storedOn(), c.expectOn);
        EXPECT_EQ(model->focus().doNotDisturb, c.expectOn) << "the mirror follows the store";
        EXPECT_EQ(model->awaitingDNDSetup(), c.expectAwaiting);
        EXPECT_EQ(dnd->lastError(), c.expectError);
        EXPECT_EQ(listings(), c.listed ? 2 : 1) << "the model's own listing, and the one that settled";
        EXPECT_TRUE(tool->installedFrom.empty()) << "only the page's button installs";
        if (c.action == Action::switchOn) {
            EXPECT_FALSE(storedBeforeAnswer) << "stored only once the listing answers";
        }
    }
}

TEST_F(FocusSettingsModelTest, SwitchingOffClearsTheListingMessage) {
    failListing();
    model->setDoNotDisturb(true);
    settle();
    ASSERT_EQ(dnd->lastError(), FocusSettingsModel::listFailedMessage);
    model->setDoNotDisturb(false);
    // No settle() before this check: the message has to be gone as soon as the switch-off returns.
    EXPECT_EQ(dnd->lastError(), std::nullopt);
}

TEST_F(FocusSettingsModelTest, AnAnswerToAnOlderRequestChangesNothing) {
    struct Case {
        const char* rule;
        bool awaiting;
        std::function<void(FocusSettingsModel&)> ask;
    };
    const Case cases[] = {
        {"switched off while the switch-on's listing is pending", false,
         [](FocusSettingsModel& model) { model.setDoNotDisturb(true); }},
        {"switched off while a re-check's listing is pending", true, [](FocusSettingsModel& model) { model.recheck(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        make(false, c.awaiting);
        install({installedFocusCommand});
        // Holds the listing back, so that it is still unanswered when the switch-off comes. Once
        // released it reports the command as installed, which would turn the option on if the
        // model still heeded it.
        tool->setHang(true);
        c.ask(*model);
        // Without this wait the switch-off could come before a listing was pending, and the case
        // would prove nothing.
        ASSERT_TRUE(waitUntil([&] { return tool->hangingRuns() == 1; }));
        model->setDoNotDisturb(false);
        tool->setHang(false);
        settle();
        EXPECT_FALSE(storedOn()) << "stays off";
        EXPECT_FALSE(model->awaitingDNDSetup());
    }
}

TEST_F(FocusSettingsModelTest, EachActivationRechecks) {
    install({installedFocusCommand});
    model->setDoNotDisturb(true);
    settle();
    ASSERT_TRUE(storedOn());

    // An empty list is a listing that worked and lacks the command, so the option goes off. With
    // failListing() nothing would change.
    install({});
    activate();
    settle();
    EXPECT_FALSE(storedOn()) << "the command was deleted";
    EXPECT_TRUE(model->awaitingDNDSetup());

    install({installedFocusCommand});
    activate();
    settle();
    EXPECT_TRUE(storedOn()) << "it is back";
    EXPECT_FALSE(model->awaitingDNDSetup());
}

TEST_F(FocusSettingsModelTest, AFinishedSetUpTurnsTheOptionOn) {
    install({});
    model->setDoNotDisturb(true);
    settle();
    ASSERT_TRUE(model->awaitingDNDSetup());
    ASSERT_FALSE(storedOn());

    // The page's "Set up Do Not Disturb…" button.
    model->dnd().setUp();
    ASSERT_EQ(tool->installedFrom.size(), 1u);
    // Neither a re-check nor an activation is asked for here; the finished set-up alone has to
    // lead to the option being on.
    settle();
    EXPECT_TRUE(storedOn());
    EXPECT_FALSE(model->awaitingDNDSetup());
}

TEST_F(FocusSettingsModelTest, ChangesAreStoredValidatedAndMirroredWhenTheNoticeComesRound) {
    QSignalSpy changed(model.get(), &FocusSettingsModel::focusChanged);
    model->update([](FocusSettings& focus) {
        focus.focusMinutes = 23;
        focus.keepsCurrentFocus = false;
    });
    // 23 was asked for and 25 is stored, so the value is validated on its way in.
    EXPECT_EQ(store.preferences().focus.focusMinutes, 25);
    EXPECT_FALSE(store.preferences().focus.keepsCurrentFocus);
    // As 25 is also the default, this number looks the same before and after the notice. Only
    // keepsCurrentFocus, first true and then false, shows when the mirror is updated.
    EXPECT_EQ(model->focus().focusMinutes, 25 /* the default */);
    EXPECT_TRUE(model->focus().keepsCurrentFocus) << "not yet: the store's notice is queued";
    EXPECT_TRUE(waitUntil([&] { return changed.count() == 1; }));
    EXPECT_FALSE(model->focus().keepsCurrentFocus);
}

}  // namespace
