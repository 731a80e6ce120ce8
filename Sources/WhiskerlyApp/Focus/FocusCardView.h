#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QBoxLayout;
class QLabel;

namespace whiskerly {

class FocusController;
class PillButton;
class SegmentedCycleBar;
class StreakBadge;
class ThemeCard;
class ThemeLabel;

enum class FocusCardForm { regular, compact };

// The small focus card of the home page and the tray panel: an invitation to start while no
// session runs; the time left, the cycle bar and a round pause or resume button while one
// does. Reads the focus controller and acts only through it. With focus sessions switched off
// it is hidden and takes no space. A label changes only when its text does.
class FocusCardView : public QWidget {
    Q_OBJECT
public:
    // With `onOpen` the title becomes a button that opens the Focus page.
    FocusCardView(FocusController& focus, FocusCardForm form = FocusCardForm::regular,
                  std::function<void()> onOpen = {}, std::optional<QString> nudge = std::nullopt,
                  QWidget* parent = nullptr);

    bool isRunning() const;
    // For tests and the look: the parts shown now.
    QWidget* titleButton() const { return titleButton_; }
    QWidget* chevron() const { return chevron_; }
    StreakBadge* streakBadge() const { return badge_; }
    PillButton* startButton() const { return start_; }
    PillButton* roundButton() const { return round_; }
    ThemeLabel* idleLine() const { return idleLine_; }
    ThemeLabel* clock() const { return clock_; }
    ThemeLabel* cycleLine() const { return cycleLine_; }
    SegmentedCycleBar* bar() const { return bar_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeTitle(FocusCardForm form);
    void refresh();

    FocusController& focus_;
    std::function<void()> onOpen_;
    std::optional<QString> nudge_;
    ThemeCard* card_ = nullptr;
    QBoxLayout* row_ = nullptr;
    QBoxLayout* column_ = nullptr;
    QWidget* titleButton_ = nullptr;
    QWidget* chevron_ = nullptr;
    StreakBadge* badge_ = nullptr;
    ThemeLabel* idleLine_ = nullptr;
    QWidget* running_ = nullptr;
    ThemeLabel* clock_ = nullptr;
    ThemeLabel* cycleLine_ = nullptr;
    SegmentedCycleBar* bar_ = nullptr;
    PillButton* start_ = nullptr;
    PillButton* round_ = nullptr;
};

}  // namespace whiskerly
