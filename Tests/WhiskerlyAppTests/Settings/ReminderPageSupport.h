/*
 * Builds the Reminders page for tests out of a coordinator harness, a store that counts writes,
 * and the page's models. buildModels() creates the harness's coordinator if needed and then the
 * models, and makePage() calls it only when no model exists. A test that wants its own presenter
 * or system settings therefore calls buildModels() first.
 */
#pragma once

#include "Reminders/CoordinatorHarness.h"
#include "Reminders/HealthyStatsModel.h"
#include "Settings/ReminderSettingsView.h"
#include "Settings/ReminderSettingsViewModel.h"
#include "Settings/SettingsModelSupport.h"
#include "Theme/AppClock.h"
#include "Theme/ThemeEnvironment.h"

#include <gtest/gtest.h>
#include <memory>

namespace whiskerly::testing {

// The Reminders page over a coordinator harness, its models and a clock of the test's own.
struct ReminderPageFixture : ::testing::Test {
    CoordinatorHarness harness;
    // Wraps the harness's store and counts the writes made through this wrapper.
    CountingSettingsStore store{harness.store};
    AppClock appClock;
    // The models come before the page that points to them, so the page is destroyed first.
    std::unique_ptr<ReminderSettingsViewModel> model;
    std::unique_ptr<HealthyStatsModel> healthy;
    std::unique_ptr<ReminderSettingsView> page;

    void buildModels(NotificationPresenting* presenter = nullptr, const SystemSettings* systemSettings = nullptr) {
        // Built late, so a test can still change the harness's clock, calendar or history
        // beforehand.
        if (!harness.coordinator) harness.build();
        model = std::make_unique<ReminderSettingsViewModel>(
            store, *harness.coordinator, presenter ? *presenter : harness.notifications,
            ReminderSettingsViewModel::AuthorizationChanges::follow, [] { return AILineAvailability::unknown; },
            systemSettings);
        healthy = std::make_unique<HealthyStatsModel>(harness.store, *harness.coordinator, harness.calendar);
    }

    ReminderSettingsView& makePage(double pageWidth = 1000) {
        if (!model) buildModels();
        ReminderSettingsView::Services services;
        services.model = model.get();
        services.healthy = healthy.get();
        services.appClock = &appClock;
        services.clock = &harness.clock;
        services.calendar = &harness.calendar;
        page = std::make_unique<ReminderSettingsView>(std::move(services));
        ThemeEnvironment::set(page.get(), ThemeEnvironment::pageContentWidth, pageWidth);
        return *page;
    }

    // Goes straight to the harness's store, so it doesn't raise the count in store.writes.
    void set(const SettingsStore::Change& change) { harness.store.update(change); }
};

}  // namespace whiskerly::testing
