#pragma once

#include "Platform/Calendar.h"
#include "Platform/Clock.h"
#include "Platform/RandomSource.h"
#include "Settings/PinballFlight.h"
#include "Settings/WorkHoursEditor.h"

#include <QPointer>
#include <QTime>
#include <QWidget>
#include <memory>
#include <vector>

class QLabel;

namespace whiskerly {

class AdaptiveStack;
class AppClock;
class AwayPauseColumn;
class CatSounds;
class DayTimeline;
class NowBallHandle;
class PillButton;
class PinballOverlay;
class ReminderSettingsViewModel;
class ThemeSwitch;
class ThemeLabel;
class ValueMenu;

// The Schedule page: each weekday's working hours with their editor and day bars, presets, the
// away threshold and pausing, and the Now ball on today's bar. Everything shown is read from the
// model, so a change made anywhere shows at once; every write goes through the model. Times of
// day stay minutes: the hours are formatted, and edited, as times of a day without gaps.
// Main thread only.
class ScheduleSettingsView final : public QWidget {
    Q_OBJECT
public:
    static constexpr double breakpoint = 760;
    static constexpr int nameWidth = 150;
    static constexpr int controlsWidth = 96;

    struct Services {
        // Required; must outlive the page.
        ReminderSettingsViewModel* model = nullptr;
        // The rest may be null: the system format, the system clock and calendar, a steady clock
        // of the page's own, no sounds.
        const AppClock* appClock = nullptr;
        // The reminders' clock and calendar: what "today" and "now" are.
        const Clock* clock = nullptr;
        const Calendar* calendar = nullptr;
        // What the ball's flight and sounds measure time with.
        const Clock* steadyClock = nullptr;
        CatSounds* sounds = nullptr;
        PinballFlight::TimerFactory flightTimers;
    };

    // One weekday's row as it is shown.
    struct Row {
        int dayIndex = 0;
        QWidget* widget = nullptr;
        ThemeLabel* name = nullptr;
        QLabel* badge = nullptr;
        ThemeLabel* hours = nullptr;
        DayTimeline* timeline = nullptr;
        PillButton* edit = nullptr;
        ThemeSwitch* toggle = nullptr;
    };

    explicit ScheduleSettingsView(Services services, QWidget* parent = nullptr);
    ~ScheduleSettingsView() override;

    // The weekday indices (0 = Sunday) from the week's first day.
    static std::vector<int> orderedDayIndices(int firstWeekday);
    int todayIndex() const;
    QString hoursText(int index) const;
    // A stored minute as the time an editor shows, and back.
    static QTime timeOf(qint64 minute);
    static qint64 minuteOf(QTime time);

    // The rows in screen order.
    const std::vector<Row>& rows() const { return rows_; }
    const Row* rowFor(int dayIndex) const;
    QLabel* summary() const { return summary_; }
    const std::vector<PillButton*>& presetButtons() const { return presets_; }
    AdaptiveStack* stack() const { return stack_; }
    AwayPauseColumn* column() const { return column_; }
    ValueMenu* thresholdMenu() const { return threshold_; }
    ValueMenu* pauseMenu() const { return pauseLength_; }
    PillButton* pauseButton() const { return pause_; }
    PillButton* resumeButton() const { return resume_; }
    QLabel* awayCaption() const { return awayCaption_; }
    QWidget* hoursContent() const { return content_; }
    PinballFlight& flight() const { return *flight_; }
    NowBallHandle* handle() const { return handle_; }
    PinballOverlay* overlay() const { return overlay_; }
    WorkHoursEditor* editor() const { return editor_; }

    // Opens the hours sheet for an enabled day; one at a time.
    void openEditor(int dayIndex);
    // What today's minute tick does: today checked again, the ball moved.
    void tick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHoursCard();
    QWidget* buildAwayAndPause();
    Row buildRow();
    void refresh();
    void refreshRows();
    void refreshPause();
    void placeHandle();
    std::optional<QPointF> homePoint() const;
    Date now() const;
    const Calendar& calendar() const;

    Services services_;
    ReminderSettingsViewModel& model_;
    SystemClock systemClock_;
    SteadyClock ownSteadyClock_;
    Calendar ownCalendar_ = Calendar::current();
    SystemRandomSource random_;
    std::unique_ptr<PinballFlight> flight_;

    AdaptiveStack* stack_ = nullptr;
    QWidget* content_ = nullptr;
    QLabel* summary_ = nullptr;
    std::vector<PillButton*> presets_;
    std::vector<Row> rows_;
    NowBallHandle* handle_ = nullptr;
    PinballOverlay* overlay_ = nullptr;
    AwayPauseColumn* column_ = nullptr;
    ValueMenu* threshold_ = nullptr;
    QLabel* awayCaption_ = nullptr;
    QWidget* pauseRow_ = nullptr;
    PillButton* pause_ = nullptr;
    PillButton* resume_ = nullptr;
    ValueMenu* pauseLength_ = nullptr;
    QPointer<WorkHoursEditor> editor_;
    int today_ = -1;
};

}  // namespace whiskerly
