#pragma once

#include "Dashboard/AppPage.h"
#include "MainWindow/MainWindowModels.h"
#include "MainWindow/MainWindowView.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

namespace whiskerly {

class CatMenuDashboard;
class MainWindowRouter;
class ReminderCoordinator;
class UserDefaults;

// Owns the one main window: a normal window in the taskbar, titled "Mewtide", framed by the
// window manager, resizable within 894 x 620 to 1270 x 900. It shows the window on a page,
// holds the dashboard while the window is open and keeps its frame in the standard defaults.
// A hidden window frees its page and the sidebar's cat; showing it again rebuilds them.
// Created once and kept for the rest of the run. Main thread only.
class MainWindowController final : public QObject {
    Q_OBJECT
public:
    static inline const QString windowName = QStringLiteral("qa.main");
    static inline const QString frameKey = QStringLiteral("WhiskerlyMainWindow");
    static constexpr QSize minimumSize{894, 620};
    static constexpr QSize maximumSize{1270, 900};
    static constexpr QSize defaultSize{1100, 720};
    static constexpr int frameSaveDelayMs = 1000;
    // How long the window manager has to give the window focus before it is asked as a pager.
    static constexpr int activationCheckMs = 250;

    struct Collaborators {
        // Both must outlive the controller.
        ReminderCoordinator* coordinator = nullptr;
        CatMenuDashboard* dashboard = nullptr;
        // The standard defaults domain, where the frame is kept.
        UserDefaults* defaults = nullptr;
        // The router is the controller's own and is filled in.
        MainWindowModels models;
        MainWindowView::TimerFactory spotlightTimers;
    };

    explicit MainWindowController(Collaborators collaborators, QObject* parent = nullptr);
    ~MainWindowController() override;

    // Opens the window on `page`, brought to the front and activated; restores it when
    // minimised. The first show after the window was closed takes a hold on the dashboard.
    void show(AppPage page, std::optional<QString> spotlight = std::nullopt);

    MainWindowView* window() const { return view_.get(); }
    MainWindowRouter& router() const { return *router_; }
    bool holdsDashboard() const { return holdsDashboard_; }
    // Writes the frame now.
    void saveFrame();
    // The window frame in saveGeometry()'s bytes; nothing for bytes of another kind.
    static std::optional<QRect> storedFrame(const QByteArray& geometry);

    // The settings models read everything again, on every show.
    std::function<void()> refreshModels;
    // The reminder settings copy the coordinator's state; called only while the window is visible.
    std::function<void()> refreshFromCoordinator;
    // Asks the window manager to activate the window when it kept focus elsewhere.
    std::function<bool(QWidget*)> requestActivation;
    // Once the window has closed and let its hold go; `isClosed` answers later whether it still is.
    std::function<void(std::function<bool()> isClosed)> onClosed;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restoreFrame();
    void defaultFrame();
    void windowHidden();
    void releaseHoldIfHidden();
    void painted();

    std::unique_ptr<MainWindowRouter> router_;
    QPointer<CatMenuDashboard> dashboard_;
    UserDefaults* defaults_;
    std::unique_ptr<MainWindowView> view_;
    bool holdsDashboard_ = false;
    bool everShown_ = false;
    QTimer frameSave_;
    QElapsedTimer showTimer_;
    QElapsedTimer pageTimer_;
    std::optional<AppPage> measuredPage_;
};

}  // namespace whiskerly
