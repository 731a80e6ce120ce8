#pragma once

#include "Lines/AILineAvailability.h"
#include "Onboarding/OnboardingFlow.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QWidget;

namespace whiskerly {

class AccessibilityProbe;
class AppClock;
class AppSettingsViewModel;
class CatPackCatalog;
class CatSettingsViewModel;
class NotificationPresenting;
class OnboardingView;
class ReminderCoordinator;
class SettingsStore;
class SystemCheckProbe;
class WelcomeModel;

// Owns the welcome window: a framed top-level window titled "Welcome to Mewtide" with only a
// close button, 600 x 600, centred on the primary screen. Every show() starts over at the first
// step with a fresh draft; closing only hides the window and writes nothing. Created once and
// kept for the rest of the run. Main thread only.
class OnboardingWindowController final : public QObject {
    Q_OBJECT
public:
    static inline const QString windowName = QStringLiteral("qa.welcome");
    static inline const QString windowTitle = QStringLiteral("Welcome to Mewtide");
    // How long the window manager has to give the window focus before it is asked as a pager.
    static constexpr int activationCheckMs = 250;

    struct Collaborators {
        // Must outlive the controller.
        SettingsStore* store = nullptr;
        // Held for the life of the controller; the welcome does not call them.
        ReminderCoordinator* coordinator = nullptr;
        NotificationPresenting* notifications = nullptr;
        std::function<AILineAvailability()> aiAvailability;
        // May be absent; those given must outlive the controller.
        CatPackCatalog* catalog = nullptr;
        // The application's cat model, whose look pictures are already cut; its list names looks.
        CatSettingsViewModel* catModel = nullptr;
        SystemCheckProbe* probe = nullptr;
        AccessibilityProbe* accessibility = nullptr;
        const AppClock* appClock = nullptr;
        // The settings model made for this window alone.
        std::unique_ptr<AppSettingsViewModel> appModel;
        // Whether the paw icon has a tray to sit in.
        std::function<bool()> trayAvailable;
        // The number of connected screens; Qt's screen list when unset.
        std::function<int()> displayCount;
    };

    explicit OnboardingWindowController(Collaborators collaborators, QObject* parent = nullptr);
    ~OnboardingWindowController() override;

    // Runs after "Let's go!" has written the settings and the window has closed.
    std::function<void()> onFinish;

    void show();

    QWidget* window() const { return window_.get(); }
    // Null while the window is hidden: its content is made again by each show.
    OnboardingView* view() const { return view_; }
    WelcomeModel* welcome() const { return welcome_.get(); }
    AppSettingsViewModel& appModel() const { return *appModel_; }
    ReminderCoordinator* coordinator() const { return coordinator_; }
    NotificationPresenting* notifications() const { return notifications_; }
    // The flow of the next show: the check step while a requirement is missing, the display
    // step with two screens or more.
    OnboardingFlow::Flow flowForNow() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void painted();
    void finished();
    void releaseViewIfHidden();

    SettingsStore& store_;
    ReminderCoordinator* coordinator_;
    NotificationPresenting* notifications_;
    std::function<AILineAvailability()> aiAvailability_;
    CatPackCatalog* catalog_;
    QPointer<CatSettingsViewModel> catModel_;
    SystemCheckProbe* probe_;
    QPointer<AccessibilityProbe> accessibility_;
    const AppClock* appClock_;
    std::unique_ptr<AppSettingsViewModel> appModel_;
    std::function<bool()> trayAvailable_;
    std::function<int()> displayCount_;
    std::unique_ptr<QWidget> window_;
    std::unique_ptr<WelcomeModel> welcome_;
    OnboardingView* view_ = nullptr;
    QElapsedTimer showTimer_;
    QElapsedTimer stepTimer_;
    OnboardingStep measuredStep_ = OnboardingStep::welcome;
};

}  // namespace whiskerly
