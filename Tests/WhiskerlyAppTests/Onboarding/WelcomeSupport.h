#pragma once

#include "Onboarding/OnboardingWindowController.h"
#include "Platform/RecordingPrograms.h"
#include "Platform/SystemSettings.h"
#include "Settings/AppSettingsViewModel.h"
#include "Settings/SettingsModelSupport.h"

#include <memory>

namespace whiskerly::testing {

// A welcome window over a counted in-memory store, a trust the test sets and a settings
// program that only records that it ran.
struct WelcomeFixture {
    CountedStore counted;
    // A short name for the store inside counted, which must be declared first.
    CountingSettingsStore& store = counted.store;
    SettingsTrustProbe trust;
    RecordingPrograms programs;
    std::unique_ptr<SystemSettings> settings;
    int displays = 1;
    bool tray = true;
    int finishes = 0;

    WelcomeFixture() {
        programs.add(QStringLiteral("systemsettings"));
        settings = std::make_unique<SystemSettings>(programs.environment(QStringLiteral("KDE")));
    }

    // The controller gets pointers into this fixture and callbacks that capture it, so it has to
    // be destroyed before the fixture. The callbacks read tray and displays when they are called,
    // so a test may change them after the controller was made.
    std::unique_ptr<OnboardingWindowController> makeController() {
        AppSettingsViewModel::Services services;
        services.accessibility = &trust;
        services.systemSettings = settings.get();
        OnboardingWindowController::Collaborators c;
        c.store = &store;
        c.accessibility = &trust;
        c.appModel = std::make_unique<AppSettingsViewModel>(store, services);
        c.trayAvailable = [this] { return tray; };
        c.displayCount = [this] { return displays; };
        auto controller = std::make_unique<OnboardingWindowController>(std::move(c));
        controller->onFinish = [this] { ++finishes; };
        return controller;
    }
};

}  // namespace whiskerly::testing
