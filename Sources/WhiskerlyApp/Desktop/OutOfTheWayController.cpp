/*
 * Moves the cat off the text being typed and off the spot a resting pointer seems to want. Typing
 * checks reach act through typingPoll and react, pointer visits reach it through checkRest; act
 * plans a move and carryOut hands it to the cat. The reader answers through callbacks, so a
 * request carries the value of typingCheck_ or visit_ it was made under, and an answer whose
 * number is no longer current is dropped. The typing timer runs while keys keep arriving, the rest
 * timer during an unspent visit. start needs a panel frame, and stop raises both counters so that
 * late answers do nothing.
 */
#include "Desktop/OutOfTheWayController.h"

#include "Desktop/CaretApproach.h"
#include "Desktop/KeepClearArea.h"
#include "Desktop/OutOfTheWayPlanner.h"
#include "Platform/AccessibilityProbe.h"
#include "Platform/InputActivity.h"
#include "Platform/Log.h"
#include "Platform/ScreenGeometry.h"

#include <QCursor>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>

namespace whiskerly {

namespace {

constexpr double restCheckInterval = 0.15;
constexpr double typingTolerance = 0.2;
// Half a side: a pointer resting at (100, 100) keeps the square from 80 to 120 clear on both axes.
constexpr double reachSquareHalf = 20;
// With 2, one pointer visit plans at most three times: once in act and once after each of two
// lookups.
constexpr int reachingRefinements = 2;
// The third tick in a row without a new key press stops the typing timer.
constexpr int quietChecksToStop = 3;

QString outOfTheWayOnOff(bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); }

ScreenRect outOfTheWayEdges(const Rect& r) { return {r.minX(), r.minY(), r.maxX(), r.maxY()}; }

// Edges belong to the cat, as they do for the rest rule.
bool outOfTheWayInside(ScreenPoint p, const Rect& r) {
    return p.x >= r.minX() && p.x <= r.maxX() && p.y >= r.minY() && p.y <= r.maxY();
}

// Touching is not overlapping: an area that ends at x = 1920 beside a display that starts at 1920
// shares a width of 0 and counts as elsewhere.
bool outOfTheWayOverlaps(const ScreenRect& a, const Rect& display) {
    return std::min(a.maxX, display.maxX()) - std::max(a.minX, display.minX()) > 0 &&
           std::min(a.maxY, display.maxY()) - std::max(a.minY, display.minY()) > 0;
}

}  // namespace

// What one decision carries through the lookups in refine. The area can only grow and the surfaces
// are the ones read in act, while the frame is read again before each new plan.
struct OutOfTheWayController::Plan {
    Reason reason = Reason::typing;
    bool typingHop = false;
    std::vector<ScreenRect> area;
    CatPanel::OutOfTheWaySurfaces surfaces;
    Rect frame;
    OutOfTheWayMove move;
};

// The clock and the random source are dereferenced here and kept by reference, so they must not be
// null and must outlive this object. The activity and the screens are held weakly and tested
// before use.
OutOfTheWayController::OutOfTheWayController(Cat cat, Panel panel, Services services, QObject* parent)
    : QObject(parent),
      cat_(std::move(cat)),
      panel_(std::move(panel)),
      activity_(services.activity),
      screens_(services.screens),
      clock_(*services.clock),
      random_(*services.random),
      timers_(std::move(services.timers)),
      clicks_(services.activity, *services.clock),
      reader_(services.probe) {
    clicks_.isAppActive = [this] { return appActive(); };
    reader_.isAppActive = [this] { return appActive(); };
    // The hook is read at call time, so one set after construction still takes effect and an
    // emptied one answers none.
    reader_.frontmostPid = [this] { return frontmostPid ? frontmostPid() : std::nullopt; };
    // Every flip between Qt's space and points goes through the same screens.
    if (screens_) {
        reader_.primaryScreen = [this]() -> std::optional<QRectF> {
            const std::optional<ScreenInfo> primary = screens_ ? screens_->primaryScreen() : std::nullopt;
            if (!primary) return std::nullopt;
            return QRectF(primary->qtGeometry);
        };
        // A missing primary screen reaches the tracker as an empty rectangle, since the reader's
        // optional has to be turned into a plain one.
        clicks_.primaryScreen = [this] { return reader_.primaryScreen().value_or(QRectF()); };
    }
}

OutOfTheWayController::~OutOfTheWayController() { stop(); }

void OutOfTheWayController::start() {
    // Without a panel started_ stays false, which also keeps pointer watching off in later calls
    // to updatePointerWatching.
    if (!panelFrame()) return;
    clicks_.isOnDock = [this](ScreenPoint point) { return panel_.isOnDock && panel_.isOnDock(point); };
    // Must come before updatePointerWatching, which turns watching on only for a started
    // controller.
    started_ = true;
    updatePointerWatching();
    clicks_.start();
}

// pointerInside_ and visitClicked_ outlive a stop; when watching begins again,
// updatePointerWatching compares them with where the pointer really is.
void OutOfTheWayController::stop() {
    stopTypingTimer();
    watching_ = false;
    clicks_.stop();
    stopRestTimer();
    started_ = false;
    // Answers still under way were asked for under the old numbers, so raising both makes them
    // fail the check for being current.
    ++typingCheck_;
    ++visit_;
}

// --- typing ---------------------------------------------------------------------------------

void OutOfTheWayController::typingActivity() {
    const OutOfTheWaySettings current = settings();
    // A running timer already follows the key count, so further reports change nothing until it
    // has stopped.
    if (!current.typingEnabled() || (typingTimer_ && typingTimer_->isActive())) return;
    // A cat that is not drawn (hidden, frozen, behind a lock) has no way to clear; typing
    // meanwhile wakes nothing, and the next typing after it shows again starts the checks.
    if (!catShowing_) return;
    // The baseline is taken before the first poll, so the first tick reacts to keys pressed after
    // this point and not to those that started the checks.
    lastKeyCount_ = keyCount();
    quietChecks_ = 0;
    // The first check runs at once; the timer covers the ones after it.
    typingPoll();
    if (!typingTimer_) typingTimer_ = timers_();
    typingTimer_->start(current.typingDelay(), typingTolerance, true, [this] { typingTick(); });
}

// Polls again on each tick that finds a new key count. After the last key, the ticks bring
// quietChecks_ to 1, 2 and 3, and the third stops the timer; a key in between sets it back to 0.
// Switching typing avoidance off stops the timer at the next tick.
void OutOfTheWayController::typingTick() {
    if (settings().typingEnabled()) {
        const quint32 count = keyCount();
        // Any difference counts as typing, not just a larger number, so a count that wraps around
        // is still noticed.
        if (count != lastKeyCount_) {
            lastKeyCount_ = count;
            quietChecks_ = 0;
            typingPoll();
            return;
        }
        if (++quietChecks_ < quietChecksToStop) return;
    }
    stopTypingTimer();
}

void OutOfTheWayController::typingPoll() {
    if (!cat_.mood() || !panelFrame()) return;
    // Asks about hopping because the choice between hop and walk is made later, in react, which
    // asks again when it comes out as a walk.
    if (!cat_.canStepAside(true)) return;
    // Each poll makes the answers to earlier polls stale, so only the latest one can move the cat.
    const unsigned check = ++typingCheck_;
    reader_.evidence(clicks_, [self = QPointer(this), check](TypingEvidence evidence) {
        if (!self || !self->isCurrentTypingCheck(check)) return;
        // The cat may have moved or lost its window while the reader was at work, so the frame is
        // read again here.
        const std::optional<Rect> frame = self->panelFrame();
        if (!frame) return;
        if (const auto spot = KeepClearArea::typingSpot(evidence, frame->height(), self->now()))
            self->react(*spot, Reason::typing);
        else
            qCDebug(Log::outOfTheWay).noquote()
                << QStringLiteral("Out of the way: typing, but no typing spot found (accessibility %1)")
                       .arg(outOfTheWayOnOff(self->reader_.isTrusted()));
    });
}

// Turns a typing spot into a hop, a walk or nothing, judged by how the spot lies to the cat's
// frame and whether the cat naps. A nap counts when either the engine reports it or the pose is
// sleep.
void OutOfTheWayController::react(const ScreenRect& spot, Reason reason) {
    const std::optional<CatMood> mood = cat_.mood();
    const std::optional<Rect> frame = panelFrame();
    if (!mood || !frame) return;
    const bool napping = mood->engineNapping || mood->state == CatState::sleep;
    const auto reaction = CaretApproach::reaction(spot, outOfTheWayEdges(*frame), napping);
    if (!reaction) {
        qCDebug(Log::outOfTheWay).noquote() << QStringLiteral("Out of the way: %1, but not near the cat (stay)")
                                                   .arg(reasonText(reason));
        return;
    }
    const bool hop = *reaction == CaretApproach::Reaction::hop;
    if (!hop && !cat_.canStepAside(false)) return;
    act({CaretApproach::keepClear(spot, frame->width())}, reason, hop, typingCheck_);
}

// --- the common step --------------------------------------------------------------------------

void OutOfTheWayController::act(std::vector<ScreenRect> area, Reason reason, bool typingHop, unsigned generation) {
    const std::optional<Rect> frame = panelFrame();
    if (!cat_.mood() || !frame || !screens_) return;
    // The cat's middle decides the display, so a cat that straddles two plans on the one holding
    // its midpoint.
    const std::optional<ScreenInfo> display = screens_->screenContaining({frame->midX(), frame->midY()});
    if (!display) return;
    std::optional<CatPanel::OutOfTheWaySurfaces> surfaces = panel_.surfaces ? panel_.surfaces() : std::nullopt;
    if (!surfaces) return;

    // Rectangles on other displays would only distort the plan; if none is left, there is nothing
    // here to clear.
    std::erase_if(area, [&](const ScreenRect& r) { return !outOfTheWayOverlaps(r, display->frame); });
    if (area.empty()) {
        qCDebug(Log::outOfTheWay).noquote() << QStringLiteral("Out of the way: %1 area is on another display")
                                                   .arg(reasonText(reason));
        return;
    }

    Plan plan{reason, typingHop, std::move(area), std::move(*surfaces), *frame, {}};
    plan.move = OutOfTheWayPlanner::plan(outOfTheWayEdges(plan.frame), plan.area, plan.surfaces.current,
                                         plan.surfaces.others, false);
    // A reaching pointer is after a control, so the landing place is checked for further controls
    // first. Typing has a single area to avoid and goes ahead at once.
    if (reason == Reason::reaching)
        refine(std::move(plan), reachingRefinements, generation);
    else
        carryOut(plan);
}

// Plans again, at most `refinementsLeft` times, while the frame the cat would take covers
// controls that are not in the area yet: the cat should not land on another button.
void OutOfTheWayController::refine(Plan plan, int refinementsLeft, unsigned generation) {
    // No target ends the search: the rounds are used up, the panel is gone, or the move has no
    // target x.
    const std::optional<ScreenRect> target = refinementsLeft > 0 ? targetFrame(plan.move, plan.surfaces.others)
                                                                 : std::nullopt;
    if (!target) return carryOut(plan);
    reader_.controls(*target, [self = QPointer(this), plan = std::move(plan), refinementsLeft,
                               generation](std::vector<ScreenRect> found) mutable {
        if (!self || !self->isCurrentVisit(generation)) return;
        // Controls are compared by exact equality with those already avoided. If nothing new is
        // left, the landing place is as good as the plan assumed and it is carried out.
        std::erase_if(found, [&](const ScreenRect& r) {
            return std::find(plan.area.begin(), plan.area.end(), r) != plan.area.end();
        });
        if (found.empty()) return self->carryOut(plan);
        const std::optional<Rect> frame = self->panelFrame();
        if (!frame) return;
        plan.area.insert(plan.area.end(), found.begin(), found.end());
        // Planned from where the cat is now, not from where it was before the lookup.
        plan.frame = *frame;
        plan.move = OutOfTheWayPlanner::plan(outOfTheWayEdges(plan.frame), plan.area, plan.surfaces.current,
                                             plan.surfaces.others, false);
        // The count drops by one each round, so this ends even if each new landing place covers
        // yet another control.
        self->refine(std::move(plan), refinementsLeft - 1, generation);
    });
}

// Settles how the planned move is made and passes it on. Staying ends here without a call to the
// cat.
void OutOfTheWayController::carryOut(const Plan& plan) {
    const std::optional<CatMood> mood = cat_.mood();
    if (!mood) return;
    const QString reason = reasonText(plan.reason);
    const double midX = plan.frame.midX();
    const double width = plan.frame.width();
    OutOfTheWayMove move = plan.move;
    bool hop = false;
    // A forced hop goes at most two cat widths.
    const auto forceHop = [&](double toX) {
        hop = true;
        move = OutOfTheWayMove::walk(CaretApproach::hopTarget(midX, toX, width));
    };
    if (std::holds_alternative<OutOfTheWayMove::Stay>(move.value)) {
        qCDebug(Log::outOfTheWay).noquote()
            << QStringLiteral("Out of the way: %1, but the cat isn't covering it (stay)").arg(reason);
        return;
    }
    // Only walks can become hops; a jump between surfaces goes out as planned, with hop false.
    if (const auto* walk = std::get_if<OutOfTheWayMove::Walk>(&move.value)) {
        // Copied out first: walk points into move, which forceHop assigns anew.
        const double toX = walk->toX;
        if (plan.reason == Reason::reaching) {
            // Only a hop may cut short a walking step-aside that is still running.
            if (cat_.canStepAside(false)) {
                const bool napping = mood->engineNapping || mood->state == CatState::sleep;
                // The style is drawn at random from pose, nap and distance, so the same visit may
                // end in a walk one time and a hop another.
                hop = PointerRest::style(mood->state, napping, random_.nextDouble(), std::abs(toX - midX), width) ==
                      CaretApproach::Reaction::hop;
            } else {
                forceHop(toX);
            }
        } else if (plan.typingHop) {
            forceHop(toX);
        }
    }
    qCInfo(Log::outOfTheWay).noquote() << QStringLiteral("Out of the way: %1 → %2%3")
                                              .arg(reason, move.description(),
                                                   hop ? QStringLiteral(" (hop)") : QString());
    cat_.stepAside(move, hop);
}

// The frame the cat would fill after the move, for refine to look under. With a width of 120 and a
// target x of 500 it runs from 440 to 560; the height stays the cat's own.
std::optional<ScreenRect> OutOfTheWayController::targetFrame(const OutOfTheWayMove& move,
                                                             const std::vector<Surface>& surfaces) const {
    const std::optional<Rect> frame = panelFrame();
    const std::optional<double> x = move.targetX();
    if (!frame || !x) return std::nullopt;
    // If no surface of that kind is listed, the cat's present bottom edge stands in for it.
    const auto bottomOf = [&](SurfaceKind kind) {
        const auto it = std::find_if(surfaces.begin(), surfaces.end(), [&](const Surface& s) { return s.kind == kind; });
        return it == surfaces.end() ? frame->minY() : it->y;
    };
    double y = frame->minY();
    if (std::holds_alternative<OutOfTheWayMove::JumpDown>(move.value)) y = bottomOf(SurfaceKind::screenBottom);
    if (std::holds_alternative<OutOfTheWayMove::JumpUp>(move.value)) y = bottomOf(SurfaceKind::dockTop);
    const double half = frame->width() / 2;
    return ScreenRect{*x - half, y, *x + half, y + frame->height()};
}

// --- the pointer ------------------------------------------------------------------------------

void OutOfTheWayController::updatePointerWatching(std::optional<bool> catShowing) {
    // Without a value the last known visibility stays in force, which suits calls made for a
    // changed setting.
    if (catShowing) catShowing_ = *catShowing;
    // Comes before the early return below, because typing checks must end with a hidden cat even
    // if pointer watching was already off.
    if (!catShowing_) stopTypingTimer();
    const bool wanted = started_ && settings().pointerEnabled() && catShowing_;
    if (wanted == watching_) return;
    qCInfo(Log::outOfTheWay).noquote() << QStringLiteral("Out of the way: pointer watching %1").arg(outOfTheWayOnOff(wanted));
    watching_ = wanted;
    if (!wanted) return stopRestTimer();
    const std::optional<ScreenPoint> location = pointer();
    const std::optional<Rect> frame = panelFrame();
    // Hover reports changes, so a pointer that is already over the cat when watching begins has to
    // be found by asking for its position.
    if (location && frame && outOfTheWayInside(*location, *frame)) {
        pointerInside_ = true;
        startRestTimer();
    } else if (pointerInside_ || visitClicked_) {
        // The marks come from before watching paused and the pointer has gone since, so that visit
        // is closed now.
        pointerLeft();
    }
}

// Repeated reports of the same side are dropped, so one entry starts one visit.
void OutOfTheWayController::pointerHoverChanged(bool inside) {
    if (!watching_ || inside == pointerInside_ || !panelFrame()) return;
    qCInfo(Log::outOfTheWay).noquote() << QStringLiteral("Out of the way: pointer %1 the cat").arg(outOfTheWayOnOff(inside));
    if (inside) {
        pointerInside_ = true;
        startRestTimer();
    } else {
        // Still marked inside, so that the visit's end is logged.
        pointerLeft();
    }
}

void OutOfTheWayController::catClicked(const Rect& frame) {
    if (!started_) return;
    // Recorded even with pointer avoidance off, because typingPoll hands the click tracker to the
    // reader as part of its evidence.
    clicks_.recordCatClick(outOfTheWayEdges(frame));
    visitClicked_ = true;
    qCInfo(Log::outOfTheWay).noquote() << QStringLiteral("Out of the way: cat clicked (app active: %1)")
                                              .arg(appActive() ? QStringLiteral("true") : QStringLiteral("false"));
    pointerRest_.clicked();
    // The visit is spent; the hover tells when it ends.
    stopRestTimer();
}

void OutOfTheWayController::startRestTimer() {
    stopRestTimer();
    // A new number for the new visit: a control lookup started in an earlier one can no longer
    // move the cat.
    ++visit_;
    pointerRest_ = PointerRest(settings().pointerDelay());
    refusalLogged_ = false;
    // A click spends the visit until the pointer leaves. If watching pauses and resumes with the
    // pointer still on the cat, the fresh PointerRest has to be told of the click again and no
    // timer runs.
    if (visitClicked_) {
        pointerRest_.clicked();
        return;
    }
    if (!restTimer_) restTimer_ = timers_();
    restTimer_->start(restCheckInterval, 0, true, [this] { checkRest(); });
    // Gives the rest rule its first position now instead of one interval later.
    checkRest();
}

void OutOfTheWayController::checkRest() {
    const std::optional<Rect> frame = panelFrame();
    if (!cat_.mood() || !frame) return stopRestTimer();
    const std::optional<ScreenPoint> location = pointer();
    // The position is tested on each tick, so the visit ends even if no hover report comes when
    // the cat or the pointer moves away.
    if (!location || !outOfTheWayInside(*location, *frame)) return pointerLeft();
    // The timer goes on, so a later tick can still succeed once the cat is free. The flag keeps
    // this to one log line per visit.
    if (!cat_.canStepAside(true)) {
        if (!refusalLogged_)
            qCInfo(Log::outOfTheWay) << "Out of the way: pointer resting, but the cat can't step aside now";
        refusalLogged_ = true;
        return;
    }
    if (!pointerRest_.update(*location, outOfTheWayEdges(*frame), now())) return;
    // Stopped before the lookup, so one visit asks for controls once however long the answer
    // takes.
    stopRestTimer();
    const ScreenPoint at = *location;
    reader_.controls(outOfTheWayEdges(*frame), [self = QPointer(this), at, visit = visit_](std::vector<ScreenRect> found) {
        if (!self || !self->isCurrentVisit(visit)) return;
        qCInfo(Log::outOfTheWay).noquote()
            << QStringLiteral("Out of the way: pointer rested; accessibility %1, %2 control(s) under the cat")
                   .arg(outOfTheWayOnOff(self->reader_.isTrusted()))
                   .arg(qint64(found.size()));
        // The square around the pointer is in the area even when no control is found, so the cat
        // still clears the spot pointed at.
        std::vector<ScreenRect> area{{at.x - reachSquareHalf, at.y - reachSquareHalf, at.x + reachSquareHalf,
                                      at.y + reachSquareHalf}};
        area.insert(area.end(), found.begin(), found.end());
        self->act(std::move(area), Reason::reaching, false, visit);
    });
}

// Ends a visit and forgets its click, so the next entry starts afresh. The log comes first because
// it depends on the marks cleared below it.
void OutOfTheWayController::pointerLeft() {
    if (pointerInside_ || visitClicked_) {
        const ScreenPoint at = pointer().value_or(ScreenPoint{});
        const Rect frame = panelFrame().value_or(Rect{});
        qCInfo(Log::outOfTheWay).noquote() << QStringLiteral("Out of the way: visit over (pointer %1,%2; cat %3,%4 %5×%6)")
                                                  .arg(qint64(at.x))
                                                  .arg(qint64(at.y))
                                                  .arg(qint64(frame.origin.x))
                                                  .arg(qint64(frame.origin.y))
                                                  .arg(qint64(frame.size.width))
                                                  .arg(qint64(frame.size.height));
    }
    pointerInside_ = false;
    stopRestTimer();
    visitClicked_ = false;
    pointerRest_ = PointerRest(settings().pointerDelay());
    // Drops a control lookup or refinement still waiting for this visit.
    ++visit_;
}

void OutOfTheWayController::stopRestTimer() {
    if (restTimer_) restTimer_->stop();
}

void OutOfTheWayController::stopTypingTimer() {
    if (typingTimer_) typingTimer_->stop();
}

// --- helpers ----------------------------------------------------------------------------------

QString OutOfTheWayController::reasonText(Reason reason) {
    return reason == Reason::reaching ? QStringLiteral("reaching") : QStringLiteral("typing");
}

bool OutOfTheWayController::appActive() const {
    return isAppActive ? isAppActive() : QGuiApplication::applicationState() == Qt::ApplicationActive;
}

std::optional<Rect> OutOfTheWayController::panelFrame() const { return panel_.frame ? panel_.frame() : std::nullopt; }

// A given pointerLocation replaces Qt altogether, even when it answers none. Otherwise the cursor
// is converted by the same screens as the cat's frame, so the two can be compared.
std::optional<ScreenPoint> OutOfTheWayController::pointer() const {
    if (pointerLocation) return pointerLocation();
    if (!screens_) return std::nullopt;
    return screens_->fromQt(QPointF(QCursor::pos()));
}

// Without an activity the count stays 0, so typingTick sees no change and the checks end after
// three ticks.
quint32 OutOfTheWayController::keyCount() const { return activity_ ? activity_->counts().keyPresses : 0; }

}  // namespace whiskerly
