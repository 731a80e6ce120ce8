#include "App/AppDelegate.h"

#include "App/CatInteractions.h"
#include "App/ExitingCat.h"
#include "App/LaunchSelfCheck.h"
#include "App/LoginItemController.h"
#include "App/ProcessStartTime.h"
#include "App/UpdateController.h"
#include "App/UserNotice.h"
#include "Bubbles/BubbleArtLibrary.h"
#include "Bubbles/BubbleGate.h"
#include "Bubbles/BubbleStage.h"
#include "Bubbles/CatHead.h"
#include "Bubbles/CatHeadScan.h"
#include "Bubbles/DrawnBubbleFactory.h"
#include "Bubbles/ReminderBubbleController.h"
#include "Bubbles/SpeechBubbleController.h"
#include "Bubbles/SuggestionBubblePresenter.h"
#include "Bubbles/WrapUpPresenter.h"
#include "CatPacks/BundledManifestLoader.h"
#include "CatPacks/CatPackCatalog.h"
#include "CatLooks/CatLookServices.h"
#include "CatLooks/InstalledLooks.h"
#include "CatPacks/CatFrameReader.h"
#include "Platform/DataFolder.h"
#include "CatPacks/CatRenderer.h"
#include "CatPacks/CatSelection.h"
#include "CatPacks/LoopRhythm.h"
#include "Desktop/CatBehaviorEngine.h"
#include "Desktop/CatController.h"
#include "Desktop/DesktopCatPose.h"
#include "Desktop/DesktopReminderCat.h"
#include "Desktop/DesktopSurfaces.h"
#include "Desktop/DisplayManager.h"
#include "Desktop/EnergyPolicy.h"
#include "Desktop/EnergySettings.h"
#include "Desktop/EnergySignals.h"
#include "Desktop/FullscreenMonitor.h"
#include "Desktop/MotionPreferenceMonitor.h"
#include "App/CatMenuFocusAdapter.h"
#include "Focus/DoNotDisturbController.h"
#include "Intents/VoiceCommandsModel.h"
#include "Intents/VoiceCommandsWindow.h"
#include "Focus/FocusCat.h"
#include "Focus/FocusController.h"
#include "Focus/FocusSettingsModel.h"
#include "Focus/JSONFileFocusHistoryStore.h"
#include "Desktop/CatMenuController.h"
#include "Desktop/CatMenuView.h"
#include "Desktop/OutOfTheWayController.h"
#include "Desktop/OverlayCatPanel.h"
#include "Desktop/OverlayPanelController.h"
#include "Desktop/PanelMovers.h"
#include "Desktop/OverlayWindow.h"
#include "Desktop/PowerMonitor.h"
#include "Desktop/PresenceMonitor.h"
#include "Desktop/PuffEffect.h"
#include "Platform/AccessibilityAnnouncer.h"
#include "Platform/AccessibilityDockGeometryReader.h"
#include "Platform/AccessibilityProbe.h"
#include "Platform/ColdCodePages.h"
#include "Platform/SerialQueue.h"
#include "Platform/Debouncer.h"
#include "Platform/InputRegion.h"
#include "Platform/DisplaySleep.h"
#include "Platform/DockWindowSource.h"
#include "Platform/FullScreenWatch.h"
#include "Platform/InputActivity.h"
#include "Platform/LinuxPowerSource.h"
#include "Platform/OverlayWindowing.h"
#include "Platform/PowerSource.h"
#include "Platform/RandomSource.h"
#include "Platform/ScreenGeometry.h"
#include "Platform/Sprite/SpriteView.h"
#include "Lines/CatLineService.h"
#include "MainWindow/DashboardModel.h"
#include "MainWindow/MainWindowController.h"
#include "Onboarding/OnboardingWindowController.h"
#include "Platform/SystemSettings.h"
#include "Settings/AppSettingsViewModel.h"
#include "Settings/CatSettingsViewModel.h"
#include "Settings/ReminderSettingsViewModel.h"
#include "App/MainMenuActions.h"
#include "Platform/DBusSessionEvents.h"
#include "Platform/Log.h"
#include "Platform/MotionPreference.h"
#include "Platform/PortalSettings.h"
#include "Platform/SystemAppearance.h"
#include "Platform/SystemSettings.h"
#include "Platform/QtAudioOutput.h"
#include "Platform/ResourceBundle.h"
#include "Platform/SystemInputIdleTime.h"
#include "Platform/SystemTimeEvents.h"
#include "Reminders/HealthyStatsModel.h"
#include "Reminders/JSONFileHistoryStore.h"
#include "Reminders/NotificationPresenting.h"
#include "Reminders/ReminderCoordinator.h"
#include "Settings/ReminderSettingsViewModel.h"
#include "Settings/UserDefaultsPreferencesRepository.h"
#include "StatusItem/StatusPopoverController.h"
#include "Theme/AppClock.h"
#include "Theme/ArtLibrary.h"
#include "Theme/ThemeAppearance.h"
#include "Sounds/CatSounds.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace whiskerly {

namespace {

// Without a power source: plugged in, no battery, normal profile, cool.
class NoPowerSource final : public PowerSource {
public:
    void start() override {}
    void stop() override {}
    PowerReading reading() const override { return {}; }
};

QString onOff(bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); }

// The launch sequence's trace, for reading a launch back in order.
void launchStep(const char* name) { qCDebug(Log::launch).noquote() << "Launch step:" << name; }

}  // namespace

AppDelegate::Environment AppDelegate::Environment::standard() {
    Environment environment{QDBusConnection::systemBus(), QDBusConnection::sessionBus(),
                            FileUserDefaults::standardFolder(), JSONFileHistoryStore::defaultDirectory(), {}, {}};
    environment.desktopLayers = [session = environment.sessionBus] { return DesktopLayers::x11(session); };
    environment.powerSource = [system = environment.systemBus]() -> std::unique_ptr<PowerSource> {
        return std::make_unique<LinuxPowerSource>(system);
    };
    environment.looksFolder = dataFolder() + QStringLiteral("/Cats");
    environment.customCatsFolder = dataFolder() + QStringLiteral("/CustomCats");
    return environment;
}

// What quitting needs of the cat: its controller's shown state and ticking, the panel's exit.
class AppDelegate::CatExit final : public ExitingCat {
public:
    CatExit(CatController& controller, OverlayPanelController& panel) : controller_(controller), panel_(panel) {}
    bool panelShown() const override { return controller_.isPanelShown(); }
    bool panelOnScreen() const override { return panel_.isShowing(); }
    void stopTicking() override { controller_.stopTicking(); }
    void playExit(std::function<void()> completion) override { panel_.playExit(std::move(completion)); }

private:
    CatController& controller_;
    OverlayPanelController& panel_;
};

AppDelegate::AppDelegate(Environment environment, QObject* parent)
    : QObject(parent),
      environment_(std::move(environment)),
      clock_(environment_.wallClock ? *environment_.wallClock : systemClock_),
      standardDefaults_(environment_.defaultsFolder, standardDomain),
      steadyClock_(environment_.steadyClock ? *environment_.steadyClock : ownSteadyClock_) {
    auto bundle = ResourceBundle::locate();
    auto dndEnvironment = DoNotDisturbController::Environment::standard(
        bundle ? std::optional<ResourceBundle>(*bundle) : std::nullopt);
    if (environment_.shortcutsTool) dndEnvironment.tool = environment_.shortcutsTool();
    dnd_ = std::make_unique<DoNotDisturbController>(std::move(dndEnvironment));
    voiceCommands_ = std::make_unique<VoiceCommandsModel>(
        VoiceCommandsModel::Environment::standard(bundle ? std::optional<ResourceBundle>(*bundle) : std::nullopt));
    voiceCommandsWindow_ = std::make_unique<VoiceCommandsWindow>(*voiceCommands_);
    loginItems_ = std::make_unique<LoginItemController>();
    selfCheck_ = std::make_unique<LaunchSelfCheck>();
}

AppDelegate::~AppDelegate() {
    // Quitting without applicationWillTerminate (the event loop was never run) still stops the
    // reminders before their collaborators go; the reminders go before the cat they hold, and
    // the focus controller before the reminders it holds; the window and the dashboard before
    // what they read; the tray before all of them.
    statusPopover_.reset();
    aboutWindows_.reset();
    mainWindowController_.reset();
    voiceCommandsWindow_.reset();
    appSettings_.reset();
    reminderSettings_.reset();
    catSettings_.reset();
    mainWindowHealthy_.reset();
    focusSettings_.reset();
    catMenu_.reset();
    dashboard_.reset();
    catMenuFocus_.reset();
    focusController_.reset();
    if (reminderCoordinator_) reminderCoordinator_->stop();
    healthyStats_.reset();
    reminderCoordinator_.reset();
}

SettingsStore* AppDelegate::settingsStore() const { return settingsStore_.get(); }

UpdateController* AppDelegate::updates() {
    if (!updates_) {
        UpdateController::Environment environment;
        environment.defaults = &standardDefaults_;
        environment.clock = &clock_;
        updates_ = std::make_unique<UpdateController>(UpdateConfiguration::fromBuild(), std::move(environment));
    }
    return updates_.get();
}

ReminderCat& AppDelegate::reminderCat() {
    return reminderCat_ ? static_cast<ReminderCat&>(*reminderCat_) : absentCat_;
}

void AppDelegate::applicationDidFinishLaunching() {
    if (launched_) return;
    launched_ = true;
    QPointer<AppDelegate> self(this);
    QGuiApplication::setWindowIcon(ArtLibrary::windowIcon());
    launchStep("main menu");
    installMainMenu();
    launchStep("crash collector");
    startCrashCollector();

    // The process's start, the reference of the cat-visible measurement.
    launchStart_ = clock_.now() - secondsSinceProcessStart().value_or(0);

    // Speech bubbles wait on their stage until launch is ready.
    holdBubbleStage();
    QTimer::singleShot(int(LaunchReadiness::splashAfter * 1000), this, &AppDelegate::checkLaunchSplash);
    QTimer::singleShot(int(LaunchReadiness::giveUpAfter * 1000), this, &AppDelegate::giveUpWaitingForLaunch);
    QTimer::singleShot(int((LaunchReadiness::giveUpAfter + LaunchReadiness::firstDrawWait) * 1000), this,
                       &AppDelegate::closeLaunchSplash);
    qCInfo(Log::performance) << "launch";

    launchStep("performance scenario");
    configurePerfScenario();

    // Launch health, before any risky work. The markers are on disk when begin() returns.
    launchStep("launch health");
    launchStatus_ = launchHealth_.begin();
    if (launchStatus_.safeMode)
        qCCritical(Log::launch) << "Starting in safe mode after" << launchStatus_.failedStarts << "failed starts";
    QTimer::singleShot(int(LaunchHealth::stableAfter * 1000), this, [self] {
        if (self) self->launchHealth_.markStable();
    });

    // The one-time import of older settings, then the settings store.
    launchStep("settings");
    {
        FileUserDefaults older(environment_.defaultsFolder, importDomain);
        if (UserDefaultsPreferencesRepository::importPreferencesIfMissing(older, standardDefaults_))
            qCInfo(Log::preferences) << "Imported preferences from the WhiskerlyApp domain";
    }
    const bool firstRun = !standardDefaults_.data(UserDefaultsPreferencesRepository::key).has_value();
    settingsStore_ = std::make_unique<UserDefaultsPreferencesRepository>(standardDefaults_);
    // The updater starts early in every launch; unconfigured, it is only a value.
    launchStep("updates");
    updates();
    if (firstRun) settingsStore_->update([](AppPreferences&) {});  // saves the defaults at once

    // The look services first; changes they report before the catalog exists are dropped.
    launchStep("look services");
    buildLookServices();
    // The built-in looks, then the downloaded ones and the custom cats. From here on every
    // change of installed or custom looks rescans the catalog.
    launchStep("look catalog");
    auto bundle = ResourceBundle::locate();
    catCatalog_ = std::make_unique<CatPackCatalog>(CatPackCatalog::Settings{
        bundle ? CatPackCatalog::bundledRoots(*bundle) : QStringList(), {},
        [this] { return downloadedAndCustomLooks(); }, {}});
    looksChanged_ = [self] {
        if (self && self->catCatalog_) self->catCatalog_->scan();
    };
    launchStep("settings self-check");
    checkSettingsAtLaunch();
    launchStep("chosen look check");
    checkChosenLookAtLaunch();

    launchStep("appearance and clock format");
    buildAppearance();
    // The art's light or dark theme follows the appearance, so it loads once that exists.
    loadBubbleArt();
    launchStep("session events and monitors");
    buildSessionEvents();
    buildCat();
    // Each publication of the look list tries the chosen look again, once the catalog has
    // finished publishing it.
    launchStep("look list and chosen look");
    connect(catCatalog_.get(), &CatPackCatalog::packsChanged, this, [this] {
        standInForLookID_.reset();
        applySelectedCat();
    }, Qt::QueuedConnection);
    applySelectedCat();
    launchStep("sound level");
    buildSounds();
    launchStep("settings observer");
    observeSettings();
    startCat();
    // Reduce Motion from the desktop, then the energy monitors.
    launchStep("motion preference and energy monitors");
    motionMonitor_->onChange = [self] {
        if (self) self->applyMotionLevel();
    };
    motionMonitor_->start();
    // The monitor tells changes only: the stored choice and the desktop's present one apply now.
    applyMotionLevel();
    startEnergyMonitors();
    buildBubbles();
    buildReminders();
    connectSadMoments();
    announceReminders();
    if (catController_) {
        launchStep("visibility hook");
        // After the hook that was there: the reminders' own comes first.
        catController_->onVisibilityChanged = [self, earlier = std::move(catController_->onVisibilityChanged)](bool visible) {
            if (earlier) earlier(visible);
            if (self) self->catVisibilityChanged(visible);
        };
    }
    launchStep("power events for the log");
    observePowerEventsForLogging();
    launchStep("full-screen apps");
    buildFullscreenMonitor();
    launchStep("status item");
    setUpStatusItem();
    buildWrapUpPresenter();
    buildSuggestionPresenter();
    connectBubbleGate();
    scheduleFirstWindow();
}

void AppDelegate::configurePerfScenario() {
    const auto stored = standardDefaults_.string(perfScenarioKey);
    if (!stored) return;
    const bool accepted = std::ranges::any_of(perfScenarios, [&](const char* value) {
        return *stored == QLatin1String(value);  // exact case: "Hidden" is not "hidden"
    });
    if (!accepted) {
        qCDebug(Log::performance) << "Ignoring unknown performance scenario";
        return;
    }
    perfScenario_ = *stored;
    qCInfo(Log::performance).noquote() << "Performance scenario:" << *stored;
}

void AppDelegate::buildSessionEvents() {
    // The system's signals; the calendar follows the time zone before anyone else hears of it.
    sessionEvents_ = std::make_unique<DBusSessionEvents>(environment_.systemBus, environment_.sessionBus);
    connect(sessionEvents_.get(), &SessionEvents::willPowerOff, this, [this] {
        if (requestTermination) requestTermination(QStringLiteral("the system's shutdown"));
    });
    timeEvents_ = std::make_unique<SystemTimeEvents>(environment_.systemBus, clock_);
    idleTime_.reset(SystemInputIdleTime::makeDefault(environment_.sessionBus));
    connect(timeEvents_.get(), &TimeEvents::timeZoneChanged, this, [this] { calendar_ = Calendar::current(); });

    // The monitors live with the delegate; startEnergyMonitors() starts them.
    std::unique_ptr<PowerSource> power = environment_.powerSource ? environment_.powerSource() : nullptr;
    if (!power) power = std::make_unique<NoPowerSource>();
    powerMonitor_ = std::make_unique<PowerMonitor>(power.release());
}

void AppDelegate::buildCat() {
    QPointer<AppDelegate> self(this);
    if (environment_.desktopLayers) desktop_ = environment_.desktopLayers();
    if (!desktop_ || !desktop_->screens || !desktop_->windowing) {
        desktop_.reset();
        return;
    }
    presenceMonitor_ = std::make_unique<PresenceMonitor>(idleTime_.get(), desktop_->inputActivity.get());
    const AppPreferences launch = settingsStore_->preferences();
    auto bundle = ResourceBundle::locate();
    const auto resources = bundle ? std::optional<ResourceBundle>(*bundle) : std::nullopt;

    // The surfaces: each screen's floor beside the bottom panel, then the panel's top.
    launchStep("surfaces");
    if (desktop_->dockWindows)
        docks_ = std::make_unique<AccessibilityDockGeometryReader>(steadyClock_, *desktop_->screens,
                                                                   *desktop_->dockWindows);
    surfaces_ = docks_ ? DesktopSurfaces::make(*desktop_->screens, *docks_) : nullptr;
    if (!surfaces_) return;

    // The panel, with the placeholder until the chosen look is applied.
    launchStep("overlay panel");
    OverlayPanelController::Environment panelEnvironment;
    panelEnvironment.screens = desktop_->screens.get();
    panelEnvironment.windowing = desktop_->windowing.get();
    if (resources) {
        QStringList effects = resources->folders(QStringLiteral("Resources/Effects"));
        effects += resources->folders(QStringLiteral("Effects"));
        panelEnvironment.puffFrames = std::make_shared<const PuffFrames>(PuffFrames::load(effects));
        panelEnvironment.sparkleSymbolPath = resources->path(QStringLiteral("Symbols/sparkle.svg"));
    }
    panelEnvironment.displaySleep = desktop_->displaySleep.get();
    panelEnvironment.sessionEvents = sessionEvents_.get();
    // Not the wall clock: a clock set back mid-fade would keep its 1/30 s timer running.
    panelEnvironment.clock = &steadyClock_;
    overlayController_ = std::make_unique<OverlayPanelController>(BundledManifestLoader::loadDevPlaceholder(resources),
                                                                  surfaces_, launch.size, panelEnvironment);
    overlayController_->dockPerchingEnabled = launch.dockPerchingEnabled;
    overlayController_->setShowsShadow(launch.catShadow);
    overlayController_->setPuffSound(launch.puffSound);
    overlayController_->appearStyle = launch.appearStyle;
    overlayController_->accessibilityName = [self] {
        return self && self->settingsStore_ ? self->settingsStore_->preferences().catName : QString();
    };

    // Displays: the cat starts on the chosen one and is brought back when it goes.
    launchStep("displays");
    catPanel_ = std::make_unique<OverlayCatPanel>(*overlayController_);
    displayManager_ = std::make_unique<DisplayManager>(*settingsStore_, *catPanel_, *desktop_->screens);
    overlayController_->movers().placement.placeAtStart(displayManager_->chosenScreen());
    displayManager_->start();
    overlayController_->movers().rescue.start();

    // Behaviour, on the steady clock: a clock set back neither stretches a pose nor a cue's
    // wait. The cat starts standing, held hidden until launch is ready.
    launchStep("behaviour and cat controller");
    random_ = std::make_unique<SystemRandomSource>();
    engine_ = std::make_unique<CatBehaviorEngine>(steadyClock_, *random_, launch.activityLevel, std::nullopt, true);
    catController_ = std::make_unique<CatController>(*engine_, *catPanel_, steadyClock_,
                                                     [] { return std::make_unique<QtCoordinatorTimer>(); });
    catController_->setLaunchHeld(!launchReadiness_.isReady());
    catExit_ = std::make_unique<CatExit>(*catController_, *overlayController_);
    exitingCat_ = catExit_.get();
    catPose_ = std::make_unique<DesktopCatPose>();
    overlayController_->onPosePublished = [self](CatState state) {
        if (self && self->catPose_) self->catPose_->update(state);
    };

    // A click pets the cat, a right click opens its menu.
    launchStep("overlay callbacks");
    connectCatContact();
    overlayController_->onDragStart = [self] {
        if (self && self->catController_) self->catController_->interrupt(CatInterrupts::DragStart{});
    };
    overlayController_->onDragEnd = [self] {
        if (self && self->catController_) self->catController_->interrupt(CatInterrupts::DragEnd{});
    };

    overlayController_->renderer().onPackFailed = [self](const QString& id) {
        if (self) self->catPackFailed(id);
    };

    setOnlyActiveSpace(launch.onlyActiveSpace);

    wakeObserver_ = connect(sessionEvents_.get(), &SessionEvents::didWake, this,
                            &AppDelegate::recheckChosenLookAfterWake);
}

void AppDelegate::startCat() {
    if (!catController_) return;
    QPointer<AppDelegate> self(this);
    launchStep("first-draw hooks");
    overlayController_->onFirstDrawn = [self] {
        if (self) self->catDrawnFirst();
    };
    catController_->onFirstVisible = [self] {
        if (self) self->catFirstVisible();
    };
    launchStep("start the cat");
    catController_->start();
    if (perfScenario_ == QStringLiteral("hidden")) catController_->interrupt(CatInterrupts::Hide{});
    if (launchStatus_.safeMode) catController_->setSafeModeHidden(true);
}

void AppDelegate::catFirstVisible() {
    qCInfo(Log::performance) << "cat-visible";
    const auto elapsed = qint64((clock_.now() - launchStart_) * 1000);
    qCInfo(Log::performance).noquote() << QStringLiteral("Cat visible %1 ms after launch").arg(elapsed);
}

void AppDelegate::screenLockChanged(bool locked) {
    qCInfo(Log::render).noquote() << "Screen lock state:"
                                  << (locked ? QStringLiteral("locked") : QStringLiteral("unlocked"));
    if (catController_) catController_->setScreenLocked(locked);
    applyEnergy();
    // A reminder bubble stays.
    if (locked) withdrawSpeechBubbles();
}

void AppDelegate::catVisibilityChanged(bool visible) {
    updateStatusItemVisibility();
    if (!visible) withdrawSpeechBubbles();
}

void AppDelegate::catDrawnFirst() {
    if (catHasDrawn_) return;
    catHasDrawn_ = true;
    splash_.close();
}

void AppDelegate::setOnlyActiveSpace(bool only) {
    // The panel's own switch is its workspace mode: the current workspace only, or all of them.
    if (overlayController_) overlayController_->setOnlyActiveSpace(only);
}

void AppDelegate::observeSettings() {
    QPointer<AppDelegate> self(this);
    const AppPreferences launch = settingsStore_->preferences();
    applied_ = {launch.preferredDisplayID, launch.dockPerchingEnabled, launch.appearance,
                launch.showMenuBarIcon,   launch.onlyActiveSpace,     launch.selectedCatID};
    preferencesObservation_ = settingsStore_->addObserver([self](const AppPreferences& preferences) {
        if (self) self->settingsChanged(preferences);
    });
}

void AppDelegate::settingsChanged(const AppPreferences& p) {
    if (appClock_ && appClock_->format() != p.clockFormat) appClock_->setFormat(p.clockFormat);
    // The first seven act only on a change of their own setting.
    if (p.preferredDisplayID != applied_.preferredDisplayID) {
        applied_.preferredDisplayID = p.preferredDisplayID;
        if (displayManager_) displayManager_->moveToChosen();
        if (fullscreenMonitor_) fullscreenMonitor_->evaluate();
    }
    if (p.dockPerchingEnabled != applied_.dockPerchingEnabled) {
        applied_.dockPerchingEnabled = p.dockPerchingEnabled;
        if (overlayController_) overlayController_->dockPerchingEnabled = p.dockPerchingEnabled;
    }
    if (p.appearance != applied_.appearance) {
        applied_.appearance = p.appearance;
        if (themeAppearance_) themeAppearance_->apply(p.appearance);
    }
    if (p.showMenuBarIcon != applied_.showMenuBarIcon) {
        applied_.showMenuBarIcon = p.showMenuBarIcon;
        updateStatusItemVisibility();
    }
    if (p.onlyActiveSpace != applied_.onlyActiveSpace) {
        applied_.onlyActiveSpace = p.onlyActiveSpace;
        setOnlyActiveSpace(p.onlyActiveSpace);
    }
    if (p.selectedCatID != applied_.selectedCatID) {
        applied_.selectedCatID = p.selectedCatID;
        applySelectedCat();
    }
    // The rest on every update, whatever changed.
    applyFullscreenSuppression();
    applyEnergy();
    applyMotionLevel();
    if (engine_) engine_->setActivityLevel(p.activityLevel);
    if (overlayController_) {
        overlayController_->resize(p.size);
        overlayController_->setShowsShadow(p.catShadow);
        overlayController_->setPuffSound(p.puffSound);
        overlayController_->appearStyle = p.appearStyle;
    }
    if (sounds_) {
        sounds_->setVolume(float(p.effectiveSoundVolume()));
        sounds_->setChoices(p.soundChoices);
    }
    if (outOfTheWay_) outOfTheWay_->updatePointerWatching();
}

void AppDelegate::applySelectedCat() {
    if (!catCatalog_ || !settingsStore_) return;
    const QString selected = settingsStore_->preferences().selectedCatID;
    // A look that failed to draw, or a downloaded look still under check, stands aside.
    const QString wanted = selected == standInForLookID_ || selected == selfCheck_->checkingLookID() ? defaultLookID : selected;
    std::vector<CatCatalogEntry> valid;
    for (const auto& pack : catCatalog_->packs()) valid.push_back({pack.manifest.id, pack.manifest.displayName});
    const auto resolved = CatSelection::resolve(wanted, valid);
    const std::optional<CatPack> pack = resolved ? catCatalog_->pack(*resolved) : std::nullopt;
    if (!catCatalog_->hasScanned()) return;
    const bool firstScan = !std::exchange(selfCheckAfterScanDone_, true);
    if (firstScan) runSelfChecksAfterFirstScan();
    qCInfo(Log::catlooks).noquote() << QStringLiteral("Showing look %1 (stored %2, downloaded: %3)")
                                           .arg(resolved.value_or(QStringLiteral("none")),
                                                settingsStore_->preferences().selectedCatID,
                                                pack && isDownloadedLook(*pack) ? QStringLiteral("true")
                                                                                : QStringLiteral("false"));
    // Only the shown look's files stay in memory.
    releaseLooksExcept(pack ? std::optional<QString>(pack->manifest.id) : std::nullopt);
    if (headScan_) headScan_->applyLook(pack ? &*pack : nullptr);
    if (overlayController_) {
        if (overlayController_->renderer().setCat(pack, overlayController_->panel().devicePixelRatioF()) &&
            overlayController_->onDrawingChanged)
            overlayController_->onDrawingChanged();
    }
    if (engine_) {
        std::optional<CatManifest::Clip> drink;
        if (pack)
            if (const auto found = pack->manifest.clips.find(QStringLiteral("drink")); found != pack->manifest.clips.end())
                drink = found->second;
        engine_->setWaterCueDuration(CatBehaviorEngine::waterCueDuration(drink));
        engine_->setClipPassDurations(pack ? LoopRhythm::passDurations(pack->manifest.clips)
                                           : std::map<CatState, double>{});
    }
    if (firstScan) markLaunchPart(LaunchReadiness::Part::chosenCat);
}

void AppDelegate::catPackFailed(const QString& id) {
    if (id == defaultLookID) {
        showRecovery(QStringLiteral("The built-in cat couldn't be drawn."));
        return;
    }
    standInForLookID_ = id;
    applySelectedCat();
    // Only a look from the installed-look store is repaired, and once per launch.
    if (const auto pack = catCatalog_ ? catCatalog_->pack(id) : std::nullopt; pack && isDownloadedLook(*pack))
        repairLookThatFailedToDraw(id);
}

void AppDelegate::present(const UserNotice& notice) {
    QString text;
    if (std::holds_alternative<UserNotice::BundledLookBroken>(notice.value)) {
        showRecovery(QStringLiteral("The built-in cat couldn't be loaded."));
        return;
    }
    if (const auto* look = std::get_if<UserNotice::ChosenLookUnavailable>(&notice.value)) {
        const QString name = downloadableLookName(look->id);
        text = name + (look->redownloading
                           ? QStringLiteral(" needs a fresh download. I'll wear Orange Tabby until it's back.")
                           : QStringLiteral(" needs a fresh download. Pick it in My Cat when you're online."));
    } else {
        text = QStringLiteral("Your settings got damaged, so I reset them. Your activity history is safe.");
    }
    // Above a cat on screen; else (no cat, or a hidden one) as a notification.
    if (selfCheckBubble_ && overlayController_ && overlayController_->panel().isVisible()) {
        SpeechBubbleController::Request request;
        request.text = text;
        request.duration = 8;
        request.above = &overlayController_->panel();
        request.secondaryTitle = QStringLiteral("Dismiss");
        selfCheckBubble_->show(std::move(request));
        return;
    }
    if (notifications_) notifications_->postMessage(QStringLiteral("self-check"), QStringLiteral("Mewtide"), text);
}

void AppDelegate::applyFullscreenSuppression() {
    if (!settingsStore_ || !fullscreenMonitor_) return;
    if (!catController_) return;
    catController_->setFullscreenSuppressed(settingsStore_->preferences().hideInFullscreen &&
                                            fullscreenMonitor_->isFullscreen());
}

void AppDelegate::applyEnergy() {
    if (!settingsStore_ || !catController_ || !overlayController_) return;
    EnergySignals input;
    input.onBattery = powerMonitor_->onBattery();
    input.batteryPercent = powerMonitor_->batteryPercent();
    input.lowPowerMode = powerMonitor_->lowPowerMode();
    input.thermalHot = powerMonitor_->thermalHot();
    input.screenLocked = catController_->isScreenLocked();
    input.displaysAsleep = catController_->isDisplaysAsleep();
    if (!perfScenario_) {
        input.away = presenceMonitor_ && presenceMonitor_->isAway();
        input.busy = presenceMonitor_ && presenceMonitor_->isBusy();
    } else {
        input.away = *perfScenario_ == QLatin1String("away");
        if (*perfScenario_ == QLatin1String("saver")) input.lowPowerMode = true;
    }
    const AppPreferences preferences = settingsStore_->preferences();
    const EnergySettings settings = EnergySettings::fromPreferences(preferences);
    const EnergyDecision decision = EnergyPolicy::decide(input, settings);
    EnergySignals drawing = input;
    drawing.away = drawing.screenLocked = drawing.displaysAsleep = false;
    const bool saver = EnergyPolicy::decide(drawing, settings).mode == EnergyMode::saver;

    const EnergyMode mode = saver ? EnergyMode::saver : EnergyMode::full;
    if (overlayController_->energyMode != mode) {
        overlayController_->energyMode = mode;
        overlayController_->applyFrameRate();
    }
    catController_->setAwayNap(input.away && settings.napWhenAway);
    if (saver != energySaver_) {
        energySaver_ = saver;
        applyMotionLevel();
    }
    if (statusPopover_) statusPopover_->setEnergy(decision);
    if (decision != energyDecision_) {
        qCInfo(Log::render).noquote() << QStringLiteral("Energy: %1 (%2)")
                                             .arg(toString(decision.mode), decision.reason().value_or(QStringLiteral("normal")));
        energyDecision_ = decision;
    }
}

void AppDelegate::applyMotionLevel() {
    if (!settingsStore_) return;
    const bool reduced = settingsStore_->preferences().reduceMotion || perfScenario_ == QStringLiteral("calm") ||
                         (motionPreference_ && motionPreference_->reduceMotion());
    if (bubbleArt_) bubbleArt_->setReduceMotion(reduced);
    if (!catController_) return;
    // The saver alone calms the routine; asked-for reduced motion is the plain reduced level.
    catController_->setMotionLevel(reduced || energySaver_ ? MotionLevel::reduced : MotionLevel::full,
                                   energySaver_ && !reduced ? CatController::Routine::calm
                                                            : CatController::Routine::usual);
}

QString AppDelegate::energyDiagnostics() const {
    QString mode = toString(energyDecision_.mode);
    if (const auto reason = energyDecision_.reason()) mode += QStringLiteral(" (") + *reason + QStringLiteral(")");
    QString power = QStringLiteral("no battery");
    if (powerMonitor_ && powerMonitor_->batteryPercent())
        power = QStringLiteral("battery %1%, %2")
                    .arg(*powerMonitor_->batteryPercent())
                    .arg(powerMonitor_->onBattery() ? QStringLiteral("on battery") : QStringLiteral("plugged in"));
    const AppPreferences preferences = settingsStore_ ? settingsStore_->preferences() : AppPreferences{};
    const QString settings = QStringLiteral("settings: battery %1, away %2, busy %3")
                                 .arg(onOff(preferences.saveEnergyOnLowBattery), onOff(preferences.napWhenAway),
                                      onOff(preferences.calmWhenBusy));
    return QStringList{mode, power, settings}.join(QStringLiteral(" · "));
}

void AppDelegate::startEnergyMonitors() {
    QPointer<AppDelegate> self(this);
    if (presenceMonitor_) {
        presenceMonitor_->thresholdMinutes = [self] {
            return self && self->settingsStore_ ? int(self->settingsStore_->preferences().schedule.idleThresholdMinutes)
                                                : 5;
        };
        presenceMonitor_->onChange = [self] {
            if (self) self->applyEnergy();
        };
    }
    powerMonitor_->onChange = [self] {
        if (self) self->applyEnergy();
    };
    if (overlayController_)
        overlayController_->onDisplaysAsleepChanged = [self](bool asleep) {
            if (!self) return;
            if (self->catController_) self->catController_->setDisplaysAsleep(asleep);
            self->applyEnergy();
        };
    startOutOfTheWay();
    powerMonitor_->start();
    if (presenceMonitor_) presenceMonitor_->start();
    applyEnergy();
}

void AppDelegate::observePowerEventsForLogging() {
    if (desktop_ && desktop_->displaySleep) {
        powerLogObservers_.push_back(connect(desktop_->displaySleep.get(), &DisplaySleep::asleepChanged, this,
                                             [](bool asleep) {
                                                 qCInfo(Log::render).noquote()
                                                     << (asleep ? "Displays slept" : "Displays woke");
                                             }));
    }
    powerLogObservers_.push_back(connect(sessionEvents_.get(), &SessionEvents::willSleep, this,
                                         [] { qCInfo(Log::render).noquote() << "System will sleep"; }));
    powerLogObservers_.push_back(connect(sessionEvents_.get(), &SessionEvents::didWake, this,
                                         [] { qCInfo(Log::render).noquote() << "System woke"; }));
}

void AppDelegate::buildFullscreenMonitor() {
    if (!desktop_ || !desktop_->fullScreen || !overlayController_ || !catController_) return;
    QPointer<AppDelegate> self(this);
    fullscreenMonitor_ = std::make_unique<FullscreenMonitor>(
        *desktop_->fullScreen, *desktop_->screens, [self]() -> std::optional<Rect> {
            if (!self) return std::nullopt;
            if (self->overlayController_)
                if (const auto screen = self->overlayController_->currentScreen()) return screen->frame;
            if (self->displayManager_)
                if (const auto screen = self->displayManager_->chosenScreen()) return screen->frame;
            return std::nullopt;
        });
    fullscreenMonitor_->onChange = [self](bool) {
        if (self) self->applyFullscreenSuppression();
    };
    fullscreenMonitor_->start();
    applyFullscreenSuppression();
    catController_->syncPanelVisibility();
    // A cat hidden at the end of launch (safe mode, the hidden scenario, a full-screen window)
    // shows later, when its first appearance is no launch time. The launch hold does not count:
    // it still holds here on every launch, so asking for it would keep the measurement always.
    if (!catController_->isPanelShown() && catController_->isHidden()) catController_->onFirstVisible = {};
}

void AppDelegate::buildSounds() {
    QPointer<AppDelegate> self(this);
    // Inert until the first sound: storing the volume and the choices opens no audio stream.
    auto bundle = ResourceBundle::locate();
    if (!bundle) qCCritical(Log::sound) << "No resource folder: every sound is unreadable";
    sounds_ = std::make_unique<CatSounds>(std::make_unique<QtAudioOutput>(), bundle.value_or(ResourceBundle({})));
    const AppPreferences launch = settingsStore_->preferences();
    sounds_->setVolume(float(launch.effectiveSoundVolume()));
    sounds_->setChoices(launch.soundChoices);
    if (overlayController_)
        overlayController_->puff().playSound = [self] {
            if (self && self->sounds_) self->sounds_->play(self->sounds_->choices().puff);
        };
}

void AppDelegate::buildAppearance() {
    // Before any window: the appearance and the clock format from the settings just loaded.
    // The desktop's answers arrive later; until then the platform palette, read before ours
    // replaces it, decides light or dark.
    const bool platformDark = SystemAppearance::paletteIsDark(QGuiApplication::palette());
    // One portal reader for both: one name watch, one signal rule, one unwrapping per change.
    portalSettings_ = std::make_unique<PortalSettings>(environment_.sessionBus);
    systemAppearance_ = std::make_unique<PortalSystemAppearance>(*portalSettings_, platformDark);
    motionPreference_ = std::make_unique<PortalMotionPreference>(*portalSettings_);
    motionMonitor_ = std::make_unique<MotionPreferenceMonitor>(*motionPreference_);
    themeAppearance_ = std::make_unique<ThemeAppearance>(systemAppearance_.get(), motionPreference_.get());
    appClock_ = std::make_unique<AppClock>();
    const AppPreferences launch = settingsStore_->preferences();
    themeAppearance_->apply(launch.appearance);
    appClock_->setFormat(launch.clockFormat);
}

void AppDelegate::buildReminders() {
    QPointer<AppDelegate> self(this);

    // Notifications: titles name the cat.
    launchStep("notifications");
    notifications_ = makeNotificationPresenter(environment_.sessionBus, [self]() -> QString {
        return self && self->settingsStore_ ? self->settingsStore_->preferences().catName : QString();
    });

    // The reminder history.
    launchStep("reminder history");
    history_ = std::make_unique<JSONFileHistoryStore>(environment_.historyDirectory,
                                                      JSONFileHistoryStore::defaultMaxEvents,
                                                      std::make_shared<HistoryFileManager>(), clock_.now());

    // The reminder coordinator, with the desktop cat when there is one.
    launchStep("reminder coordinator");
    if (catController_) {
        DesktopReminderCat::Sight sight;
        sight.onlyActiveSpace = [self] { return self && self->overlayController_ && self->overlayController_->onlyActiveSpace(); };
        sight.isOnActiveDesktop = [self] {
            if (!self || !self->overlayController_ || !self->desktop_) return true;
            return self->desktop_->windowing->isOnActiveDesktop(self->overlayController_->panel().winId());
        };
        sight.hasBubbles = [self] { return self && self->reminderBubble_; };
        reminderCat_ = std::make_unique<DesktopReminderCat>(*catController_, std::move(sight));
    }
    reminderCoordinator_ = std::make_unique<ReminderCoordinator>(
        *settingsStore_, *history_, reminderCat(), remindersBubble(), *notifications_,
        ReminderCoordinator::Signals{sessionEvents_.get(), timeEvents_.get(), idleTime_.get()}, calendar_, clock_);
    buildFocus();

    // Break statistics; every break the history recorded reaches them.
    launchStep("break statistics");
    healthyStats_ = std::make_unique<HealthyStatsModel>(*settingsStore_, *reminderCoordinator_, calendar_);
    reminderCoordinator_->onCompleted = [self](const ReminderEvent& event) {
        if (!self || !self->healthyStats_) return;
        std::vector<StreakCheer> cheers;
        for (const auto& cheer : self->healthyStats_->completed(event)) cheers.push_back(StreakCheers::Healthy{cheer});
        if (self->focusController_) self->focusController_->earnHealthyBreak(event.kind, cheers);
    };
    if (focusController_) focusController_->refreshToday();
    // A scan of the commands folder; a focus switches Do Not Disturb once it is known.
    dnd_->refresh();
    // The focus history first; the level and the lifetime totals are kept.
    reminderCoordinator_->onClearHistory = [self] {
        if (!self) return;
        if (self->focusHistory_) self->focusHistory_->clear();
        self->settingsStore_->update([](AppPreferences& preferences) {
            preferences.focusStreak = FocusStreakRecord{};
            preferences.healthy = HealthyRecord{};
        });
        if (self->focusController_) self->focusController_->refreshToday();
        if (self->healthyStats_) self->healthyStats_->refresh();
    };

    // Day, clock and time-zone changes refresh the statistics.
    connect(timeEvents_.get(), &TimeEvents::dayChanged, this, &AppDelegate::refreshForDayChange);
    connect(timeEvents_.get(), &TimeEvents::clockChanged, this, &AppDelegate::refreshForDayChange);
    connect(timeEvents_.get(), &TimeEvents::timeZoneChanged, this, &AppDelegate::refreshForDayChange);
    // Requests from outside are answered by the bridge from here on.
    installSiriActions();

    launchStep("lines");
    // The cat's lines. Linux has no system language model, so there is no writer: lines come
    // from the built-in pools and the service starts no thread.
    lineService_ = std::make_unique<CatLineService>(*settingsStore_, *history_, nullptr, calendar_, clock_);
    reminderCoordinator_->lineProvider = [self](const ReminderOccurrence& occurrence) {
        return self && self->lineService_ ? self->lineService_->reminderLine(occurrence.kind)
                                          : promptText(occurrence.kind);
    };
    lineService_->start();
    launchStep("dashboard");
    buildDashboard();
    launchStep("screen lock");
    reminderCoordinator_->onScreenLockChanged = [self](bool locked) {
        if (self) self->screenLockChanged(locked);
    };

    reminderCoordinator_->playReminderSound = [self] {
        if (self && self->sounds_) self->sounds_->play(self->sounds_->choices().reminder);
    };

    launchStep("start the reminders");
    reminderCoordinator_->start();
}

void AppDelegate::refreshForDayChange() {
    if (focusController_) focusController_->refreshToday();
    if (healthyStats_) healthyStats_->refresh();
    if (dashboard_) dashboard_->refresh();
}

void AppDelegate::markLaunchPart(LaunchReadiness::Part part) {
    if (launchReadiness_.mark(part)) launchBecameReady();
}

void AppDelegate::runAfterLaunchReady(std::function<void()> action) {
    if (!action) return;
    if (launchReadiness_.isReady())
        action();
    else
        afterLaunchReady_.push_back(std::move(action));
}

void AppDelegate::checkLaunchSplash() {
    // A ready launch still shows the splash while the cat has not drawn and is not hidden.
    const bool catPending = catController_ && !catHasDrawn_ && !catController_->isHidden();
    if (!launchReadiness_.isReady() || catPending) splash_.show();
}

void AppDelegate::giveUpWaitingForLaunch() {
    if (!launchReadiness_.giveUp()) return;
    qCCritical(Log::launch).noquote()
        << QString::asprintf("Pictures not ready after %f s; showing what's there", LaunchReadiness::giveUpAfter);
    launchBecameReady();
}

void AppDelegate::closeLaunchSplash() { splash_.close(); }

void AppDelegate::launchBecameReady() {
    // Release the cat's launch hold; the splash closes now unless the cat is still to draw its
    // first frame, which closes it.
    if (catController_) catController_->setLaunchHeld(false);
    if (!catController_ || catHasDrawn_ || catController_->isHidden()) splash_.close();
    if (bubbleStage_) bubbleStage_->release(BubbleStage::launchRelease);
    auto actions = std::exchange(afterLaunchReady_, {});
    for (auto& action : actions) action();
    // Once the entrance is over, the code only the launch ran is handed back: the cat idles for
    // hours on a small share of what start-up touched.
    QTimer::singleShot(coldPagesDelayMs, this, [this] { handBackColdCodePages(); });
}

void AppDelegate::handBackColdCodePages() {
    // Every mapping is walked and each page reclaimed: a few hundred milliseconds the main
    // thread should not spend.
    if (!memoryQueue_) memoryQueue_ = std::make_unique<SerialQueue>(QStringLiteral("memory"));
    memoryQueue_->async([] {
        QElapsedTimer took;
        took.start();
        const auto before = ColdCodePages::residentKilobytes();
        const auto advised = ColdCodePages::release();
        const auto after = ColdCodePages::residentKilobytes();
        const qint64 microseconds = took.nsecsElapsed() / 1000;
        if (!advised || !before || !after) {
            qCInfo(Log::performance) << "Memory: idle code pages cannot be handed back here";
            return;
        }
        qCInfo(Log::performance).noquote()
            << QStringLiteral("Memory: %1 MB resident, %2 MB after handing back idle code pages (%3 ms)")
                   .arg(*before / 1024.0, 0, 'f', 1)
                   .arg(*after / 1024.0, 0, 'f', 1)
                   .arg(microseconds / 1000.0, 0, 'f', 1);
    });
}

TerminateReply AppDelegate::applicationShouldTerminate(std::function<void()> terminate) {
    return exitBeforeQuit_.shouldTerminate(exitingCat_, std::move(terminate));
}

void AppDelegate::applicationWillTerminate() {
    if (terminated_ || !launched_) return;
    terminated_ = true;
    // In this order; parts that do not exist are skipped.
    for (const auto& observer : std::exchange(powerLogObservers_, {})) disconnect(observer);
    launchHealth_.markStable();
    if (motionMonitor_) motionMonitor_->stop();
    if (powerMonitor_) powerMonitor_->stop();
    if (presenceMonitor_) presenceMonitor_->stop();
    if (outOfTheWay_) outOfTheWay_->stop();
    if (displayManager_) displayManager_->stop();
    if (fullscreenMonitor_) fullscreenMonitor_->stop();
    disconnect(wakeObserver_);
    // A running focus is stored as stopped; Do Not Disturb goes off when we switched it on,
    // waiting for that at most 2 s; the coordinator's own stop ends the focus's hold.
    if (focusController_) focusController_->appWillQuit();
    dnd_->prepareForQuit();
    if (reminderCoordinator_) reminderCoordinator_->stop();
    if (catController_) catController_->stopTicking();
    if (overlayController_) overlayController_->panel().hide();
    splash_.close();
}

}  // namespace whiskerly
