#pragma once

#include "Dashboard/AppPage.h"
#include "Dashboard/HomeScene.h"
#include "MainWindow/HomeProgress.h"
#include "MainWindow/WeekGlanceView.h"
#include "Platform/Calendar.h"
#include "Platform/Date.h"
#include "Reminders/WorkSchedule.h"
#include "Settings/ClockFormat.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QScrollArea;
class QTimer;
class QVBoxLayout;

namespace whiskerly {

class AppClock;
class HomeClockView;
class HomeProgressCard;
class HomeSceneView;
class RoomPageLayout;
class ThemeLabel;
class TimeEvents;
class WalkingPaws;
class WorkdayBadge;
class YourProgressChart;

// The first page of the main window, laid out like a room: the scene of the hour fills the top
// of the page, and over it sit the greeting (with the voice-commands tip under it), the clock,
// the workday badge, the cat's quote with the walking paws, the focus card, the progress card,
// today's chart and the week card. Two arrangements: two columns with the cards pinned to the
// bottom while the content is at least 760 points wide and they fit, else one column; a switch
// moves the same widgets. It brings its own scroll area and background, only reads what it is
// given and changes page only through `open`. Its timers run only while it is shown. Main
// thread only.
class HomePageView : public QWidget {
    Q_OBJECT
public:
    static constexpr double wideMinimum = 760;
    static constexpr double maxContentWidth = 1000;
    static constexpr int padding = 24;
    static constexpr int rightColumnWidth = 340;
    static constexpr int weekMaxWidth = 380;
    static constexpr int quoteMaxWidth = 320;
    static constexpr int clockPeriodMs = 15000;
    static constexpr int secondsPeriodMs = 1000;
    static constexpr int minuteMs = 60000;

    // Everything the page shows, read from the models in one go.
    struct Snapshot {
        QString greeting;
        std::optional<QString> weekRecapLine;
        std::optional<QString> wrapUpLine;
        std::optional<QString> focusNudge;
        WorkSchedule schedule;
        ClockFormat clockFormat = ClockFormat::system;
        bool clockShowsSeconds = false;
        HomeProgress::Inputs progress;
        // Without a week: no week card.
        std::optional<WeekGlanceView::Content> week;
        bool operator==(const Snapshot&) const = default;
    };

    // What a reading covers: the week's summaries are rebuilt from the histories, so a change of
    // today's figures alone leaves the week card as it was.
    enum class Reading { today, all };

    struct Services {
        // Reads the models; called on show, on a change and after clock or zone changes. With
        // `today` the snapshot's week is not read (and is kept from the last full reading).
        std::function<Snapshot(Date now, const Calendar& calendar, Reading reading)> read;
        std::function<Date()> now;
        // The calendar of the moment (a zone change takes effect at once).
        std::function<Calendar()> calendar;
        std::function<void(AppPage)> open;
        // Asks the models to refresh when the page appears.
        std::function<void()> onShown;
        // The focus card with a nudge line, made on its parent; none: no focus card.
        std::function<QWidget*(std::optional<QString> nudge, QWidget* parent)> makeFocusCard;
        const AppClock* appClock = nullptr;
        TimeEvents* timeEvents = nullptr;
    };

    explicit HomePageView(Services services, QWidget* parent = nullptr);
    ~HomePageView() override;

    // The voice-commands tip, placed under the greeting; null removes it. Empty without one.
    void setTipPill(QWidget* pill);
    QWidget* tipPill() const { return tipPill_; }
    // The week card's accessory (the share button).
    void setWeekAccessory(QWidget* accessory);

    // Reads the models again now; `refreshSoon` coalesces a burst of changes into one read.
    void refresh(Reading reading = Reading::all);
    void refreshSoon(Reading reading = Reading::all);
    // The scene, clock, badge and chart of this moment at once (a clock set back, a new zone).
    void redrawNow();

    // The cat name the week line greets: empty for the unnamed cat.
    static QString weekLineCatName(const QString& displayName);
    // The quote's lines, week recap first; empty: no quote.
    static QStringList wrapUpLines(const Snapshot& snapshot);
    static bool prefersWide(double contentWidth, double wideArrangementMinimum);
    // The width the content may use at a page width.
    static double contentWidth(double pageWidth);

    // --- for tests and the look ---
    bool isWide() const { return wide_; }
    std::optional<HomeScene> scene() const;
    bool hasArt() const;
    bool drawsBackground() const { return night_; }
    int clockPeriod() const;
    bool timersRunning() const;
    QScrollArea* scrollArea() const { return scroll_; }
    QWidget* room() const { return room_; }
    HomeSceneView* sceneView() const { return scene_; }
    ThemeLabel* greetingLabel() const { return greeting_; }
    HomeClockView* clock() const { return clock_; }
    WorkdayBadge* badge() const { return badge_; }
    QWidget* quoteRow() const { return quoteRow_; }
    ThemeLabel* quoteLabel() const { return quote_; }
    WalkingPaws* paws() const { return paws_; }
    WeekGlanceView* weekCard() const { return week_; }
    QWidget* focusCard() const { return focusCard_; }
    HomeProgressCard* progressCard() const { return progress_; }
    YourProgressChart* chart() const { return chart_; }
    const Snapshot& snapshot() const { return snapshot_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void arrange(bool wide);
    void updateArrangement();
    void applySnapshot();
    void updateScene(Date now, const Calendar& calendar);
    void updateClock(Date now, const Calendar& calendar);
    void updateBadge(Date now, const Calendar& calendar);
    void updateChart(Date now, const Calendar& calendar);
    void updateCardOverArt();
    void armMinute();
    void armClock();
    void onMinute();
    void onClockTick();
    int wideArrangementMinimum() const;

    Services s_;
    Snapshot snapshot_;
    bool read_ = false;
    bool wide_ = true;
    bool arranged_ = false;
    bool night_ = false;
    bool refreshQueued_ = false;
    Reading queuedReading_ = Reading::today;
    bool shownBefore_ = false;
    std::optional<QString> focusNudge_;
    Calendar lastCalendar_;

    QScrollArea* scroll_ = nullptr;
    QWidget* room_ = nullptr;
    RoomPageLayout* roomLayout_ = nullptr;
    HomeSceneView* scene_ = nullptr;
    QWidget* column_ = nullptr;
    QWidget* greetingBox_ = nullptr;
    QVBoxLayout* greetingLayout_ = nullptr;
    ThemeLabel* greeting_ = nullptr;
    QWidget* tipSlot_ = nullptr;
    QPointer<QWidget> tipPill_;
    HomeClockView* clock_ = nullptr;
    WorkdayBadge* badge_ = nullptr;
    QWidget* quoteRow_ = nullptr;
    WalkingPaws* paws_ = nullptr;
    ThemeLabel* quote_ = nullptr;
    WeekGlanceView* week_ = nullptr;
    QWidget* focusCard_ = nullptr;
    HomeProgressCard* progress_ = nullptr;
    YourProgressChart* chart_ = nullptr;
    QTimer* minuteTimer_ = nullptr;
    QTimer* clockTimer_ = nullptr;
};

}  // namespace whiskerly
