#pragma once

#include "Reminders/WorkSchedule.h"
#include "Settings/DaySegments.h"
#include "Theme/Theme.h"

#include <QTimer>
#include <array>
#include <QWidget>
#include <functional>

namespace whiskerly {

class AppClock;
class Reveal;

// One weekday's working hours on a thin 24-hour bar: a grey track and, on a working day, the
// hours coloured by band (day in the accent, night and evening in plum). Today's bar keeps a
// coarse one-minute tick that repaints it and tells the page, which moves the Now ball and
// checks whether today is still today. Decorative: hidden from assistive technologies.
class DayTimeline final : public QWidget {
    Q_OBJECT
public:
    static constexpr int height = 12;
    static constexpr int barHeight = 8;
    static constexpr int tickMs = 60'000;

    // The hour labels over the bars: 0, 6, 12 and 18 in the clock format, never cut.
    class Scale;

    explicit DayTimeline(WorkDay day, QWidget* parent = nullptr);

    void setDay(WorkDay day);
    const WorkDay& day() const { return day_; }
    // Today's bar ticks; the others do not.
    void setShowsNow(bool shows);
    bool showsNow() const { return tick_.isActive(); }
    // While the bar grows in.
    bool isRevealing() const;
    // The x of a minute of the day on the bar, in the bar's coordinates.
    double xOf(double minute) const;

    // Each minute tick of today's bar.
    std::function<void()> onTick;

    // The night bands' plum in each appearance.
    static constexpr ThemeColor nightColor{0xC25AB4, 1, 0xB0479E, 1};
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {24, height}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    WorkDay day_;
    Reveal* reveal_;
    QTimer tick_;
};

class DayTimeline::Scale final : public QWidget {
public:
    static constexpr int height = 14;
    static constexpr std::array<int, 4> hours{0, 6, 12, 18};

    explicit Scale(const AppClock* appClock, QWidget* parent = nullptr);

    // The label of a whole hour: the minute formatted as a time of a day without gaps.
    QString label(int hour) const;

    QSize sizeHint() const override { return {240, height}; }
    QSize minimumSizeHint() const override { return {24, height}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const AppClock* appClock_;
};

}  // namespace whiskerly
