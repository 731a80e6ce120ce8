#pragma once

#include "Platform/Calendar.h"
#include "Platform/Date.h"
#include "Reminders/ReminderKind.h"
#include "Reminders/ReminderSettings.h"
#include "Reminders/WorkSchedule.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>

namespace whiskerly {

class ArtSlot;
class ReminderSettingsViewModel;
class ThemeCard;
class ThemeLabel;
class ThemeSwitch;
class ValueMenu;

// One reminder kind on the Reminders page: its switch, interval with the next-reminder line,
// daily goal with the fit warning, and the cat doing the break. Holds no settings: every value
// comes from the model at refresh() and every choice goes straight to it.
class ReminderKindCard : public QWidget {
    Q_OBJECT
public:
    static constexpr double inset = 20;
    static constexpr int wideContent = 160;
    static constexpr int narrowContent = 140;
    static constexpr double wideBreakpoint = 980;

    ReminderKindCard(ReminderKind kind, ReminderSettingsViewModel& model, QImage fallbackArt,
                     QWidget* parent = nullptr);

    // The content's width for a page this wide.
    static int contentWidth(double pageWidth) { return pageWidth >= wideBreakpoint ? wideContent : narrowContent; }
    // Card width: the content and its insets.
    static int cardWidth(double pageWidth) { return contentWidth(pageWidth) + 2 * int(inset); }

    // The next-reminder line at `now`. Working hours are judged at `now` from the schedule,
    // not from the coordinator's last report, which can trail a window's start or end.
    static QString nextLine(ReminderKind kind, const ReminderSettings& reminders, const WorkSchedule& schedule,
                            const std::map<ReminderKind, Date>& dueTimes, std::optional<Date> pausedUntil,
                            bool holding, Date now, const Calendar& calendar, const std::function<QString(Date)>& time);
    // "Only about N fit in today's hours", or nothing.
    static std::optional<QString> fitWarning(ReminderKind kind, const ReminderSettings& reminders,
                                             const WorkSchedule& schedule, Date now, const Calendar& calendar);

    // Values from the model and the lines at `now`.
    void refresh(Date now, const Calendar& calendar, const std::function<QString(Date)>& time);
    void setPageWidth(double pageWidth);

    ReminderKind kind() const { return kind_; }
    ThemeSwitch* toggle() const { return switch_; }
    ValueMenu* intervalMenu() const { return interval_; }
    ValueMenu* goalMenu() const { return goal_; }
    ThemeLabel* nextLineLabel() const { return line_; }
    ThemeLabel* fitWarningLabel() const { return warning_; }
    ArtSlot* artSlot() const { return art_; }
    int contentWidth() const { return contentWidth_; }

private:
    void rebuildArt();

    ReminderKind kind_;
    ReminderSettingsViewModel& model_;
    QImage fallbackArt_;
    ThemeCard* card_;
    QWidget* content_;
    ThemeSwitch* switch_;
    ValueMenu* interval_;
    ValueMenu* goal_;
    ThemeLabel* line_;
    ThemeLabel* warning_;
    ArtSlot* art_ = nullptr;
    int contentWidth_ = 0;
    qint64 shownInterval_ = -1;
    qint64 shownGoal_ = -1;
};

}  // namespace whiskerly
