/*
 * Holds the welcome's edits apart from the stored settings until they are merged. The constructor
 * copies the editable fields, the setters change the copy, and applied() lays it over whatever
 * record is current by then. The draft's own look only helps decide which name to save.
 */
#include "Onboarding/WelcomeDraft.h"

#include <algorithm>

namespace whiskerly {

// The look is deliberately not copied: selectedCatID keeps its default, which applied() compares
// with the stored look.
WelcomeDraft::WelcomeDraft(const AppPreferences& p)
    : catName(p.catName),
      size(p.size),
      reminders(p.reminders),
      schedule(p.schedule),
      preferredDisplayID(p.preferredDisplayID),
      preferredDisplayName(p.preferredDisplayName),
      catShadow(p.catShadow),
      dockPerchingEnabled(p.dockPerchingEnabled),
      nameFollowsLook(p.nameFollowsLook) {}

QString WelcomeDraft::cutName(const QString& name) { return AppPreferences::trimmedCatName(name); }

void WelcomeDraft::setNameFollowsLook(bool follows, const std::optional<QString>& lookName) {
    nameFollowsLook = follows;
    // Following without a known look name leaves the current text alone.
    if (follows && lookName) catName = *lookName;
}

void WelcomeDraft::setAllHours(qint64 start, qint64 end) { schedule = schedule.settingHours(start, end); }

void WelcomeDraft::apply(WeekSummary::Preset preset) { schedule = WeekSummary::applied(preset, schedule); }

void WelcomeDraft::chooseDisplay(const std::optional<QString>& id, const std::vector<DisplayInfo>& displays) {
    preferredDisplayID = id;
    if (!id) {
        preferredDisplayName.reset();
        return;
    }
    const auto listed = std::ranges::find(displays, *id, &DisplayInfo::id);
    if (listed != displays.end()) preferredDisplayName = listed->name;
}

WorkDay WelcomeDraft::shownHours() const {
    const auto enabled = std::ranges::find_if(schedule.days, &WorkDay::enabled);
    if (enabled != schedule.days.end()) return *enabled;
    const auto& days = schedule.days;
    const bool shared = !days.empty() && std::ranges::all_of(days, [&](const WorkDay& day) {
        return day.startMinute == days.front().startMinute && day.endMinute == days.front().endMinute;
    });
    // Example: seven disabled days at 600 to 960 show 10:00 to 16:00, marked disabled.
    if (shared) return {false, days.front().startMinute, days.front().endMinute};
    return WorkDay::standard();
}

AppPreferences WelcomeDraft::applied(const AppPreferences& current, const std::optional<QString>& currentLookName) const {
    AppPreferences p = current;
    // The draft's name belongs to the welcome's look, which is not saved. When the stored look
    // differs, a following name must therefore come from the stored look, or stay as stored if
    // that look has no known name. A typed name is saved in its cut form.
    if (nameFollowsLook && current.selectedCatID != selectedCatID)
        p.catName = currentLookName.value_or(current.catName);
    else
        p.catName = cutName(catName);
    p.size = size;
    for (ReminderKind kind : ReminderKinds::allCases) {
        // Starting from the current entry keeps the fields the welcome doesn't edit.
        ReminderTypeSettings kept = current.reminders[kind];
        kept.enabled = reminders[kind].enabled;
        kept.intervalMinutes = reminders[kind].intervalMinutes;
        p.reminders.set(kind, kept);
    }
    // Day for day; a stored list of another length is the store's to repair.
    const std::size_t days = std::min(p.schedule.days.size(), schedule.days.size());
    // Only three fields are copied, because assigning a whole day would also overwrite whatever
    // else it holds.
    for (std::size_t i = 0; i < days; ++i) {
        p.schedule.days[i].enabled = schedule.days[i].enabled;
        p.schedule.days[i].startMinute = schedule.days[i].startMinute;
        p.schedule.days[i].endMinute = schedule.days[i].endMinute;
    }
    p.preferredDisplayID = preferredDisplayID;
    p.preferredDisplayName = preferredDisplayName;
    p.catShadow = catShadow;
    p.dockPerchingEnabled = dockPerchingEnabled;
    p.nameFollowsLook = nameFollowsLook;
    p.welcomeCompleted = true;
    return p;
}

}  // namespace whiskerly
