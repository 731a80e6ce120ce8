#pragma once

#include "Activity/ActivityPageData.h"
#include "Theme/ThemedDialogView.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

class QAbstractButton;
class QVBoxLayout;

namespace whiskerly {

class ActivityBreakChart;
class ActivityFocusChart;
class ActivityReminderRowView;
class ActivityTimelineRowView;
class AdaptiveStack;
class AppClock;
class ArtSlot;
class Calendar;
class ChartLegend;
class Clock;
class DashboardModel;
class FocusController;
class HealthyStatsModel;
class PillButton;
class RangeSwitch;
class ReminderSettingsViewModel;
class ThemeCard;
class ThemeLabel;

// The Activity page of the main window: today or the last seven days in breaks and focus, the
// two charts, a row per reminder, the timeline, and clearing the history.
//
// Any change the observed models announce marks the page dirty; one recompute follows on the
// next turn of the event loop however many arrived, and then only the widgets whose values
// changed are touched. Main thread only.
class ActivityPageView final : public QWidget {
    Q_OBJECT
public:
    static constexpr double twoColumnsFrom = 820;

    struct Services {
        ReminderSettingsViewModel* model = nullptr;  // required
        const Clock* clock = nullptr;                // required
        const Calendar* calendar = nullptr;          // required; the owner keeps it in the current zone
        FocusController* focus = nullptr;            // none: no sessions and no focus card
        HealthyStatsModel* healthy = nullptr;        // none: no best days
        AppClock* appClock = nullptr;                // none: the system's clock format
        DashboardModel* dashboard = nullptr;         // observed only: its refreshes redraw the page
    };

    explicit ActivityPageView(Services services, QWidget* parent = nullptr);
    ~ActivityPageView() override;

    ActivityRange range() const { return range_; }
    // As the switch does it: the page follows at once.
    void setRange(ActivityRange range);
    bool showsAllTimeline() const { return showAll_; }
    void toggleTimeline();
    // The clear-history question; does nothing while the button is disabled.
    void confirmClear();

    // --- for tests and the look ---
    const ActivityPageData& data() const { return *data_; }
    bool isDirty() const { return dirty_; }
    int recomputeCount() const { return recomputes_; }
    RangeSwitch* rangeSwitch() const { return switch_; }
    AdaptiveStack* columns() const { return stack_; }
    ThemeCard* summaryCard() const { return summaryCard_; }
    ThemeCard* focusCard() const { return focusCard_; }
    ThemeCard* byReminderCard() const { return byReminderCard_; }
    ThemeCard* timelineCard() const { return timelineCard_; }
    ThemeLabel* heroTitle() const { return heroTitle_; }
    ThemeLabel* heroText() const { return heroText_; }
    ThemeLabel* comparison() const { return comparison_; }
    ThemeLabel* focusHeadline() const { return focusHeadline_; }
    ThemeLabel* focusEmpty() const { return focusEmpty_; }
    QWidget* balancedLine() const { return balancedLine_; }
    ThemeLabel* weekLine() const { return weekLine_; }
    ActivityBreakChart* breakChart() const { return breakChart_; }
    ActivityFocusChart* focusChart() const { return focusChart_; }
    ChartLegend* legend() const { return legend_; }
    const std::array<ActivityReminderRowView*, 3>& reminderRows() const { return reminderRows_; }
    const std::vector<ActivityTimelineRowView*>& timelineRows() const { return timelineRows_; }
    QWidget* timelineEmpty() const { return emptyRow_; }
    ThemeLabel* timelineEmptyText() const { return emptyText_; }
    QAbstractButton* showAllButton() const { return showAll_button_; }
    PillButton* clearButton() const { return clearButton_; }
    ThemedDialogView* clearDialog() const { return clearDialog_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildSummaryCard();
    void buildFocusCard();
    void buildByReminderCard();
    void buildTimelineCard();
    void observe();

    void markDirty();
    void recompute();
    void apply(std::shared_ptr<const ActivityPageData> data);
    void applyTimeline();
    bool hasAnythingToClear() const;
    void clearHistory();

    Services s_;
    ActivityRange range_ = ActivityRange::day;
    bool showAll_ = false;
    bool dirty_ = false;
    int recomputes_ = 0;
    std::shared_ptr<const ActivityPageData> data_;
    QElapsedTimer rangeTimer_;
    bool timingRange_ = false;

    RangeSwitch* switch_ = nullptr;
    AdaptiveStack* stack_ = nullptr;
    ThemeCard* summaryCard_ = nullptr;
    ThemeLabel* heroTitle_ = nullptr;
    ThemeLabel* heroText_ = nullptr;
    ThemeLabel* comparison_ = nullptr;
    ActivityBreakChart* breakChart_ = nullptr;
    ChartLegend* legend_ = nullptr;

    ThemeCard* focusCard_ = nullptr;
    ThemeLabel* focusHeadline_ = nullptr;
    ThemeLabel* focusEmpty_ = nullptr;
    QWidget* balancedLine_ = nullptr;
    ThemeLabel* weekLine_ = nullptr;
    ActivityFocusChart* focusChart_ = nullptr;

    ThemeCard* byReminderCard_ = nullptr;
    std::array<ActivityReminderRowView*, 3> reminderRows_{};

    ThemeCard* timelineCard_ = nullptr;
    QVBoxLayout* timelineList_ = nullptr;
    std::vector<ActivityTimelineRowView*> timelineRows_;
    std::vector<QWidget*> timelineDividers_;
    std::vector<ActivityTimelineEntry> shownEntries_;
    QWidget* emptyRow_ = nullptr;
    ThemeLabel* emptyText_ = nullptr;
    QAbstractButton* showAll_button_ = nullptr;
    PillButton* clearButton_ = nullptr;
    QPointer<ThemedDialogView> clearDialog_;
};

}  // namespace whiskerly
