/*
 * Checks how WelcomeModel gathers edits in a draft and how apply() brings them to the store. Edits
 * leave the store alone and signal only real changes; apply() then makes one store update, merging
 * the draft into whatever the store holds by then. When perching is wanted without accessibility
 * trust, apply() also starts the system settings program, and the trust reported after that is
 * kept in the app model.
 */
#include "Onboarding/WelcomeModel.h"

#include "AppTestSupport.h"
#include "Onboarding/WelcomeSupport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

struct WelcomeModelTest : ::testing::Test, WelcomeFixture {
    std::unique_ptr<AppSettingsViewModel> app;
    // The answer of the callback given to the model, kept apart from trust.trusted so that a test
    // can have the trust granted once the settings were opened.
    bool trustAfterSettings = false;

    // Replaces app on each call. The model refers to *app, so an earlier model must be gone before
    // the next call; in the loop below it ends with its iteration.
    std::unique_ptr<WelcomeModel> makeModel() {
        AppSettingsViewModel::Services services;
        services.accessibility = &trust;
        services.systemSettings = settings.get();
        app = std::make_unique<AppSettingsViewModel>(store, services);
        return std::make_unique<WelcomeModel>(store, *app, [this] { return trustAfterSettings; });
    }
};

TEST_F(WelcomeModelTest, FinishingIsOneUpdateAndOpensTheSettingsOnlyForPerchingWithoutTrust) {
    struct Case {
        const char* rule;
        bool perching;
        bool trusted;
        bool opens;
    };
    const Case cases[] = {
        {"perching without trust opens the accessibility settings", true, false, true},
        {"perching with trust asks nothing", true, true, false},
        {"no perching asks nothing", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // A new recorder for each case, so a program started in an earlier case can't satisfy or
        // spoil this one.
        RecordingPrograms fresh;
        fresh.add(QStringLiteral("systemsettings"));
        settings = std::make_unique<SystemSettings>(fresh.environment(QStringLiteral("KDE")));
        trust.trusted = c.trusted;
        trustAfterSettings = c.opens;
        const auto model = makeModel();
        model->edit([&](WelcomeDraft& d) { d.dockPerchingEnabled = c.perching; });
        // Counts from zero here, so the single write expected below belongs to apply() alone.
        store.resetCounts();
        model->apply(std::nullopt);
        EXPECT_EQ(store.writes, 1);
        EXPECT_EQ(store.preferences().dockPerchingEnabled, c.perching);
        if (c.opens) {
            EXPECT_TRUE(waitUntil([&] { return fresh.ran(QStringLiteral("systemsettings")); }));
            EXPECT_TRUE(app->accessibilityTrusted()) << "the trust read after opening is kept";
        } else {
            // A program that doesn't start gives nothing to wait for, so the test lets 100 ms pass
            // before looking.
            spin(100);
            EXPECT_FALSE(fresh.ran(QStringLiteral("systemsettings")));
        }
    }
}

TEST_F(WelcomeModelTest, APauseOrGoalStoredWhileOpenSurvivesAndTheWelcomesOwnEditsWin) {
    const auto model = makeModel();
    model->edit([](WelcomeDraft& d) {
        d.reminders.set(ReminderKind::water, {false, 25, 4});
        d.setAllHours(510, 1020);
    });
    // While the window is open: a pause from the tray and a new goal on the Reminders page.
    store.update([](AppPreferences& p) {
        p.schedule.pausedUntil = Date(8e8);
        p.reminders.set(ReminderKind::water, {true, 30, 9});
        p.reminders.snoozeMinutes = 15;
    });
    model->apply(std::nullopt);
    const AppPreferences stored = store.preferences();
    EXPECT_EQ(stored.schedule.pausedUntil, Date(8e8));
    // The merge goes field by field: the draft said {false, 25, 4} and the store {true, 30, 9}.
    // The switch and the interval come from the draft, the goal of 9 from the store. Writing the
    // whole draft back would have undone the new goal.
    EXPECT_EQ(stored.reminders.water, (ReminderTypeSettings{false, 25, 9}));
    EXPECT_EQ(stored.reminders.snoozeMinutes, 15);
    EXPECT_EQ(stored.schedule.days[3], (WorkDay{true, 510, 1020}));
}

TEST_F(WelcomeModelTest, EditsPublishOnlyChanges) {
    const auto model = makeModel();
    QSignalSpy changes(model.get(), &WelcomeModel::draftChanged);
    model->edit([](WelcomeDraft& d) { d.size = 200; });
    // The same size again: the draft stays equal, so the signal count stays at 1.
    model->edit([](WelcomeDraft& d) { d.size = 200; });
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(store.writes, 0);
}

}  // namespace
