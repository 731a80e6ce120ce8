#pragma once

#include "Reminders/ReminderKind.h"
#include "Theme/Theme.h"

#include <QWidget>
#include <array>

namespace whiskerly {

class HealthyStatsModel;
class Reveal;
class ReminderSettingsViewModel;

// A kind's daily goal as a row of pills, one per break (a bar from 7 up), that fill in once
// when first shown.
class GoalPills : public QWidget {
    Q_OBJECT
public:
    static constexpr int barFrom = 7;
    static constexpr double pillHeight = 8;
    static constexpr double spacing = 6;

    GoalPills(ThemeColor color, QWidget* parent = nullptr);

    void setCounts(qint64 done, qint64 goal);
    void setDimmed(bool dimmed);
    qint64 done() const { return done_; }
    qint64 goal() const { return goal_; }
    bool isBar() const { return goal_ >= barFrom; }
    Reveal* reveal() const { return reveal_; }

    // How full pill `index` is: full pills grow together with the reveal's factor.
    static double pillFill(int index, qint64 done, qint64 goal, double factor);
    // The bar's shown fraction.
    static double barFraction(qint64 done, qint64 goal, double factor);

    QSize sizeHint() const override { return {120, int(pillHeight)}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    ThemeColor color_;
    qint64 done_ = 0;
    qint64 goal_ = 1;
    bool dimmed_ = false;
    Reveal* reveal_;
};

// One kind's line in the "Today" card: its name and run, the pills and the count. One element
// for assistive technologies; drawn at half strength while the kind is off.
class TodayProgressRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int nameWidth = 120;
    static constexpr int countWidth = 64;
    static constexpr int spacing = 16;

    explicit TodayProgressRow(ReminderKind kind, QWidget* parent = nullptr);

    void setValues(qint64 done, qint64 goal, qint64 run, bool enabled);
    GoalPills* pills() const { return pills_; }
    double opacity() const { return enabled_ ? 1.0 : 0.5; }

    static QString runText(qint64 run);
    static QString accessibleLabel(ReminderKind kind, qint64 done, qint64 goal, qint64 run);
    // The count's colour: secondary until the goal is reached, then the kind's.
    static ThemeColor countColor(ReminderKind kind, qint64 done, qint64 goal);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ReminderKind kind_;
    qint64 done_ = 0;
    qint64 goal_ = 1;
    qint64 run_ = 0;
    bool enabled_ = true;
    GoalPills* pills_;
};

// The "Today" title and card: a row per kind, sharing the card's height.
class TodayProgressCard : public QWidget {
    Q_OBJECT
public:
    explicit TodayProgressCard(QWidget* parent = nullptr);

    void refresh(const ReminderSettingsViewModel& model, const HealthyStatsModel& healthy);
    TodayProgressRow* row(ReminderKind kind) const { return rows_[std::size_t(kind)]; }

private:
    std::array<TodayProgressRow*, 3> rows_{};
};

}  // namespace whiskerly
