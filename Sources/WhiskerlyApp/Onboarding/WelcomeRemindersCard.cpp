/*
 * Builds the reminders step and ties its controls to the welcome's draft in both directions. A
 * switch, menu, preset or time field writes through WelcomeModel::edit, and the model's
 * draftChanged runs mirror, which reads the draft back into the controls. What counts is the
 * draft: a handler takes the values it does not change from there, not from the neighbouring
 * control. mirror uses the controls without null checks, so the constructor builds the rows before
 * it connects and calls it.
 */
#include "Onboarding/WelcomeRemindersCard.h"

#include "Onboarding/WelcomeModel.h"
#include "Theme/AppClock.h"
#include "Theme/PillButton.h"
#include "Theme/SettingRow.h"
#include "Theme/SymbolView.h"
#include "Theme/TextStyle.h"
#include "Theme/ThemeCard.h"
#include "Theme/ThemeDivider.h"
#include "Theme/ThemeSwitch.h"
#include "Theme/ThemeText.h"

#include <QHBoxLayout>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace whiskerly {

namespace {

// The switch has no default, so a compiler can warn when a kind is missing here. A value outside
// the enumeration gets an empty symbol name.
QString welcomeKindSymbol(ReminderKind kind) {
    switch (kind) {
    case ReminderKind::stand: return QStringLiteral("figure.stand");
    case ReminderKind::stretch: return QStringLiteral("figure.flexibility");
    case ReminderKind::water: return QStringLiteral("drop.fill");
    }
    return {};
}

// Without an AppClock the field shows 24-hour "HH:mm" and keeps its default locale. It is made
// without a parent; the layout that takes it gives it one.
QTimeEdit* welcomeTimeField(const QString& name, const AppClock* appClock) {
    auto* field = new QTimeEdit;
    // Hours and minutes only, in the user's clock format: a locale's format may carry seconds.
    QString format = appClock ? appClock->timeEditFormat() : QStringLiteral("HH:mm");
    // The separator goes with the seconds: "HH:mm:ss" becomes "HH:mm", and "h:mm:ss AP" becomes
    // "h:mm AP".
    format.remove(QRegularExpression(QStringLiteral("[:.]?s+")));
    if (appClock) field->setLocale(appClock->pickerLocale());
    field->setDisplayFormat(format);
    field->setAccessibleName(name);
    // Reachable from the keyboard: Tab into the field, arrows or digits set it.
    field->setFocusPolicy(Qt::StrongFocus);
    field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return field;
}

}  // namespace

WelcomeRemindersCard::WelcomeRemindersCard(WelcomeModel& welcome, const AppClock* appClock, QWidget* parent)
    : QWidget(parent), welcome_(welcome) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new ThemeCard(16);
    outer->addWidget(card);
    auto* stack = card->contentLayout();
    stack->setSpacing(0);
    bool first = true;
    for (ReminderKind kind : ReminderKinds::allCases) {
        if (!first) stack->addWidget(new ThemeDivider);
        first = false;
        stack->addWidget(kindRow(kind));
    }
    stack->addWidget(new ThemeDivider);
    stack->addSpacing(10);
    stack->addWidget(workingHours(appClock));
    stack->addSpacing(8);
    stack->addWidget(new CardCaption(
        QStringLiteral("Friendly prompts, not medical advice. Fine-tune each day later on the Schedule page.")));

    // Must follow the building of the rows. The direct call then fills what the builders leave
    // open: the menus' choices, the presets' selection and the hours.
    connect(&welcome_, &WelcomeModel::draftChanged, this, &WelcomeRemindersCard::mirror);
    mirror();
}

// Wraps into one day. C++ keeps the dividend's sign in a remainder, so adding 1440 is what makes a
// negative minute valid: -30 becomes 1410, shown as 23:30. A minute of 1440 becomes 00:00, which
// minuteOfTime reads as 0, so the two undo each other only from 0 to 1439.
QTime WelcomeRemindersCard::timeOfMinute(qint64 minute) {
    const int m = static_cast<int>(((minute % 1440) + 1440) % 1440);
    return QTime(m / 60, m % 60);
}

// Seconds are dropped, and an invalid time counts as midnight.
qint64 WelcomeRemindersCard::minuteOfTime(QTime time) {
    return time.isValid() ? qint64(time.hour()) * 60 + time.minute() : 0;
}

QString WelcomeRemindersCard::intervalText(qint64 minutes) {
    return QStringLiteral("Every %1 min").arg(minutes);
}

QWidget* WelcomeRemindersCard::kindRow(ReminderKind kind) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 10, 0, 10);
    layout->setSpacing(10);
    auto* symbol = new SymbolView(welcomeKindSymbol(kind), TextStyles::pixelSize(TextStyle::title3), Theme::color(kind));
    symbol->setFixedWidth(22);
    layout->addWidget(symbol);
    auto* name = new ThemeLabel(displayName(kind), TextStyle::headline, Theme::textPrimary);
    name->setAccessibleName(QString());
    layout->addWidget(name);
    layout->addSpacing(12);
    layout->addStretch(1);
    auto* menu = new ValueMenu(intervalText(welcome_.draft().reminders[kind].intervalMinutes));
    menu->setAccessibleName(displayName(kind) + QStringLiteral(" interval"));
    // Copies the kind's settings out of the draft at the time of the choice, changes the interval
    // and stores them whole, so the switch's state and the other fields survive.
    menu->onChoose = [this, kind](const QVariant& value) {
        welcome_.edit([&](WelcomeDraft& d) {
            ReminderTypeSettings settings = d.reminders[kind];
            settings.intervalMinutes = value.toLongLong();
            d.reminders.set(kind, settings);
        });
    };
    menus_[kind] = menu;
    layout->addWidget(menu);
    auto* toggle = new ThemeSwitch(welcome_.draft().reminders[kind].enabled);
    toggle->setTint(Theme::color(kind));
    toggle->setAccessibleName(displayName(kind));
    // The same copy, change and store as for the interval, so turning a kind off keeps its
    // interval for later.
    toggle->onToggled = [this, kind](bool on) {
        welcome_.edit([&](WelcomeDraft& d) {
            ReminderTypeSettings settings = d.reminders[kind];
            settings.enabled = on;
            d.reminders.set(kind, settings);
        });
    };
    switches_[kind] = toggle;
    layout->addSpacing(6);
    layout->addWidget(toggle);
    return row;
}

QWidget* WelcomeRemindersCard::workingHours(const AppClock* appClock) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* symbol = new SymbolView(QStringLiteral("calendar"), TextStyles::pixelSize(TextStyle::title3), Theme::accent);
    symbol->setFixedWidth(22);
    layout->addWidget(symbol);
    layout->addWidget(new ThemeLabel(QStringLiteral("Work"), TextStyle::headline, Theme::textPrimary));
    for (WeekSummary::Preset preset : WeekSummary::allPresets) {
        auto* pill = new PillButton(PillStyle::smallSecondaryPill, WeekSummary::title(preset));
        connect(pill, &QAbstractButton::clicked, this, [this, preset] {
            welcome_.edit([&](WelcomeDraft& d) { d.apply(preset); });
        });
        presets_[preset] = pill;
        layout->addWidget(pill);
    }
    layout->addSpacing(8);
    layout->addStretch(1);
    from_ = welcomeTimeField(QStringLiteral("From"), appClock);
    // timeChanged also fires when code calls setTime, which is why mirror blocks it. The end comes
    // from the draft, not from the other field, and both go to setAllHours as one pair.
    connect(from_, &QTimeEdit::timeChanged, this, [this](QTime time) {
        const qint64 end = welcome_.draft().shownHours().endMinute;
        welcome_.edit([&](WelcomeDraft& d) { d.setAllHours(minuteOfTime(time), end); });
    });
    layout->addWidget(from_);
    layout->addWidget(new ThemeLabel(QStringLiteral("\u2013"), TextStyle::body, Theme::textSecondary));
    to_ = welcomeTimeField(QStringLiteral("To"), appClock);
    connect(to_, &QTimeEdit::timeChanged, this, [this](QTime time) {
        const qint64 start = welcome_.draft().shownHours().startMinute;
        welcome_.edit([&](WelcomeDraft& d) { d.setAllHours(start, minuteOfTime(time)); });
    });
    layout->addWidget(to_);
    return row;
}

// Runs on each draftChanged, including those that follow this card's own edits, so it must not set
// off new edits through the time fields.
void WelcomeRemindersCard::mirror() {
    const WelcomeDraft& draft = welcome_.draft();
    for (ReminderKind kind : ReminderKinds::allCases) {
        const ReminderTypeSettings& settings = draft.reminders[kind];
        switches_[kind]->setValue(settings.enabled);
        ValueMenu* menu = menus_[kind];
        menu->setValue(intervalText(settings.intervalMinutes));
        // The 47 choices are made again only when the interval changed.
        if (shownIntervals_[kind] != settings.intervalMinutes) {
            // The map starts a kind at 0, so the first pass fills the menu for any interval other
            // than 0.
            shownIntervals_[kind] = settings.intervalMinutes;
            menu->clearChoices();
            // The value travels as a qint64 in the QVariant, which onChoose reads back with
            // toLongLong.
            for (qint64 interval : ReminderSettings::allowedIntervals())
                menu->addChoice(QStringLiteral("%1 min").arg(interval), QVariant::fromValue(interval),
                                interval == settings.intervalMinutes);
        }
        // A kind that is off keeps showing its interval but cannot change it.
        menu->setEnabled(settings.enabled);
    }
    // The selection is worked out from the schedule, not from the last pill clicked, so a schedule
    // changed in another way is shown as it is.
    for (WeekSummary::Preset preset : WeekSummary::allPresets)
        presets_[preset]->setSelection(WeekSummary::matches(preset, draft.schedule), Theme::textPrimary, Theme::card);
    const WorkDay shown = draft.shownHours();
    // Without the blockers the first setTime would call its handler and edit the draft in the
    // middle of this pass. They let go at the end of the method.
    const QSignalBlocker blockFrom(from_);
    const QSignalBlocker blockTo(to_);
    // Compared in minutes and set only on a difference, so the echo of the user's own change does
    // not rewrite the field being typed in. For a start of 540 a field at 09:00 is left alone.
    if (minuteOfTime(from_->time()) != shown.startMinute) from_->setTime(timeOfMinute(shown.startMinute));
    if (minuteOfTime(to_->time()) != shown.endMinute) to_->setTime(timeOfMinute(shown.endMinute));
}

}  // namespace whiskerly
