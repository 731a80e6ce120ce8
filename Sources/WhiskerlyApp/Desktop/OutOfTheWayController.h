#pragma once

#include "CatPacks/CatState.h"
#include "Desktop/CatPanel.h"
#include "Desktop/ClickTracker.h"
#include "Desktop/OutOfTheWayMove.h"
#include "Desktop/OutOfTheWaySettings.h"
#include "Desktop/PointerRest.h"
#include "Desktop/ScreenRect.h"
#include "Desktop/TypingSpotReader.h"
#include "Platform/Clock.h"
#include "Platform/Geometry.h"
#include "Platform/RandomSource.h"
#include "Platform/CoordinatorTimer.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace whiskerly {

class AccessibilityProbe;
class InputActivity;
class ScreenGeometry;

// Steps the cat aside from where the user types and from a pointer resting on it. The typing
// checks run only while keys keep arriving and the rest check only while the pointer is over
// the cat: a cat nobody types next to or points at costs no wake-up. Main thread only.
class OutOfTheWayController : public QObject {
    Q_OBJECT
public:
    using TimerFactory = std::function<std::unique_ptr<CoordinatorTimer>()>;

    // The cat's pose and whether its engine naps.
    struct CatMood {
        CatState state = CatState::idle;
        bool engineNapping = false;
    };
    // The cat controller as seen from here. Once it is gone, `mood` answers none and
    // `canStepAside` false.
    struct Cat {
        std::function<std::optional<CatMood>()> mood;
        std::function<bool(bool hopping)> canStepAside;
        std::function<void(const OutOfTheWayMove& move, bool hop)> stepAside;
    };
    // The cat's window. Once it is gone, `frame` answers none.
    struct Panel {
        std::function<std::optional<Rect>()> frame;
        std::function<std::optional<CatPanel::OutOfTheWaySurfaces>()> surfaces;
        std::function<bool(ScreenPoint)> isOnDock;
    };
    // None of these is owned; the activity and the probe may be null (no clicks or key counts,
    // no caret or controls).
    struct Services {
        InputActivity* activity = nullptr;
        AccessibilityProbe* probe = nullptr;
        ScreenGeometry* screens = nullptr;
        const Clock* clock = nullptr;
        RandomSource* random = nullptr;
        TimerFactory timers;
    };

    OutOfTheWayController(Cat cat, Panel panel, Services services, QObject* parent = nullptr);
    ~OutOfTheWayController() override;

    // Read at every use, never kept.
    std::function<OutOfTheWaySettings()> settings = [] { return OutOfTheWaySettings(); };
    // Whether this application is frontmost; by default, whether it has the active window.
    std::function<bool()> isAppActive;
    // The process of the active window, for the controls under the cat.
    std::function<std::optional<qint64>()> frontmostPid = [] { return std::nullopt; };
    // The pointer in bottom-left points; by default QCursor::pos() through the screens.
    std::function<std::optional<ScreenPoint>()> pointerLocation;

    // Needs the panel. Starts the click tracking and the pointer watching it asks for.
    void start();
    void stop();
    // Records whether the cat is drawn when given, then watches the pointer exactly while
    // pointer avoidance is on and the cat is drawn.
    void updatePointerWatching(std::optional<bool> catShowing = std::nullopt);
    // Keys were pressed since the last presence poll.
    void typingActivity();

    // The panel's hover: the pointer entered or left the cat.
    void pointerHoverChanged(bool inside);
    // The panel's click on the cat, with the cat's frame then.
    void catClicked(const Rect& frame);

    const ClickTracker& clicks() const { return clicks_; }
    bool isWatchingPointer() const { return watching_; }
    bool isPointerInside() const { return pointerInside_; }

private:
    enum class Reason { typing, reaching };
    struct Plan;
    static QString reasonText(Reason reason);

    void typingTick();
    void typingPoll();
    void react(const ScreenRect& spot, Reason reason);
    void act(std::vector<ScreenRect> area, Reason reason, bool typingHop, unsigned generation);
    void refine(Plan plan, int refinementsLeft, unsigned generation);
    void carryOut(const Plan& plan);
    std::optional<ScreenRect> targetFrame(const OutOfTheWayMove& move, const std::vector<Surface>& surfaces) const;

    void startRestTimer();
    void checkRest();
    void pointerLeft();
    void stopRestTimer();
    void stopTypingTimer();

    bool appActive() const;
    std::optional<Rect> panelFrame() const;
    std::optional<ScreenPoint> pointer() const;
    quint32 keyCount() const;
    Date now() const { return clock_.now(); }
    bool isCurrentVisit(unsigned generation) const { return generation == visit_; }
    bool isCurrentTypingCheck(unsigned generation) const { return generation == typingCheck_; }

    Cat cat_;
    Panel panel_;
    QPointer<InputActivity> activity_;
    QPointer<ScreenGeometry> screens_;
    const Clock& clock_;
    RandomSource& random_;
    TimerFactory timers_;

    ClickTracker clicks_;
    TypingSpotReader reader_;
    PointerRest pointerRest_;
    bool visitClicked_ = false;
    bool refusalLogged_ = false;
    std::unique_ptr<CoordinatorTimer> restTimer_;
    std::unique_ptr<CoordinatorTimer> typingTimer_;
    quint32 lastKeyCount_ = 0;
    int quietChecks_ = 0;
    bool watching_ = false;
    bool pointerInside_ = false;
    bool catShowing_ = true;
    bool started_ = false;
    // Bumped when a check or a visit is spent, so that late accessibility answers are dropped.
    unsigned typingCheck_ = 0;
    unsigned visit_ = 0;
};

}  // namespace whiskerly
