#pragma once

#include "Focus/FocusDisplay.h"
#include "Focus/FocusSettings.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

class QBoxLayout;
class QLabel;
class QTimer;

namespace whiskerly {

class AdaptiveStack;
class AnimatedArtSlot;
class AppClock;
class Calendar;
class Clock;
class DoNotDisturbController;
class FocusController;
class FocusSettingsModel;
class PillButton;
class PomodoroInfoPopover;
class ScorePartRow;
class SegmentedRing;
class SessionDots;
class SettingsStore;
class StatChip;
class SwitchRow;
class ThemeCard;
class ThemeLabel;
class FocusClockLabel;
class ThemedDialogView;
class TimeEvents;
class TintedBar;
class ValueMenu;

// The Focus page of the main window: the Pomodoro timer card with its ring, clock, controls
// and finish line among today's tiles and the napping cat, then the Pomodoro and Do Not
// Disturb settings. It reads the focus controller, the focus settings model and the Do Not
// Disturb controller and changes things only through them.
//
// The controller publishes every second while a session runs; the page then sets a label only
// when its text changed and the ring repaints only when an arc end moves by a device pixel, so
// a tick usually repaints the clock alone. A paused timer repaints nothing. Its one timer of
// its own, the finish line's minute, runs only while it is shown and no session counts down.
class FocusPageView : public QWidget {
    Q_OBJECT
public:
    static constexpr double wideFrom = 800;
    static constexpr double sectionsSideBySideFrom = 760;
    static constexpr int timerCardWidth = 300;
    static constexpr int ringSide = 200;

    struct Services {
        FocusController* focus = nullptr;         // required
        FocusSettingsModel* settings = nullptr;   // required
        DoNotDisturbController* dnd = nullptr;    // required
        const Clock* clock = nullptr;             // required
        const Calendar* calendar = nullptr;       // required; the owner keeps it in the current zone
        AppClock* appClock = nullptr;             // none: the system's clock format
        SettingsStore* store = nullptr;           // the working hours; none: no short-day caption
        TimeEvents* timeEvents = nullptr;         // clock and zone changes rebuild the finish line
        QImage art;                               // the chosen cat asleep, when the nap has no picture
    };

    explicit FocusPageView(Services services, QWidget* parent = nullptr);
    ~FocusPageView() override;

    // "focus-sleep" during a focus, else "focus-awake".
    static QString napName(FocusPhase phase);
    // The nap's stand-in picture: the light still of `name`, else `art`.
    static QImage napFallback(const QString& name, const QImage& art);

    // --- for tests and the look ---
    bool isWide() const { return wide_; }
    AdaptiveStack* settingsStack() const { return settingsStack_; }
    ThemeCard* timerCard() const { return timerCard_; }
    SegmentedRing* ring() const { return ring_; }
    FocusClockLabel* ringClock() const { return ringClock_; }
    ThemeLabel* ringTitle() const { return ringTitle_; }
    ThemeLabel* statusLine() const { return statusLine_; }
    QWidget* controlRow() const { return controlRow_; }
    const std::vector<PillButton*>& controlButtons() const { return controlButtons_; }
    ThemeLabel* finishLine() const { return finishLine_; }
    ThemeLabel* offCaption() const { return offCaption_; }
    QWidget* infoButton() const { return infoButton_; }
    bool showingPomodoroInfo() const;
    PomodoroInfoPopover* popover() const;
    ThemedDialogView* stopDialog() const;
    ThemeLabel* sessionsNumber() const { return sessionsNumber_; }
    ThemeLabel* focusedText() const { return focusedText_; }
    SessionDots* sessionDots() const { return dots_; }
    StatChip* scoreChip() const { return scoreChip_; }
    ScorePartRow* sessionsPart() const { return sessionsPart_; }
    ScorePartRow* breaksPart() const { return breaksPart_; }
    ThemeCard* scoreTile() const { return scoreTile_; }
    ThemeCard* streakTile() const { return streakTile_; }
    AnimatedArtSlot* napSlot() const { return napSlot_; }
    ThemeLabel* streakNumber() const { return streakNumber_; }
    ThemeLabel* streakDays() const { return streakDays_; }
    ThemeLabel* streakDetail() const { return streakDetail_; }
    TintedBar* streakBar() const { return streakBar_; }
    SwitchRow* timerSwitch() const { return timerSwitch_; }
    QWidget* durationRows() const { return durationRows_; }
    // In table order: focus, break, long break, long break every; then the daily goal.
    const std::vector<ValueMenu*>& menus() const { return menus_; }
    ThemeLabel* shortDayCaption() const { return shortDay_; }
    SwitchRow* dndSwitch() const { return dndSwitch_; }
    QWidget* setUpGroup() const { return setUpGroup_; }
    PillButton* setUpButton() const { return setUpButton_; }
    QWidget* updateGroup() const { return updateGroup_; }
    PillButton* updateButton() const { return updateButton_; }
    SwitchRow* keepSwitch() const { return keepSwitch_; }
    ThemeLabel* keepCaption() const { return keepCaption_; }
    ThemeLabel* dndError() const { return dndError_; }
    bool isMinuteTimerActive() const;

    // The buttons' actions, as a click runs them.
    void trigger(FocusDisplay::Control control);
    void toggleInfo();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildTimerCard();
    ThemeCard* tile(const QString& title, const QString& help, StatChip* chip, QWidget* content);
    QWidget* buildSessionsTile();
    QWidget* buildScoreTile();
    QWidget* buildStreakTile();
    QWidget* buildPomodoroSection();
    QWidget* buildDoNotDisturbSection();
    QWidget* durationRow(const QString& title, const QString& symbol, int lower, int upper, int step,
                         const QString& unit, int FocusSettings::*field);

    void arrange();
    void refreshTimer();
    void refreshControls();
    void refreshFinishLine();
    void scheduleMinute();
    void refreshTiles();
    void refreshNap();
    void refreshSettings();
    void syncStopDialog();
    void placeInfoButton();

    Services s_;
    bool wide_ = false;
    bool napReady_ = false;
    bool arranged_ = false;
    QBoxLayout* root_ = nullptr;
    QWidget* block_ = nullptr;
    AdaptiveStack* settingsStack_ = nullptr;

    ThemeCard* timerCard_ = nullptr;
    SegmentedRing* ring_ = nullptr;
    FocusClockLabel* ringClock_ = nullptr;
    ThemeLabel* ringTitle_ = nullptr;
    ThemeLabel* statusLine_ = nullptr;
    QWidget* controlRow_ = nullptr;
    std::vector<FocusDisplay::Control> controls_;
    std::vector<PillButton*> controlButtons_;
    ThemeLabel* finishLine_ = nullptr;
    ThemeLabel* offCaption_ = nullptr;
    QWidget* infoButton_ = nullptr;
    QPointer<PomodoroInfoPopover> popover_;
    QPointer<ThemedDialogView> stopDialog_;
    QTimer* minute_ = nullptr;
    // The last finish time formatted: while a session runs, every publish names the same one.
    struct FinishTime {
        qint64 second = 0;
        QString zone;
        int format = -1;
        QString text;
    };
    FinishTime finishTime_;

    ThemeCard* sessionsTile_ = nullptr;
    ThemeLabel* sessionsNumber_ = nullptr;
    ThemeLabel* focusedText_ = nullptr;
    SessionDots* dots_ = nullptr;
    ThemeCard* scoreTile_ = nullptr;
    StatChip* scoreChip_ = nullptr;
    ScorePartRow* sessionsPart_ = nullptr;
    ScorePartRow* breaksPart_ = nullptr;
    QWidget* napHolder_ = nullptr;
    AnimatedArtSlot* napSlot_ = nullptr;
    ThemeCard* streakTile_ = nullptr;
    ThemeLabel* streakNumber_ = nullptr;
    ThemeLabel* streakDays_ = nullptr;
    ThemeLabel* streakToday_ = nullptr;
    ThemeLabel* streakDetail_ = nullptr;
    TintedBar* streakBar_ = nullptr;

    SwitchRow* timerSwitch_ = nullptr;
    QWidget* durationRows_ = nullptr;
    std::vector<ValueMenu*> menus_;
    ThemeLabel* shortDay_ = nullptr;
    SwitchRow* dndSwitch_ = nullptr;
    QWidget* setUpGroup_ = nullptr;
    PillButton* setUpButton_ = nullptr;
    QWidget* updateGroup_ = nullptr;
    PillButton* updateButton_ = nullptr;
    SwitchRow* keepSwitch_ = nullptr;
    ThemeLabel* keepCaption_ = nullptr;
    ThemeLabel* dndError_ = nullptr;
};

}  // namespace whiskerly
