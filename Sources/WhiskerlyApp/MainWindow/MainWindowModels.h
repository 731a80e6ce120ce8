#pragma once

#include <functional>
#include <memory>

class QWidget;

namespace whiskerly {

class AboutWindows;
class AppClock;
class AppSettingsViewModel;
class BubbleArtLibrary;
class Calendar;
class CatMenuFocus;
class CatPackCatalog;
class CatSettingsViewModel;
class CatSounds;
class Clock;
class DashboardModel;
class DesktopCatPose;
class DoNotDisturbController;
class FocusController;
class FocusSettingsModel;
class FramePlayer;
class HealthyStatsModel;
class MainWindowRouter;
class OverlayWindowing;
class ReminderSettingsViewModel;
class SettingsStore;
class SystemAppearance;
class TimeEvents;
class UserDefaults;
class WeekSummaries;
class VoiceCommandsModel;
class VoiceCommandsWindow;

// What the main window's pages are built from. Any pointer may be null: a page shows what it
// can without its model. The composition root owns everything here.
struct MainWindowModels {
    MainWindowRouter* router = nullptr;
    DashboardModel* dashboard = nullptr;
    SettingsStore* store = nullptr;
    CatPackCatalog* catalog = nullptr;
    AppClock* appClock = nullptr;
    // The desktop cat's pose, mirrored by the sidebar's cat.
    DesktopCatPose* catPose = nullptr;
    // The focus timer as the sidebar's status line reads it.
    CatMenuFocus* focusState = nullptr;
    FocusController* focus = nullptr;
    HealthyStatsModel* healthy = nullptr;
    DoNotDisturbController* dnd = nullptr;
    // The Focus page's settings, and the clock and zone changes that move its times.
    FocusSettingsModel* focusSettings = nullptr;
    TimeEvents* timeEvents = nullptr;
    // The settings pages' models.
    CatSettingsViewModel* catModel = nullptr;
    ReminderSettingsViewModel* reminderModel = nullptr;
    AppSettingsViewModel* appModel = nullptr;
    // The coordinator's wall clock and the delegate's calendar, which a zone change replaces in
    // place: what "now" and "today" are for every page.
    const Clock* clock = nullptr;
    const Calendar* calendar = nullptr;
    BubbleArtLibrary* bubbleArt = nullptr;
    SystemAppearance* appearance = nullptr;
    // A steady clock for intervals, and the cat's sounds.
    const Clock* steadyClock = nullptr;
    CatSounds* sounds = nullptr;
    // The About page's reading windows, and the defaults that hold the home page's tip flag.
    AboutWindows* aboutWindows = nullptr;
    UserDefaults* defaults = nullptr;
    // The home page's week card, and the accessory at the end of its heading (the Share button).
    WeekSummaries* weekSummaries = nullptr;
    std::function<QWidget*(QWidget* parent)> makeWeekAccessory;
    // The voice commands: the home tip reads the model, the General page opens the window.
    VoiceCommandsModel* voiceCommands = nullptr;
    VoiceCommandsWindow* voiceCommandsWindow = nullptr;
    // Puts the sidebar cat's frames on the window past Qt's backing store; none: through Qt.
    OverlayWindowing* windowing = nullptr;
    // Makes the player that shows the sidebar cat's coming frames off the main thread, with
    // `windowing`; none: the main thread draws each.
    std::function<std::unique_ptr<FramePlayer>()> framePlayers;
};

}  // namespace whiskerly
