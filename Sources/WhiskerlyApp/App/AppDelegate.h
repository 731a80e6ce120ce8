#pragma once

#include "Diagnostics/DiagnosticsExporter.h"

#include "App/DesktopLayers.h"
#include "App/ExitBeforeQuit.h"
#include "App/LaunchHealth.h"
#include "App/LaunchReadiness.h"
#include "App/LaunchSplash.h"
#include "App/LookRepairs.h"
#include "Dashboard/AppPage.h"
#include "Desktop/EnergyDecision.h"
#include "Intents/SiriAction.h"
#include "Intents/SiriState.h"
#include "Platform/Clock.h"
#include "Platform/Geometry.h"
#include "Reminders/ReminderKind.h"
#include "Platform/Calendar.h"
#include "Platform/UserDefaults.h"
#include "Reminders/ReminderBubble.h"
#include "Settings/ClockFormat.h"
#include "Reminders/ReminderCat.h"

#include <QDBusConnection>
#include <QImage>
#include <QObject>
#include <QString>
#include <functional>
#include <array>
#include <map>
#include <set>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace whiskerly {

class AccessibilityDockGeometryReader;
class CrashCollector;
class SystemCheckProbe;
class MailComposer;
class AboutWindows;
class AppClock;
class AppSettingsViewModel;
class CatSettingsViewModel;
class ReminderSettingsViewModel;
class SystemSettings;
class CatBehaviorEngine;
class CatController;
class CatPackCatalog;
class CatLookServices;
class CatFrameReader;
struct CatPack;
class DesktopCatPose;
class DesktopReminderCat;
class RandomSource;
class DisplayManager;
class FullscreenMonitor;
class OverlayCatPanel;
class OverlayPanelController;
class PowerMonitor;
class PowerSource;
class PresenceMonitor;
class SurfaceProvider;
struct AppPreferences;
struct UserNotice;
class CatSounds;
class ReminderSettingsViewModel;
class CatLineService;
class HealthyStatsModel;
class CatMenuFocusAdapter;
class DoNotDisturbController;
class FocusSettingsModel;
class ShortcutsTool;
class FocusCat;
class FocusController;
class JSONFileFocusHistoryStore;
class WeekSummaries;
class ExitingCat;
class MotionPreference;
class MotionPreferenceMonitor;
class PortalSettings;
class SettingsObservation;
class SystemAppearance;
class StatusItem;
class StatusPopoverController;
class ThemeAppearance;
class InputIdleTime;
class LoginItemController;
class UpdateController;
class IntentsService;
class VoiceCommandsModel;
class VoiceCommandsWindow;
class JSONFileHistoryStore;
class NotificationPresenting;
class ReminderCoordinator;
class SessionEvents;
class SettingsObservation;
class SettingsStore;
class TimeEvents;
class UserDefaultsPreferencesRepository;
class AccessibilityAnnouncer;
class AccessibilityProbe;
class BubbleArtLibrary;
class BubbleGate;
class BubbleStage;
class CatHead;
class CatHeadScan;
class CatInteractions;
class CatMenuController;
class DashboardModel;
class MainMenuActions;
class MainWindowController;
class OnboardingWindowController;
class ReminderSettingsViewModel;
class SystemSettings;
class DrawnBubbleFactory;
class InputRegion;
class OutOfTheWayController;
class ReminderBubbleController;
class SpeechBubbleController;
class SuggestionBubblePresenter;
class WrapUpPresenter;
class SerialQueue;
class LaunchSelfCheck;
class ShareWeek;
class ShareWeekMaker;
struct PresenterBubble;
struct SpeakingState;
struct MainQueueWorkItem;
template <typename Token>
class Debouncer;

// The one composition root: builds every long-lived component in launch order, keeps them
// alive, and connects them only through their callbacks. Main thread only.
class AppDelegate final : public QObject {
    Q_OBJECT
public:
    // Where the application's state and the system's services are.
    struct Environment {
        QDBusConnection systemBus{QStringLiteral("unset")};
        QDBusConnection sessionBus{QStringLiteral("unset")};
        // Holds the user-defaults domains.
        QString defaultsFolder;
        // Holds "history.json".
        QString historyDirectory;
        // The window system the desktop cat lives on; none (or an empty answer) leaves the
        // application without a desktop cat.
        std::function<std::unique_ptr<DesktopLayers>()> desktopLayers;
        // Battery, power profile and heat; none reads as plugged in, normal and cool.
        std::function<std::unique_ptr<PowerSource>()> powerSource;
        // The monotonic time the desktop cat runs on; the delegate's own steady clock when
        // unset (tests move one by hand). It must outlive the delegate.
        const Clock* steadyClock = nullptr;
        // The wall time reminders, focus sessions and statistics read; the system's when unset
        // (tests set one by hand). It must outlive the delegate.
        const Clock* wallClock = nullptr;
        // The commands that switch Do Not Disturb; the user's commands folder when unset.
        std::function<std::unique_ptr<ShortcutsTool>()> shortcutsTool = nullptr;
        // Where requests from outside arrive; the launch installs its bridge. May be null.
        IntentsService* intents = nullptr;
        // Holds one folder of downloaded looks per channel; "Cats" beside the history when empty.
        QString looksFolder = {};
        // Holds one folder of custom cats per channel; "CustomCats" beside the history when empty.
        QString customCatsFolder = {};
        // The tray item; Qt's system tray icon when unset.
        std::function<std::unique_ptr<StatusItem>()> statusItem = nullptr;
        // Starts this program again once this process has gone; answers whether it started.
        // The shell's wait for our process when unset.
        std::function<bool()> relaunch = nullptr;

        static Environment standard();
    };

    // The standard user-defaults domain, and the one older settings are imported from.
    static inline const QString standardDomain = QStringLiteral("Mewtide");
    static inline const QString importDomain = QStringLiteral("WhiskerlyApp");

    explicit AppDelegate(Environment environment, QObject* parent = nullptr);
    ~AppDelegate() override;

    void applicationDidFinishLaunching();
    // Every quit request is put here. `later` holds the quit while the cat leaves; `terminate`
    // then runs once, when its exit animation ends or after 1.5 s.
    TerminateReply applicationShouldTerminate(std::function<void()> terminate);
    // A clean quit, once: the launch counts as healthy, monitors and reminders stop.
    void applicationWillTerminate();
    // The application's quit, set by its owner; every request to quit goes through it.
    std::function<void(const QString& why)> requestTermination;
    // A second start (over the session bus) asks this one to reopen: a visible titled window of
    // ours comes to the front, else the main window opens on home. Always true.
    bool applicationShouldHandleReopen();

    // The main window on `page` (AppDelegateMainWindow.cpp); nothing until the settings store,
    // the reminders, the notifications, the dashboard and the focus timer exist.
    void showMainWindow(AppPage page, std::optional<QString> spotlight = std::nullopt);
    // The same for a page named by its raw value ("settings"); an unknown name opens home.
    void showMainWindowNamed(const QString& page);
    // Main thread: captures the state now; the builder completes it with the log on any thread.
    DiagnosticsExporter::Builder diagnosticsSnapshot();
    // Made on first use and kept.
    DiagnosticsExporter* diagnosticsExporter();
    SystemCheckProbe* systemCheckProbe();
    // The welcome window, at its first step (AppDelegateOnboarding.cpp); `firstRun` plays the
    // long meow. Nothing until the settings store, the reminders and the notifications exist.
    void showOnboarding(bool firstRun);
    // Made by the first showOnboarding and kept; null before.
    OnboardingWindowController* onboardingWindowController() const { return onboardingWindowController_.get(); }
    DashboardModel* dashboard() const { return dashboard_.get(); }
    MainWindowController* mainWindowController() const { return mainWindowController_.get(); }
    MainMenuActions* mainMenu() const { return mainMenu_.get(); }
    // The settings pages' models (AppDelegateSettings.cpp): made with the main window, then kept
    // for the rest of the run; null before.
    CatSettingsViewModel* catSettings() const { return catSettings_.get(); }
    // The one cat model, made on first use (AppDelegateSettings.cpp); none before the store.
    CatSettingsViewModel* catModel();
    // The chosen look's frame half-way into `clip`, for the cat's menu and the reminder cards.
    std::optional<QImage> selectedCatPose(const QString& clip);
    ReminderSettingsViewModel* reminderSettings() const { return reminderSettings_.get(); }
    AppSettingsViewModel* appSettings() const { return appSettings_.get(); }
    AboutWindows* aboutWindows() const { return aboutWindows_.get(); }

    // Runs `action` once launch is ready: at once when it already is, else in the order added.
    void runAfterLaunchReady(std::function<void()> action);
    const LaunchReadiness& launchReadiness() const { return launchReadiness_; }
    const LaunchSplash& launchSplash() const { return splash_; }
    // The launch deadlines, scheduled at launch: the splash check at 1 s, giving up at 10 s and
    // closing the splash at 18 s.
    void checkLaunchSplash();
    void giveUpWaitingForLaunch();
    void closeLaunchSplash();

    LaunchStatus launchStatus() const { return launchStatus_; }
    SettingsStore* settingsStore() const;
    // Launch at login, made with the delegate.
    LoginItemController* loginItems() const { return loginItems_.get(); }
    // Made on the first read and kept; launch reads it right after the settings store.
    UpdateController* updates();
    NotificationPresenting* notifications() const { return notifications_.get(); }
    ReminderCoordinator* reminderCoordinator() const { return reminderCoordinator_.get(); }
    SessionEvents* sessionEvents() const { return sessionEvents_.get(); }
    HealthyStatsModel* healthyStats() const { return healthyStats_.get(); }
    FocusController* focusController() const { return focusController_.get(); }
    JSONFileFocusHistoryStore* focusHistory() const { return focusHistory_.get(); }
    // The week's summaries for the home page and the share card.
    WeekSummaries* weekSummaries() const { return weekSummaries_.get(); }
    DoNotDisturbController* dnd() const { return dnd_.get(); }
    AppClock* appClock() const { return appClock_.get(); }
    ThemeAppearance* themeAppearance() const { return themeAppearance_.get(); }
    CatSounds* sounds() const { return sounds_.get(); }
    CatLineService* lineService() const { return lineService_.get(); }
    OverlayPanelController* overlayController() const { return overlayController_.get(); }
    CatController* catController() const { return catController_.get(); }
    CatBehaviorEngine* catEngine() const { return engine_.get(); }
    DesktopCatPose* catPose() const { return catPose_.get(); }
    CatPackCatalog* catCatalog() const { return catCatalog_.get(); }
    // The downloaded looks, and with a look configuration the catalog and the downloader; the
    // settings models are handed this.
    CatLookServices* lookServices() const { return lookServices_.get(); }
    DisplayManager* displayManager() const { return displayManager_.get(); }
    FullscreenMonitor* fullscreenMonitor() const { return fullscreenMonitor_.get(); }
    MotionPreferenceMonitor* motionMonitor() const { return motionMonitor_.get(); }
    PowerMonitor* powerMonitor() const { return powerMonitor_.get(); }
    PresenceMonitor* presenceMonitor() const { return presenceMonitor_.get(); }
    const std::optional<QString>& perfScenario() const { return perfScenario_; }
    EnergyDecision energyDecision() const { return energyDecision_; }
    bool energySaver() const { return energySaver_; }
    const std::optional<QString>& standInForLookID() const { return standInForLookID_; }

    // The accepted values of "perf.scenario", in order.
    static constexpr std::array<const char*, 5> perfScenarios{"calm", "hidden", "active", "saver", "away"};
    // After launch becomes ready, when the entrance and the first look's decoding are over.
    static constexpr int coldPagesDelayMs = 5000;
    static inline const QString perfScenarioKey = QStringLiteral("perf.scenario");
    // The look shown whenever the chosen one cannot be.
    static inline const QString defaultLookID = QStringLiteral("orange-tabby");

    // The chosen look onto the cat: resolved against the catalog's valid looks, handed to the
    // renderer, its clip timing to the cat's behaviour. Nothing before the first scan.
    void applySelectedCat();
    // The renderer could not draw the look `id`: the default look stands in until the catalog
    // publishes again.
    void catPackFailed(const QString& id);
    // After the system wakes: the chosen look is checked again before it is drawn.
    void recheckChosenLookAfterWake();
    // Tells the user one notice: above the cat when it is out, else as a notification.
    void present(const UserNotice& notice);
    // The recovery flow for a broken built-in look, raised at most once per problem and launch:
    // the reload dialog, or the problem report when a reload within the hour did not help.
    void showRecovery(const QString& problem);
    // Records the relaunch, starts the program again once this process has gone, and quits.
    void reload();
    // The one notice the self-checks ask for; 3 s after the first scan's checks, a repaired
    // draw failure and a wake re-check. Clears the recorded relaunch when every check passed.
    void presentSelfCheckNotice();
    // Made with the delegate.
    LaunchSelfCheck* selfCheck() const { return selfCheck_.get(); }
    int recoveriesShown() const { return recoveriesShown_; }
    // Hides the cat while another window is full screen on its display, when the user asks so.
    void applyFullscreenSuppression();
    // Energy from the power and presence monitors and the settings onto the cat.
    void applyEnergy();
    // The motion level from the settings, the system and the energy saver onto the cat.
    void applyMotionLevel();
    // "full · battery 80%, on battery · settings: battery on, away on, busy off"
    QString energyDiagnostics() const;

    // Speech bubbles: the stage and gate every bubble goes through, and the delegate's own
    // controllers. Null until their launch step.
    BubbleStage* bubbleStage() const { return bubbleStage_.get(); }
    BubbleGate* bubbleGate() const { return bubbleGate_.get(); }
    BubbleArtLibrary* bubbleArt() const { return bubbleArt_.get(); }
    SpeechBubbleController* petBubble() const { return petBubble_.get(); }
    SpeechBubbleController* wrapUpBubble() const { return wrapUpBubble_.get(); }
    SpeechBubbleController* suggestionBubble() const { return suggestionBubble_.get(); }
    SpeechBubbleController* selfCheckBubble() const { return selfCheckBubble_.get(); }
    // The reminders' bubble above the desktop cat; none without a cat.
    ReminderBubbleController* reminderBubble() const { return reminderBubble_.get(); }
    // That bubble as the reminder coordinator has it; a stand-in that never shows without a cat.
    ReminderBubble& remindersBubble();
    WrapUpPresenter* wrapUpPresenter() const { return wrapUpPresenter_.get(); }
    // The week's share picture: the one sharing object, made on first use; the maker behind the
    // tray panel and the wrap-up, whose file (or none) comes back queued.
    ShareWeek* shareWeek();
    void shareWeekFile(std::function<void(const std::optional<QString>& file)> done);
    SuggestionBubblePresenter* suggestionPresenter() const { return suggestionPresenter_.get(); }
    // What the cat and its bubbles are doing now, for the unasked bubbles' rules.
    SpeakingState speakingState() const;
    // Takes the pet, wrap-up and suggestion bubbles away, with a drawn bubble still leaving.
    void withdrawSpeechBubbles();

    // Requests from outside (AppDelegateIntents.cpp). The state is nothing before the store, the
    // reminders and the focus controller exist; an action answers whether its effect is there.
    void installSiriActions();
    std::optional<SiriState> siriState();
    bool performSiriAction(const SiriAction& action);
    // The ready-made voice commands in the user's commands folder, and their window; made with
    // the delegate.
    VoiceCommandsModel* voiceCommands() const { return voiceCommands_.get(); }
    VoiceCommandsWindow* voiceCommandsWindow() const { return voiceCommandsWindow_.get(); }

    // Petting, the cat menu and sad moments; none before the cat's callbacks are wired.
    CatInteractions* catInteractions() const { return catInteractions_.get(); }
    // Built on the first right click, then kept.
    CatMenuController* catMenu() const { return catMenu_.get(); }
    OutOfTheWayController* outOfTheWay() const { return outOfTheWay_.get(); }

    // The tray item and its panel (AppDelegateStatusItem.cpp); null without the settings, the
    // reminders, the cat, the dashboard or the focus timer. Onboarding pulses its icon.
    StatusPopoverController* statusPopover() const { return statusPopover_.get(); }
    // Shown while the tray icon setting is on, the cat is held in safe mode or a reminder
    // waits only in the tray.
    void updateStatusItemVisibility();

private:
    // The values the settings observer last applied; it acts on these only when they change.
    struct AppliedSettings {
        std::optional<QString> preferredDisplayID;
        bool dockPerchingEnabled = false;
        AppAppearance appearance = AppAppearance::system;
        bool showMenuBarIcon = true;
        bool onlyActiveSpace = false;
        QString selectedCatID;
    };

    void configurePerfScenario();
    // The launch self-check (AppDelegateSelfCheck.cpp).
    void checkSettingsAtLaunch();
    void checkChosenLookAtLaunch();
    void runSelfChecksAfterFirstScan();
    void repairLookThatFailedToDraw(const QString& id);
    void buildSessionEvents();
    void buildCat();
    void observeSettings();
    void catDrawnFirst();
    void catFirstVisible();
    void startCat();
    ReminderCat& reminderCat();
    void screenLockChanged(bool locked);
    void catVisibilityChanged(bool visible);
    void startEnergyMonitors();
    void observePowerEventsForLogging();
    void buildFullscreenMonitor();
    void settingsChanged(const AppPreferences& preferences);
    void setOnlyActiveSpace(bool only);
    void markLaunchPart(LaunchReadiness::Part part);
    void launchBecameReady();
    // Hands back the code pages nothing has touched lately, on the queue "memory"; logs the figures.
    void handBackColdCodePages();
    void buildAppearance();
    void buildReminders();
    // Focus sessions (AppDelegateFocus.cpp).
    void buildFocus();
    void refreshForDayChange();
    void buildSounds();
    // Speech bubbles (AppDelegateBubbles.cpp).
    void holdBubbleStage();
    void loadBubbleArt();
    void buildBubbles();
    void buildWrapUpPresenter();
    std::unique_ptr<ShareWeekMaker> makeShareWeekMaker(std::function<CatSettingsViewModel*()> catModel);
    void buildSuggestionPresenter();
    void connectBubbleGate();
    PresenterBubble speaking(SpeechBubbleController& bubble);
    QString suggestionLine(ReminderKind kind) const;
    // The cat's window the bubbles hang from; null without a cat.
    QWidget* catWindow() const;
    // Wakes a sleeping or idle cat before it speaks; without a cat `show` runs at once.
    void wakeCatToTalk(std::function<void()> show);
    // The reminders' announcements for assistive technologies.
    void announceReminders();
    // The user's contact with the cat (AppDelegateCatContact.cpp).
    void connectCatContact();
    void connectSadMoments();
    void openCatMenu(Point at, QWidget* view, bool showsHopDown);
    void startOutOfTheWay();
    // The look services and what the shown look asks of them (AppDelegateCatLooks.cpp).
    void buildLookServices();
    bool isDownloadedLook(const CatPack& pack) const;
    void releaseLooksExcept(const std::optional<QString>& id);
    // The catalog's provider: the downloaded looks, then the custom cats (main thread).
    std::vector<CatPack> downloadedAndCustomLooks() const;
    QString downloadableLookName(const QString& id) const;

    // The main window, the dashboard and the window keys (AppDelegateMainWindow.cpp).
    void installMainMenu();
    void buildDashboard();
    bool canShowMainWindow() const;
    void hideApplication();
    void buildSettingsModels();
    // An application settings model over the delegate's desktop services and its check's probe;
    // the settings pages keep one, the welcome another. Needs the settings store.
    std::unique_ptr<AppSettingsViewModel> makeAppSettingsModel();
    // The hooks of the application settings model, set on every show of the main window.
    void connectAppSettingsHooks();
    // The end of launch: the welcome on a first run, the main window when no tray icon would
    // show, either once launch is ready (AppDelegateOnboarding.cpp).
    void scheduleFirstWindow();

    // Crash and hang records, the diagnostics report and the problem report (AppDelegateDiagnostics.cpp).
    void startCrashCollector();
    void connectDiagnosticsHooks();
    static QString appVersionForDiagnostics();
    void setUpStatusItem();

    Environment environment_;
    // The user's calendar, replaced when the time zone changes; everyone holds a reference.
    Calendar calendar_ = Calendar::current();
    SystemClock systemClock_;
    const Clock& clock_;
    // When the process started, for the cat-visible measurement.
    Date launchStart_;
    FileUserDefaults standardDefaults_;
    UserDefaultsLaunchHealthStore launchHealthStore_{standardDefaults_,
                                                     UserDefaultsLaunchHealthStore::stableMarkPath(environment_.defaultsFolder)};
    LaunchHealth launchHealth_{launchHealthStore_};
    LaunchStatus launchStatus_;
    std::unique_ptr<UserDefaultsPreferencesRepository> settingsStore_;
    std::unique_ptr<LoginItemController> loginItems_;
    std::unique_ptr<UpdateController> updates_;
    std::unique_ptr<NotificationPresenting> notifications_;
    std::unique_ptr<JSONFileHistoryStore> history_;
    // Without a desktop cat (off X11) reminders see a cat that is out of view, so they go out
    // as notifications when allowed, else stay in the menu. Speech bubbles are not part of the
    // application yet.
    AbsentReminderCat absentCat_;
    NoReminderBubble bubble_;
    std::unique_ptr<SessionEvents> sessionEvents_;
    std::unique_ptr<TimeEvents> timeEvents_;
    std::unique_ptr<InputIdleTime> idleTime_;
    std::unique_ptr<ReminderCoordinator> reminderCoordinator_;
    std::unique_ptr<HealthyStatsModel> healthyStats_;
    // Do Not Disturb during focus, made with the delegate.
    std::unique_ptr<DoNotDisturbController> dnd_;
    // The voice commands, made with the delegate; the window goes before the model it shows.
    std::unique_ptr<VoiceCommandsModel> voiceCommands_;
    std::unique_ptr<VoiceCommandsWindow> voiceCommandsWindow_;
    // Focus sessions, after the reminders they hold and before the statistics.
    std::unique_ptr<JSONFileFocusHistoryStore> focusHistory_;
    std::unique_ptr<FocusCat> focusCat_;
    std::unique_ptr<FocusController> focusController_;
    // The Focus page's settings and its Do Not Disturb set-up.
    std::unique_ptr<FocusSettingsModel> focusSettings_;
    std::unique_ptr<CatMenuFocusAdapter> catMenuFocus_;
    std::unique_ptr<WeekSummaries> weekSummaries_;
    LaunchReadiness launchReadiness_;
    std::vector<std::function<void()>> afterLaunchReady_;
    LaunchSplash splash_;
    ExitBeforeQuit exitBeforeQuit_;
    // The desktop cat as quitting sees it; none until the cat exists, so a quit ends at once.
    ExitingCat* exitingCat_ = nullptr;
    // Appearance and clock format, applied at launch and kept in step with the settings.
    std::unique_ptr<PortalSettings> portalSettings_;
    std::unique_ptr<SystemAppearance> systemAppearance_;
    std::unique_ptr<MotionPreference> motionPreference_;
    // Started at launch once the cat and its settings observer exist; stopped at quit.
    std::unique_ptr<MotionPreferenceMonitor> motionMonitor_;
    std::unique_ptr<ThemeAppearance> themeAppearance_;
    std::unique_ptr<AppClock> appClock_;
    std::unique_ptr<CatSounds> sounds_;
    std::unique_ptr<CatLineService> lineService_;
    std::unique_ptr<SettingsObservation> preferencesObservation_;
    AppliedSettings applied_;

    // The desktop cat, on X11 only; every step that needs a part of it skips it when absent.
    std::optional<QString> perfScenario_;
    std::unique_ptr<DesktopLayers> desktop_;
    SteadyClock ownSteadyClock_;
    // The cat's behaviour, window, movements, fades and drawing checks all read this one.
    const Clock& steadyClock_;
    std::unique_ptr<AccessibilityDockGeometryReader> docks_;
    std::shared_ptr<const SurfaceProvider> surfaces_;
    // The look services come before the catalog that lists their looks, and go after it.
    std::unique_ptr<CatFrameReader> lookFrameReader_;
    std::unique_ptr<CatLookServices> lookServices_;
    // What a change of installed looks does: nothing until the catalog exists, then a rescan.
    std::function<void()> looksChanged_;
    std::unique_ptr<CatPackCatalog> catCatalog_;
    std::unique_ptr<OverlayPanelController> overlayController_;
    // The panel as the cat controller and the display manager see it.
    std::unique_ptr<OverlayCatPanel> catPanel_;
    std::unique_ptr<RandomSource> random_;
    std::unique_ptr<CatBehaviorEngine> engine_;
    std::unique_ptr<CatController> catController_;
    std::unique_ptr<DesktopCatPose> catPose_;
    std::unique_ptr<DesktopReminderCat> reminderCat_;
    class CatExit;
    std::unique_ptr<CatExit> catExit_;
    std::unique_ptr<DisplayManager> displayManager_;
    std::unique_ptr<FullscreenMonitor> fullscreenMonitor_;
    std::unique_ptr<PowerMonitor> powerMonitor_;
    std::unique_ptr<PresenceMonitor> presenceMonitor_;
    std::vector<QMetaObject::Connection> powerLogObservers_;
    QMetaObject::Connection wakeObserver_;
    EnergyDecision energyDecision_;
    bool energySaver_ = false;
    std::optional<QString> standInForLookID_;
    bool selfCheckAfterScanDone_ = false;
    bool catHasDrawn_ = false;
    // Problems the recovery flow was raised for in this launch.
    std::set<QString> recoveryProblems_;
    int recoveriesShown_ = 0;
    LookRepairs lookRepairs_;
    std::unique_ptr<LaunchSelfCheck> selfCheck_;
    // The main thread's share of the launch self-checks, for the log.
    qint64 selfCheckNanoseconds_ = 0;
    bool launched_ = false;
    bool terminated_ = false;

    // Speech bubbles, after everything they point at so that they go first.
    std::unique_ptr<BubbleStage> bubbleStage_;
    std::unique_ptr<BubbleGate> bubbleGate_;
    std::unique_ptr<BubbleArtLibrary> bubbleArt_;
    std::unique_ptr<CatHead> catHead_;
    std::unique_ptr<CatHeadScan> headScan_;
    std::unique_ptr<InputRegion> inputRegion_;
    std::unique_ptr<AccessibilityAnnouncer> announcer_;
    std::unique_ptr<DrawnBubbleFactory> drawnBubbles_;
    std::unique_ptr<SpeechBubbleController> petBubble_;
    std::unique_ptr<SpeechBubbleController> wrapUpBubble_;
    std::unique_ptr<SpeechBubbleController> suggestionBubble_;
    std::unique_ptr<SpeechBubbleController> selfCheckBubble_;
    std::unique_ptr<ReminderBubbleController> reminderBubble_;
    std::unique_ptr<ReminderBubble> remindersBubble_;
    std::unique_ptr<WrapUpPresenter> wrapUpPresenter_;
    // Declared in this order so that the queue goes first, waiting for a picture in progress.
    std::unique_ptr<ShareWeekMaker> shareMaker_;
    std::unique_ptr<ShareWeekMaker> homeShareMaker_;
    std::unique_ptr<ShareWeek> shareWeek_;
    std::unique_ptr<SerialQueue> shareQueue_;
    // Hands code pages back off the main thread (after the launch, after the main window).
    std::unique_ptr<SerialQueue> memoryQueue_;
    std::unique_ptr<SuggestionBubblePresenter> suggestionPresenter_;
    // Petting, the menu, sad moments and stepping aside.
    std::unique_ptr<RandomSource> petRandom_;
    std::unique_ptr<CatInteractions> catInteractions_;
    std::unique_ptr<Debouncer<MainQueueWorkItem>> petDebounce_;
    std::unique_ptr<CatMenuController> catMenu_;
    std::unique_ptr<AccessibilityProbe> accessibilityProbe_;
    std::unique_ptr<OutOfTheWayController> outOfTheWay_;

    // Today's dashboard, the window keys and the main window, built last so they go first.
    std::unique_ptr<DashboardModel> dashboard_;
    std::unique_ptr<MainMenuActions> mainMenu_;
    // The window's own statistics when the application has none.
    std::unique_ptr<HealthyStatsModel> mainWindowHealthy_;
    std::unique_ptr<SystemSettings> systemSettings_;
    std::unique_ptr<CatSettingsViewModel> catSettings_;
    std::unique_ptr<ReminderSettingsViewModel> reminderSettings_;
    std::unique_ptr<AppSettingsViewModel> appSettings_;
    std::unique_ptr<MainWindowController> mainWindowController_;
    std::unique_ptr<OnboardingWindowController> onboardingWindowController_;
    // Made with the main window; its text windows open on the window's screen.
    std::unique_ptr<AboutWindows> aboutWindows_;
    // The tray panel's own cat settings model, then the tray; they go first.
    std::unique_ptr<StatusPopoverController> statusPopover_;
    std::unique_ptr<CrashCollector> crashCollector_;
    std::unique_ptr<SystemCheckProbe> systemCheckProbe_;
    std::unique_ptr<MailComposer> mailComposer_;
    std::unique_ptr<DiagnosticsExporter> diagnosticsExporter_;
};

}  // namespace whiskerly
