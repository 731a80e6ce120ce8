/*
 * Stacks a heading over a card and flashes an outline around the card while the section's
 * identifier matches the spotlight. A spotlight change, a new parent or a show can lead to
 * startRun(), which turns the flash plan into single-shot timers. Those call setFlashing(), whose
 * animation moves outlineOpacity_, the value the outline widget paints with. cancelRun() ends a
 * run, both when its time is up and when the target changes. running_ and wasTarget_ keep repeated
 * events from restarting a run.
 */
#include "Theme/SettingsSection.h"

#include "Theme/SpotlightFlash.h"
#include "Theme/ThemeAccessibility.h"
#include "Theme/ThemeCard.h"
#include "Theme/ThemeEnvironment.h"
#include "Theme/ThemeText.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace whiskerly {

// The 2-point accent outline over the card, drawn inside its border.
class SettingsSectionOutline final : public QWidget {
public:
    explicit SettingsSectionOutline(SettingsSection* section) : QWidget(section), section_(section) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        ThemeAccessibility::mark(this, ThemeAccessibility::Kind::decorative);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (section_->outlineOpacity_ <= 0) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(section_->outlineOpacity_);
        QPainterPath path;
        // Inside the border: the stroke's outer edge on the card's edge.
        path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), ThemeCard::cornerRadius - 1, ThemeCard::cornerRadius - 1);
        // The pen is centred on the path, so with the inset of 1 it covers 0 to 2 points from the
        // edge. The corner radius shrinks by the same 1 to keep the curves parallel.
        painter.setPen(QPen(Theme::accent.resolve(this), 2));
        painter.drawPath(path);
    }

private:
    SettingsSection* section_;
};

SettingsSection::SettingsSection(const QString& title, std::optional<QString> id, QWidget* parent)
    : QWidget(parent), id_(std::move(id)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    heading_ = new CardTitle(title, this);
    heading_->setContentsMargins(4, 0, 0, 0);
    column->addWidget(heading_);
    card_ = new ThemeCard(20, this);
    column->addWidget(card_);
    // The outline is in no layout, so placeOutline() has to keep it over the card.
    outline_ = new SettingsSectionOutline(this);
    outline_->raise();
    if (id_) setObjectName(*id_);
}

QVBoxLayout* SettingsSection::contentLayout() const { return card_->contentLayout(); }

bool SettingsSection::isSpotlightTarget() const {
    // A section without an identifier is never a target.
    return id_ && ThemeEnvironment::spotlightOf(this) == *id_;
}

bool SettingsSection::event(QEvent* event) {
    if (event->type() == ThemeEnvironment::changedEventType() || event->type() == QEvent::ParentChange)
        targetMayHaveChanged();
    // The card can change size while the section keeps its own, so resizeEvent() alone would leave
    // the outline behind.
    if (event->type() == QEvent::LayoutRequest) placeOutline();
    return QWidget::event(event);
}

void SettingsSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    placeOutline();
    // Appearing counts as a fresh look at the target.
    if (!running_ && isSpotlightTarget()) startRun();
    // Recorded so that a later change event with the same target does not start the run again.
    wasTarget_ = isSpotlightTarget();
}

void SettingsSection::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeOutline();
}

void SettingsSection::placeOutline() {
    outline_->setGeometry(card_->geometry());
    outline_->raise();
}

void SettingsSection::targetMayHaveChanged() {
    const bool target = isSpotlightTarget();
    if (target == wasTarget_) return;
    wasTarget_ = target;
    cancelRun();
    // A hidden section only records the change; showEvent() starts the run once it appears.
    if (target && isVisible()) startRun();
}

void SettingsSection::startRun() {
    // Must come before running_ is set, since cancelRun() clears it.
    cancelRun();
    running_ = true;
    const SpotlightFlash::Plan plan = SpotlightFlash::plan(ThemeEnvironment::reducesMotion(this));
    for (const auto& step : plan.steps) {
        auto* timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, on = step.on] { setFlashing(on); });
        // The timers all start together, each with its offset from the start of the run: a step at
        // 1.25 s waits 1250 ms, whatever the steps before it do.
        timer->start(int(step.at * 1000));
        steps_.push_back(timer);
    }
    auto* end = new QTimer(this);
    end->setSingleShot(true);
    connect(end, &QTimer::timeout, this, [this] {
        cancelRun();
    });
    end->start(int(plan.end * 1000));
    steps_.push_back(end);
}

void SettingsSection::cancelRun() {
    // The end timer calls this from its own timeout, so the timers may not be deleted on the spot.
    for (QTimer* timer : steps_) timer->deleteLater();
    // Deletion waits for the event loop; stopping keeps a step from firing until then.
    for (QTimer* timer : steps_) timer->stop();
    steps_.clear();
    running_ = false;
    // A cancelled run ends with the outline fading out at once.
    if (flashing_) setFlashing(false);
}

void SettingsSection::setFlashing(bool on) {
    flashing_ = on;
    if (!fade_) {
        fade_ = new QVariantAnimation(this);
        fade_->setDuration(int(SpotlightFlash::fadeSeconds * 1000));
        // The standard ease-in-out: a cubic Bézier through (0.42, 0) and (0.58, 1).
        QEasingCurve easeInOut(QEasingCurve::BezierSpline);
        easeInOut.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
        fade_->setEasingCurve(easeInOut);
        connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            outlineOpacity_ = value.toDouble();
            outline_->update();
        });
    }
    fade_->stop();
    // Starting from the present opacity lets a fade that is reversed halfway, say at 0.4, turn
    // back without a jump.
    fade_->setStartValue(outlineOpacity_);
    fade_->setEndValue(on ? 1.0 : 0.0);
    fade_->start();
}

}  // namespace whiskerly
