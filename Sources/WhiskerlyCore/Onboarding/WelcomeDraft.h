#pragma once

#include "Desktop/DisplayPlacement.h"
#include "Reminders/ReminderSettings.h"
#include "Reminders/WeekSummary.h"
#include "Reminders/WorkSchedule.h"
#include "Settings/AppPreferences.h"

#include <QString>
#include <optional>
#include <vector>

namespace whiskerly {

// The welcome's working copy of the settings: taken from the stored record when the welcome
// opens, edited by its steps, and folded into the record current at "Let's go!".
struct WelcomeDraft {
    // In user-perceived characters: an emoji or a letter with its marks counts once.
    static constexpr int maxNameLength = AppPreferences::maximumCatNameLength;
    // Every welcome starts from this look, whatever is stored.
    static inline const QString welcomeLook = QStringLiteral("orange-tabby");

    QString selectedCatID = welcomeLook;
    QString catName;
    double size = AppPreferences::defaultCatSize;
    ReminderSettings reminders;
    WorkSchedule schedule;
    std::optional<QString> preferredDisplayID;
    std::optional<QString> preferredDisplayName;
    bool catShadow = true;
    bool dockPerchingEnabled = true;
    // Changed through setNameFollowsLook only.
    bool nameFollowsLook = false;

    WelcomeDraft() = default;
    explicit WelcomeDraft(const AppPreferences& preferences);

    // The first maxNameLength characters of `name`, cut between whole characters.
    static QString cutName(const QString& name);

    // On with a name also takes that name; off keeps the typed one.
    void setNameFollowsLook(bool follows, const std::optional<QString>& lookName);
    // The same start and end on all seven days, each keeping its flag.
    void setAllHours(qint64 start, qint64 end);
    void apply(WeekSummary::Preset preset);
    // The id is kept; a listed display gives its name, an unlisted one keeps the name, none
    // clears it.
    void chooseDisplay(const std::optional<QString>& id, const std::vector<DisplayInfo>& displays);
    // The hours the working-hours row shows: the first enabled day's; with no day enabled the
    // hours all seven share (so a pick stays shown and the other bound keeps it), else 9:00 to 18:00.
    WorkDay shownHours() const;

    // `current` with what the welcome edits and the welcome marked finished. Of the reminders
    // only each kind's flag and interval, of the schedule only each day's flag and hours are
    // the draft's: goals, snooze, bubbles, notifications, sound, the idle threshold and a pause
    // keep the values `current` holds, so changes made elsewhere while the welcome was open
    // survive. The look is never written. Not validated: the store does that.
    AppPreferences applied(const AppPreferences& current, const std::optional<QString>& currentLookName) const;

    bool operator==(const WelcomeDraft&) const = default;
};

}  // namespace whiskerly
