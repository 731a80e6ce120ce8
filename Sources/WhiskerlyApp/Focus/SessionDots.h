#pragma once

#include <QWidget>

class QHBoxLayout;

namespace whiskerly {

class ThemeLabel;
class TintedBar;

// Today's focus sessions toward the daily goal: up to `shown` dots (filled for the done ones)
// and "+n" for the rest while the goal is below 7; from 7 a bar and "2 of 8". Read as one
// element: "2 of 4 focus sessions today".
class SessionDots : public QWidget {
    Q_OBJECT
public:
    static constexpr int barFromGoal = 7;
    static constexpr int dotSide = 18;

    SessionDots(int done, int goal, int shown, QWidget* parent = nullptr);

    void set(int done, int goal);
    bool showsBar() const { return goal_ >= barFromGoal; }
    // Dots drawn and how many of them are filled.
    int dotCount() const;
    int filledCount() const;
    // "+2", or empty.
    QString overflowText() const;
    QString countText() const;
    TintedBar* bar() const { return bar_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void arrange();

    int done_;
    int goal_;
    int shown_;
    QHBoxLayout* row_;
    TintedBar* bar_;
    ThemeLabel* count_;
};

}  // namespace whiskerly
