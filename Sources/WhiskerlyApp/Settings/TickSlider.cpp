/*
 * Draws and drives a slider that rests on a fixed number of evenly spaced stops. The static
 * functions step, centre and stopAt convert between positions and stop indices, and painting and
 * pointer input both use them, so a dot and its click area agree. Pointer and accessibility input
 * go through choose, which moves the knob and then reports the change; setIndex alone moves it
 * without calling onIndexChanged. knobCentre_ holds the knob's position during a glide and is
 * negative at rest, when the position is worked out from index_.
 */
#include "Settings/TickSlider.h"

#include "Theme/Theme.h"
#include "Theme/ThemeEnvironment.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace whiskerly {

namespace {

class AccessibleTickSlider : public QAccessibleWidget {
public:
    explicit AccessibleTickSlider(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Slider) {}
    TickSlider* slider() const { return static_cast<TickSlider*>(widget()); }
    // valueText can supply a worded value; without it the bare index is read out.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return slider()->valueText ? slider()->valueText() : QString::number(slider()->index());
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        return {QAccessibleActionInterface::increaseAction(), QAccessibleActionInterface::decreaseAction()};
    }
    void doAction(const QString& name) override {
        if (name == QAccessibleActionInterface::increaseAction()) slider()->increment();
        if (name == QAccessibleActionInterface::decreaseAction()) slider()->decrement();
    }
    int childCount() const override { return 0; }
};

// Accessibility factories are asked by class name, so the check makes the cast to TickSlider above
// valid. Null leaves other classes to other factories.
QAccessibleInterface* makeAccessible(const QString& key, QObject* object) {
    if (key == QLatin1String("whiskerly::TickSlider") && object && object->isWidgetType())
        return new AccessibleTickSlider(static_cast<QWidget*>(object));
    return nullptr;
}

}  // namespace

// A count of at least one keeps the range 0 to count_ - 1 valid for the clamping done later.
TickSlider::TickSlider(int count, double trackHeight, QSizeF knobSize, QWidget* parent)
    : QWidget(parent), count_(std::max(count, 1)), trackHeight_(trackHeight), knob_(knobSize) {
    // A static initialiser runs once, so the factory is installed with the first slider and not
    // again for each further one.
    static const bool installed = [] {
        QAccessible::installFactory(makeAccessible);
        return true;
    }();
    (void)installed;
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

// The knob's centre travels the width less one knob: 200 wide with a knob of 20 and five stops
// gives 180 / 4 = 45. The floor of 1 keeps the step positive in a very narrow widget; fewer than
// two stops have no step.
double TickSlider::step(double width, int count, double knobWidth) {
    if (count < 2) return 0;
    return std::max(width - knobWidth, 1.0) / (count - 1);
}

double TickSlider::centre(double width, int count, double knobWidth, int index) {
    return knobWidth / 2 + step(width, count, knobWidth) * index;
}

// With those numbers, x = 80 gives 70 / 45 = 1.56, so stop 2, whose centre is at 100. Positions
// past either end clamp to the end stop, and a single stop yields no answer.
std::optional<int> TickSlider::stopAt(double x, double width, int count, double knobWidth) {
    const double s = step(width, count, knobWidth);
    if (!(s > 0)) return std::nullopt;
    const double raw = std::round((x - knobWidth / 2) / s);  // halves away from zero
    return static_cast<int>(std::clamp(raw, 0.0, static_cast<double>(count - 1)));
}

QSize TickSlider::sizeHint() const {
    return {static_cast<int>(std::ceil(knob_.width() * count_)), static_cast<int>(std::ceil(knob_.height() + 8))};
}

QSize TickSlider::minimumSizeHint() const { return {static_cast<int>(knob_.width()), sizeHint().height()}; }

void TickSlider::setIndex(int index) {
    index = std::clamp(index, 0, count_ - 1);
    if (index == index_) return;
    // Taken before index_ changes. If a glide is under way, the new one starts from where the knob
    // is now, so it does not jump.
    const double from = knobCentre_ >= 0 ? knobCentre_ : centre(width(), count_, knob_.width(), index_);
    index_ = index;
    if (!isVisible() || ThemeEnvironment::reducesMotion(this)) {
        knobCentre_ = -1;
        update();
        return;
    }
    if (!glide_) {
        glide_ = new QVariantAnimation(this);
        glide_->setDuration(120);
        glide_->setEasingCurve(QEasingCurve::OutCubic);
        connect(glide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            knobCentre_ = v.toDouble();
            update();
        });
        connect(glide_, &QVariantAnimation::finished, this, [this] {
            // Back to the resting state, so later resizes place the knob by the current width and
            // not by the glide's last position.
            knobCentre_ = -1;
            update();
        });
    }
    glide_->stop();
    glide_->setStartValue(from);
    glide_->setEndValue(centre(width(), count_, knob_.width(), index_));
    glide_->start();
}

// The index is set first, so the callback and the accessibility event both carry the clamped value
// and a handler reading the slider sees the new state.
void TickSlider::choose(int index) {
    setIndex(index);
    if (onIndexChanged) onIndexChanged(index_);
    QAccessibleValueChangeEvent event(this, index_);
    QAccessible::updateAccessibility(&event);
}

// At the last stop the index stays put but choose still runs, so onIndexChanged is called with the
// same value.
void TickSlider::increment() { choose(std::min(index_ + 1, count_ - 1)); }
void TickSlider::decrement() { choose(std::max(index_ - 1, 0)); }

void TickSlider::pointerAt(double x) {
    const auto stop = stopAt(x, width(), count_, knob_.width());
    // A drag yields many positions per stop; reporting just the changes keeps the callback to one
    // call per stop crossed.
    if (stop && *stop != index_) choose(*stop);
}

void TickSlider::mousePressEvent(QMouseEvent* event) {
    // The strip below the knob, where the dots are, takes no presses; ignoring the event passes it
    // on to the parent.
    if (event->button() != Qt::LeftButton || event->position().y() >= knob_.height()) {
        event->ignore();
        return;
    }
    dragging_ = true;
    pointerAt(event->position().x());
}

void TickSlider::mouseMoveEvent(QMouseEvent* event) {
    // Movement counts just after an accepted press, and Qt keeps sending it while the button is
    // held, even outside the widget.
    if (dragging_) pointerAt(event->position().x());
}

void TickSlider::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

void TickSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double kw = knob_.width();
    const double kh = knob_.height();
    const double trackTop = (kh - trackHeight_) / 2;
    QColor label = Theme::textPrimary.resolve(this);
    QColor track = label;
    track.setAlphaF(0.15f);
    const double radius = trackHeight_ / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(track);
    painter.drawRoundedRect(QRectF(0, trackTop, w, trackHeight_), radius, radius);
    // The filled part ends at the chosen stop at once, while the knob may still be gliding towards
    // it.
    const double stopCentre = centre(w, count_, kw, index_);
    painter.setBrush(Theme::accent.resolve(this));
    painter.drawRoundedRect(QRectF(0, trackTop, stopCentre, trackHeight_), radius, radius);
    QColor dot = label;
    dot.setAlphaF(0.35f);
    painter.setBrush(dot);
    // Each dot is 3 wide, centred on its stop and starting 3 below the knob, which fits the 8
    // extra that sizeHint adds to the height.
    for (int i = 0; i < count_; ++i)
        painter.drawEllipse(QRectF(centre(w, count_, kw, i) - 1.5, kh + 3, 3, 3));
    const double knobX = (knobCentre_ >= 0 ? knobCentre_ : stopCentre) - kw / 2;
    const QRectF knob(knobX, 0, kw, kh);
    // A soft rim, slightly larger than the knob and half a unit lower; it is painted first so that
    // the white knob covers all but its edge.
    painter.setBrush(QColor(0, 0, 0, 60));
    painter.drawRoundedRect(knob.translated(0, 0.5).adjusted(-0.75, -0.75, 0.75, 0.75), kh / 2 + 0.75, kh / 2 + 0.75);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(knob, kh / 2, kh / 2);
}

}  // namespace whiskerly
