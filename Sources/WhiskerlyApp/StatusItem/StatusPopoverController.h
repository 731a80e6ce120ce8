#pragma once

#include "Dashboard/AppPage.h"
#include "Desktop/EnergyDecision.h"
#include "CatPacks/CatPack.h"
#include "StatusItem/StatusIcon.h"
#include "StatusItem/StatusPanelView.h"
#include "Theme/Popover.h"

#include <QImage>

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>
#include <memory>
#include <optional>

namespace whiskerly {

class AppClock;
class CatController;
class CatMenuFocus;
class Clock;
class Calendar;
class CatMenuDashboard;
class DesktopCatPose;
class FocusController;
class Popover;
class ReminderCoordinator;
class SettingsStore;
class StatusItem;
class StatusPanelView;
class StatusPanelViewModel;

// The application's tray presence: one status item with the paw (a ring while a focus phase
// runs, a dot while a reminder waits) and a panel that an activation opens or closes. The panel
// is a Qt::Popup named "qa.panel", built at the first opening and kept; it holds the dashboard
// while shown and sits centred on the icon (or the pointer when the tray gives no place).
// Main thread only.
class StatusPopoverController final : public QObject {
    Q_OBJECT
public:
    struct Collaborators {
        SettingsStore* store = nullptr;
        ReminderCoordinator* coordinator = nullptr;
        // Null: the cat counts as visible and never in safe mode.
        CatController* cat = nullptr;
        // Held while the panel is shown; a DashboardModel also gives the tiles.
        CatMenuDashboard* dashboard = nullptr;
        // The focus card and the nudge's start; null leaves them out.
        FocusController* focus = nullptr;
        // What the ring follows; null keeps the paw.
        CatMenuFocus* focusRing = nullptr;
        DesktopCatPose* pose = nullptr;
        AppClock* appClock = nullptr;
        // The wall clock and calendar of the panel's clock; the coordinator's when null.
        const Clock* clock = nullptr;
        const Calendar* calendar = nullptr;
    };

    // Takes the status item; it stays hidden until setVisible().
    StatusPopoverController(Collaborators collaborators, std::unique_ptr<StatusItem> item, QObject* parent = nullptr);
    ~StatusPopoverController() override;

    // --- providers handed on to the panel ---
    std::function<std::optional<QImage>()> catImage;
    std::function<std::optional<QImage>(const QString& clip)> catPose;
    std::function<std::optional<CatPack>()> catPack;
    std::function<bool()> catShadow;
    std::function<bool()> isReducedMotion;
    // The desktop's appearance for the paws' colour; dark when unset.
    std::function<bool()> isDark;

    // --- set by the application; a missing one makes its action do nothing ---
    std::function<void()> onShowCat;
    std::function<void()> onHideCat;
    std::function<void()> onOpenSettings;
    std::function<void()> onOpenSoundSettings;
    std::function<void()> onOpenAppearanceSettings;
    std::function<void()> onOpenApp;
    std::function<void(AppPage)> onOpenPage;
    std::function<void()> onLeaveSafeMode;
    std::function<void()> onQuit;
    // The week's share picture as a file; the panel offers sharing only while this is set.
    std::function<std::optional<QString>()> makeShareFile;
    // Hands the share file on; the sharing window comes with sharing.
    std::function<void(const std::optional<QString>&)> presentShareFile;
    // Only when updates are configured; also the panel's row.
    void setOnCheckForUpdates(std::function<void()> check);

    void togglePopover();
    // Opens the panel at `anchor` (global, Qt coordinates); a second call while open does nothing.
    void openPanel(const QRect& anchor);
    void closePanel();
    bool isShown() const;
    void refresh();
    void refreshIcon();
    void setEnergy(const EnergyDecision& decision);
    // Flashes the icon three times over two seconds.
    void pulseIcon();
    void setVisible(bool visible);

    StatusItem& item() const { return *item_; }
    StatusPanelViewModel& panelModel() const { return *panelModel_; }
    // Null until the first opening.
    Popover* popover() const { return popover_; }
    StatusPanelView* panelView() const { return view_; }
    bool holdsDashboard() const { return holdsDashboard_; }
    const std::optional<FocusRing>& focusRing() const { return ring_; }
    const StatusIconLook& iconLook() const { return look_; }
    int iconRedraws() const { return iconRedraws_; }
    // Where the panel opens for an activation with the pointer at `pointer`.
    QRect anchorFor(QPoint pointer) const;

private:
    void wireActions();
    void buildPopover();
    void popoverDidClose();
    void followFocus();
    void firstPaintDone();
    bool eventFilter(QObject* watched, QEvent* event) override;

    Collaborators c_;
    std::unique_ptr<StatusItem> item_;
    std::unique_ptr<StatusPanelViewModel> panelModel_;
    QPointer<Popover> popover_;
    QPointer<StatusPanelView> view_;
    bool holdsDashboard_ = false;
    std::optional<FocusRing> ring_;
    StatusIconLook look_;
    bool iconSet_ = false;
    int iconRedraws_ = 0;
    bool highlighted_ = false;
    QElapsedTimer openedAt_;
    bool measuringPaint_ = false;
};

}  // namespace whiskerly
