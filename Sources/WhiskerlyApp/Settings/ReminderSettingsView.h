#pragma once

#include "Platform/Calendar.h"
#include "Reminders/ReminderKind.h"

#include <QImage>
#include <QWidget>
#include <array>
#include <functional>

class QTimer;

namespace whiskerly {

class AdaptiveStack;
class AppClock;
class BubbleArtLibrary;
class Clock;
class HealthyStatsModel;
class InlineCloudBubble;
class PeekingCat;
class ReminderKindCard;
class ReminderOptionsCard;
class ReminderSettingsViewModel;
class SystemAppearance;
class TodayProgressCard;
class WideOnly;

// The Reminders page: a card per kind, today's progress, the streak corner and the shared
// options. It keeps no settings: it shows the models and writes through the reminder model.
// Changes arriving together are shown once, on the next turn of the event loop; the
// next-reminder lines are redrawn at every minute while the page is visible.
class ReminderSettingsView : public QWidget {
    Q_OBJECT
public:
    static constexpr double sideBySideFrom = 820;
    static constexpr int columnSpacing = 20;
    static constexpr int cardSpacing = 12;
    static constexpr int rightColumnMinimum = 230;
    static inline const QString streakHelp = QStringLiteral(
        "Days in a row with each reminder that's on done at least once. Days off in your schedule don't break it.");

    struct Services {
        ReminderSettingsViewModel* model = nullptr;
        HealthyStatsModel* healthy = nullptr;
        AppClock* appClock = nullptr;
        const Clock* clock = nullptr;
        // The delegate's own, replaced in place on a zone change.
        const Calendar* calendar = nullptr;
        BubbleArtLibrary* bubbleArt = nullptr;
        SystemAppearance* appearance = nullptr;
        std::function<QImage(ReminderKind)> art;
    };

    explicit ReminderSettingsView(Services services, QWidget* parent = nullptr);
    ~ReminderSettingsView() override;

    // Width of the left column for a page this wide: the three cards and their gaps.
    static int leftColumnWidth(double pageWidth);

    ReminderKindCard* card(ReminderKind kind) const { return cards_[std::size_t(kind)]; }
    TodayProgressCard* today() const { return today_; }
    ReminderOptionsCard* options() const { return options_; }
    PeekingCat* peekingCat() const { return cat_; }
    WideOnly* streakCorner() const { return corner_; }
    InlineCloudBubble* streakBubble() const { return bubble_; }
    QWidget* leftColumn() const { return left_; }
    QWidget* rightColumn() const { return right_; }
    AdaptiveStack* stack() const { return stack_; }
    QTimer* minuteTimer() const { return minuteTimer_; }
    // How many value refreshes ran (tests count coalescing with it).
    int refreshCount() const { return refreshes_; }

    // Every value from the models now.
    void refreshValues();
    // The minute's redraw of the next-reminder lines, then the timer aimed at the next minute.
    void minuteTick();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void scheduleRefresh();
    void refreshLines();
    void armMinuteTimer();
    void applyPageWidth();
    void placeCat();
    QString timeText(Date date) const;

    Services s_;
    AdaptiveStack* stack_;
    QWidget* left_;
    QWidget* right_;
    std::array<ReminderKindCard*, 3> cards_{};
    TodayProgressCard* today_;
    WideOnly* corner_;
    QWidget* cornerContent_;
    InlineCloudBubble* bubble_ = nullptr;
    QWidget* catSpace_;
    PeekingCat* cat_;
    ReminderOptionsCard* options_;
    QTimer* minuteTimer_;
    bool refreshPending_ = false;
    int refreshes_ = 0;
};

}  // namespace whiskerly
