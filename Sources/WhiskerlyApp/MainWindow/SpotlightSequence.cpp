/*
 * Scrolls a page to the widget the router names, then clears that name after a wait. Each new
 * value gets a Run with its own timer; step takes it from the scroll stage to the clear stage, and
 * finish removes it. spotlightChanged pushes older runs through the same steps before it starts
 * the new one. The runs share one animation, so a later scroll replaces an earlier one. The router
 * is held by reference and must outlive this object, while the area may be destroyed first.
 */
#include "MainWindow/SpotlightSequence.h"

#include "MainWindow/MainWindowRouter.h"
#include "Platform/CoordinatorTimer.h"
#include "Theme/SettingsSection.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>
#include <algorithm>

namespace whiskerly {

// One pass for one id. The stage says what the timer's next call to step will do.
struct SpotlightSequence::Run {
    enum class Stage { beforeScroll, beforeClear };
    QString id;
    Stage stage = Stage::beforeScroll;
    std::unique_ptr<CoordinatorTimer> timer;
};

SpotlightSequence::SpotlightSequence(MainWindowRouter& router, QScrollArea& area, TimerFactory makeTimer,
                                     QObject* parent)
    : QObject(parent), router_(router), area_(&area), makeTimer_(std::move(makeTimer)) {
    if (!makeTimer_) makeTimer_ = [] { return std::make_unique<QtCoordinatorTimer>(); };
    animation_ = new QVariantAnimation(this);
    animation_->setDuration(scrollMs);
    animation_->setEasingCurve(QEasingCurve::InOutQuad);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (area_) area_->verticalScrollBar()->setValue(value.toInt());
    });
    connect(&router_, &MainWindowRouter::spotlightChanged, this, &SpotlightSequence::spotlightChanged);
    // A value set before the connection was made sends no signal here, so it is read once by hand.
    lastValue_ = router_.spotlight();
    if (lastValue_) start(*lastValue_);
}

SpotlightSequence::~SpotlightSequence() = default;

QWidget* SpotlightSequence::target(QWidget* root, const QString& id) {
    if (!root) return nullptr;
    for (SettingsSection* section : root->findChildren<SettingsSection*>())
        if (section->id() == id) return section;
    for (QWidget* widget : root->findChildren<QWidget*>())
        if (widget->property("spotlightID").toString() == id) return widget;
    return nullptr;
}

int SpotlightSequence::centredPosition(const QScrollArea& area, const QWidget& target) {
    const QWidget* content = area.widget();
    const QScrollBar* bar = area.verticalScrollBar();
    if (!content) return bar->value();
    const int top = target.mapTo(content, QPoint(0, 0)).y();
    // A target at 1200, 100 tall, in a viewport of 600 gives 1200 + 50 - 300 = 950; if the bar
    // ends at 800, the result is 800.
    const int centre = top + target.height() / 2 - area.viewport()->height() / 2;
    return std::clamp(centre, bar->minimum(), bar->maximum());
}

void SpotlightSequence::spotlightChanged() {
    const std::optional<QString> value = router_.spotlight();
    if (value == lastValue_) return;
    lastValue_ = value;
    // The runs before go on at once: each scrolls to its own target and then finds the value
    // changed, so it clears nothing.
    std::vector<Run*> earlier;
    // The pointers are copied first because finish erases from runs_ while these runs are being
    // stepped.
    for (const auto& run : runs_) earlier.push_back(run.get());
    for (Run* run : earlier) {
        // Stopped so that the timer cannot step the run as well; the loop then goes on until
        // finish has taken it out of runs_.
        if (run->timer) run->timer->stop();
        while (std::ranges::any_of(runs_, [run](const auto& r) { return r.get() == run; })) step(run);
    }
    if (value) start(*value);
}

void SpotlightSequence::start(const QString& id) {
    auto run = std::make_unique<Run>();
    run->id = id;
    run->timer = makeTimer_();
    Run* raw = run.get();
    runs_.push_back(std::move(run));
    // The run owns its timer, and runs_ owns the run, so the raw pointer is good for as long as
    // the timer waits.
    raw->timer->start(scrollDelay, 0, false, [this, raw] { step(raw); });
}

void SpotlightSequence::step(Run* run) {
    switch (run->stage) {
    case Run::Stage::beforeScroll:
        scroll(run->id);
        run->stage = Run::Stage::beforeClear;
        if (router_.spotlight() == run->id) {
            run->timer->start(clearDelay, 0, false, [this, run] { step(run); });
            return;
        }
        // The value moved on while this run waited: nothing more to wait for.
        finish(run);
        return;
    case Run::Stage::beforeClear: finish(run); return;
    }
}

void SpotlightSequence::finish(Run* run) {
    const QString id = run->id;
    const auto found = std::ranges::find_if(runs_, [run](const auto& r) { return r.get() == run; });
    if (found == runs_.end()) return;
    // Its timer may be the one calling: it goes on the next turn.
    std::shared_ptr<Run> done = std::move(*found);
    // Erased before the router is cleared: if that calls spotlightChanged at once, this run is no
    // longer there to be stepped again.
    runs_.erase(found);
    // The empty call exists only to hold a reference to the run, which keeps its timer alive until
    // the event loop delivers it.
    QMetaObject::invokeMethod(this, [done] {}, Qt::QueuedConnection);
    // Clearing starts no run: the value is none.
    if (router_.spotlight() == id) router_.setSpotlight(std::nullopt);
}

void SpotlightSequence::scroll(const QString& id) {
    if (!area_) return;
    QWidget* found = target(area_->widget(), id);
    // Nothing on the page has that identity: nothing moves.
    if (!found) return;
    if (QWidget* content = area_->widget()) content->ensurePolished();
    // Restarting from the bar's present position lets a new scroll take over from a half-finished
    // one without a jump.
    animation_->stop();
    animation_->setStartValue(area_->verticalScrollBar()->value());
    animation_->setEndValue(centredPosition(*area_, *found));
    animation_->start();
}

}  // namespace whiskerly
