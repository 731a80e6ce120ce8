#pragma once

#include "Platform/Calendar.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QBoxLayout;
class QLabel;
class QVBoxLayout;

namespace whiskerly {

class AppClock;
class Clock;
class CatMenuDashboard;
class DesktopCatPose;
class FocusClockLabel;
class FocusController;
class PillButton;
class StatusPanelMenu;
class StatusPanelViewModel;
class ThemeLabel;
class VolumeControl;
class WorkdayBadge;

// The tray panel's content, 340 wide: the header (cat, name, workday badge, clock), the focus
// nudge or the focus card, the waiting reminder with its three answers (Ctrl+K, Ctrl+S, Ctrl+D;
// "Doing it" holds the focus), today's tiles, today's suggestion, the pause row or its
// confirmation, the volume row, the menu, and a footer with the safe-mode notice and the energy
// line. It reads its models and calls the view model's closures; it writes no setting itself.
// Sections follow their models while the panel lives; the header clock ticks only while shown.
class StatusPanelView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int panelWidth = 340;

    struct Environment {
        // Every pointer may be null: without focus no focus slot, without a dashboard no tiles,
        // suggestion or nudge, without a pose an idle cat.
        FocusController* focus = nullptr;
        DesktopCatPose* pose = nullptr;
        AppClock* appClock = nullptr;
        // The wall clock and the calendar of the header and the pause's end; both required.
        const Clock* clock = nullptr;
        const Calendar* calendar = nullptr;
    };

    StatusPanelView(StatusPanelViewModel& model, Environment environment, QWidget* parent = nullptr);
    ~StatusPanelView() override;

    bool isConfirmingPause() const { return confirmingPause_; }
    // The seconds between header redraws: 1 with seconds shown, else 15.
    int clockInterval() const;
    bool isClockRunning() const { return clockTimer_.isActive(); }
    // The control that takes the keyboard focus when the panel opens; null when none does.
    QWidget* defaultFocus() const;

    // For tests and the look.
    QWidget* header() const { return header_; }
    QWidget* focusSlot() const { return focusSlot_; }
    QWidget* reminderCard() const { return reminderCard_; }
    QWidget* tilesRow() const { return tilesRow_; }
    QWidget* suggestionCard() const { return suggestionCard_; }
    QWidget* pauseRow() const { return pauseRow_; }
    QWidget* volumeRow() const { return volumeRow_; }
    StatusPanelMenu* menu() const { return menu_; }
    QWidget* footer() const { return footer_; }
    WorkdayBadge* workdayBadge() const { return workdayBadge_; }
    // The header's time as drawn.
    QString shownTime() const;
    ThemeLabel* weekdayLabel() const { return weekday_; }
    ThemeLabel* pauseDetail() const { return pauseDetail_; }
    VolumeControl* volume() const { return volume_; }
    // The named button in the panel, or null.
    PillButton* button(const QString& title) const;

    // Redraws the whole header for now.
    void refreshClock();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildHeader();
    void rebuildName();
    void rebuildCat();
    void rebuildFocusSlot();
    void rebuildReminder();
    void rebuildTiles();
    void rebuildSuggestion();
    void rebuildPauseRow();
    void rebuildMenu();
    void rebuildFooter();
    void refreshVolume();
    void setConfirmingPause(bool on);
    void restartClock();
    // The time always; the date, the workday badge and the pause's end only when `everything`
    // or when the minute changed.
    void drawClock(bool everything);
    QWidget* makeCatPicture(const QString& clip, int side, int frame);

    StatusPanelViewModel& model_;
    Environment env_;
    QPointer<CatMenuDashboard> dashboard_;
    QVBoxLayout* body_ = nullptr;
    QWidget* header_ = nullptr;
    QWidget* catSlot_ = nullptr;
    QWidget* nameSlot_ = nullptr;
    WorkdayBadge* workdayBadge_ = nullptr;
    FocusClockLabel* time_ = nullptr;
    ThemeLabel* weekday_ = nullptr;
    ThemeLabel* monthDay_ = nullptr;
    QWidget* focusSlot_ = nullptr;
    QWidget* reminderCard_ = nullptr;
    QWidget* tilesRow_ = nullptr;
    QWidget* suggestionCard_ = nullptr;
    QWidget* pauseRow_ = nullptr;
    ThemeLabel* pauseDetail_ = nullptr;
    QWidget* volumeRow_ = nullptr;
    VolumeControl* volume_ = nullptr;
    double draggedVolume_ = 0;
    StatusPanelMenu* menu_ = nullptr;
    QWidget* menuSlot_ = nullptr;
    QWidget* footerDivider_ = nullptr;
    QWidget* footer_ = nullptr;
    QWidget* doneButton_ = nullptr;
    bool confirmingPause_ = false;
    QTimer clockTimer_;
    qint64 drawnMinute_ = -1;
};

}  // namespace whiskerly
