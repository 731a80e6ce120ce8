#pragma once

#include "Reminders/ReminderKind.h"
#include "Reminders/WeekSummary.h"

#include <QTime>
#include <QWidget>
#include <map>

class QTimeEdit;

namespace whiskerly {

class AppClock;
class PillButton;
class ThemeSwitch;
class ValueMenu;
class WelcomeModel;

// The reminders step: each kind's switch and interval, the working days' presets and one pair
// of hours for every day. Edits the welcome's draft; goals, snooze and the rest stay as stored.
class WelcomeRemindersCard final : public QWidget {
    Q_OBJECT
public:
    // `appClock` (may be null) gives the time fields the user's clock format.
    WelcomeRemindersCard(WelcomeModel& welcome, const AppClock* appClock, QWidget* parent = nullptr);

    ThemeSwitch* kindSwitch(ReminderKind kind) const { return switches_.at(kind); }
    ValueMenu* intervalMenu(ReminderKind kind) const { return menus_.at(kind); }
    PillButton* presetButton(WeekSummary::Preset preset) const { return presets_.at(preset); }
    QTimeEdit* fromField() const { return from_; }
    QTimeEdit* toField() const { return to_; }

    // Minutes after midnight as a clock time and back, with no date: a day that changes its
    // clocks shows and stores the same hours as any other.
    static QTime timeOfMinute(qint64 minute);
    static qint64 minuteOfTime(QTime time);
    static QString intervalText(qint64 minutes);

private:
    QWidget* kindRow(ReminderKind kind);
    QWidget* workingHours(const AppClock* appClock);
    void mirror();

    WelcomeModel& welcome_;
    std::map<ReminderKind, ThemeSwitch*> switches_;
    std::map<ReminderKind, ValueMenu*> menus_;
    std::map<ReminderKind, qint64> shownIntervals_;
    std::map<WeekSummary::Preset, PillButton*> presets_;
    QTimeEdit* from_ = nullptr;
    QTimeEdit* to_ = nullptr;
};

}  // namespace whiskerly
