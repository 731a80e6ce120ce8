/*
 * Draws a day's working hours as coloured segments on a capsule-shaped track, and separately the
 * hour labels that go with such bars. Both place things by the same proportion of their width, so
 * a bar and a scale line up only when they are equally wide and start at the same x. Showing the
 * bar starts its growth animation, and a timer, when switched on, repaints it and reports to the
 * page.
 */
#include "Settings/DayTimeline.h"

#include "Settings/ClockFormat.h"
#include "Theme/AppClock.h"
#include "Theme/Reveal.h"
#include "Theme/TextStyle.h"
#include "Theme/ThemeEnvironment.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimeZone>
#include <algorithm>

namespace whiskerly {

DayTimeline::DayTimeline(WorkDay day, QWidget* parent) : QWidget(parent), day_(day), reveal_(new Reveal(this)) {
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QString());
    tick_.setTimerType(Qt::CoarseTimer);
    tick_.setInterval(tickMs);
    connect(&tick_, &QTimer::timeout, this, [this] {
        // The repaint is requested before the page hears of the tick, and update() only schedules
        // it, so a setDay made from onTick is already included.
        update();
        if (onTick) onTick();
    });
}

void DayTimeline::setDay(WorkDay day) {
    if (day == day_) return;
    day_ = day;
    update();
}

void DayTimeline::setShowsNow(bool shows) {
    // The timer's running state is the only record of the setting. Returning early also keeps a
    // repeated call from restarting the current minute.
    if (shows == tick_.isActive()) return;
    if (shows)
        tick_.start();
    else
        tick_.stop();
}

double DayTimeline::xOf(double minute) const { return width() * minute / DaySegments::dayLength; }

QSize DayTimeline::sizeHint() const { return {240, height}; }

void DayTimeline::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    reveal_->start();
}

bool DayTimeline::isRevealing() const { return reveal_->isAnimating(); }

void DayTimeline::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bar(0, (height - barHeight) / 2.0, width(), barHeight);
    QPainterPath capsule;
    capsule.addRoundedRect(bar, barHeight / 2.0, barHeight / 2.0);
    // The segments are plain rectangles; this clip rounds those that touch the ends of the bar.
    painter.setClipPath(capsule);
    painter.setPen(Qt::NoPen);
    QColor track = Theme::textSecondary.resolve(this);
    track.setAlphaF(track.alphaF() * 0.15f);
    painter.fillPath(capsule, track);
    if (!day_.enabled) return;
    const double grown = ThemeEnvironment::reducesMotion(this) ? 1.0 : reveal_->factor();
    for (const auto& segment : DaySegments::of(double(day_.startMinute), double(day_.endMinute))) {
        const double full = segment.length * width() / DaySegments::dayLength;
        // Each segment grows from 1 pixel to its full width: with full = 61 and grown = 0.5 it is
        // 1 + 60 * 0.5 = 31 wide. The maximum keeps a segment narrower than a pixel visible.
        const double w = std::max(1.0, 1 + (full - 1) * grown);
        const QColor color = (segment.band == DaySegments::Band::day ? Theme::accent : nightColor).resolve(this);
        painter.fillRect(QRectF(xOf(segment.start), bar.top(), w, bar.height()), color);
    }
}

DayTimeline::Scale::Scale(const AppClock* appClock, QWidget* parent) : QWidget(parent), appClock_(appClock) {
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QString());
    if (appClock_) connect(appClock_, &AppClock::formatChanged, this, qOverload<>(&QWidget::update));
}

QString DayTimeline::Scale::label(int hour) const {
    const ClockFormat format = appClock_ ? appClock_->format() : ClockFormat::system;
    // Formatted in UTC, so the local zone's offset and clock changes can't shift a label. Hour 6
    // is passed as 21600.
    return hourText(format, Date(3600.0 * hour), QLocale(), QTimeZone::utc());
}

void DayTimeline::Scale::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QFont font = TextStyles::font(TextStyle::caption);
    font.setPointSizeF(font.pointSizeF() * 11.0 / 12.0);
    painter.setFont(font);
    painter.setPen(Theme::textSecondary.resolve(this));
    const QFontMetricsF metrics(font);
    for (int hour : hours) {
        const double x = width() * hour / 24.0;
        // The point given to drawText is the baseline. With height 14, ascent 10 and descent 3 it
        // lies at (14 + 10 - 3) / 2 = 10.5, which centres the text between 0.5 and 13.5.
        painter.drawText(QPointF(x, (height + metrics.ascent() - metrics.descent()) / 2.0), label(hour));
    }
}

}  // namespace whiskerly
