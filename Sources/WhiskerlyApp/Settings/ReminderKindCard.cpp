/*
 * Builds the settings card of one reminder kind once, then keeps it in step with the view model.
 * Input from the switch and the two menus goes straight into the model, and refresh() carries the
 * model's values back to the controls. The same call works out the countdown line and the goal
 * warning, both from arguments alone. The menus hold no choices until the first refresh(). Width
 * is handled apart from this: setPageWidth() sizes the card and has the picture made anew.
 */
#include "Settings/ReminderKindCard.h"

#include "Settings/ReminderSettingsViewModel.h"
#include "Theme/ArtSlot.h"
#include "Theme/ReminderTile.h"
#include "Theme/SettingRow.h"
#include "Theme/SymbolView.h"
#include "Theme/TextStyle.h"
#include "Theme/ThemeAccessibility.h"
#include "Theme/ThemeCard.h"
#include "Theme/ThemeDivider.h"
#include "Theme/ThemeSwitch.h"
#include "Theme/ThemeText.h"
#include "Today/ReminderCountdown.h"
#include "Today/ReminderPlan.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace whiskerly {

namespace {

QString minutesText(qint64 minutes) { return QString::number(minutes) + QStringLiteral(" min"); }
QString goalText(qint64 goal) { return QString::number(goal) + QStringLiteral(" a day"); }

QFont captionDigits() {
    QFont font = TextStyles::font(TextStyle::caption);
    return font;
}

// Refills the menu from scratch. Each choice is stored as a qint64, which the onChoose handlers
// read back with toLongLong().
void fillMenu(ValueMenu* menu, const std::vector<qint64>& choices, qint64 current, QString (*label)(qint64)) {
    menu->clearChoices();
    // A stored value no choice matches shows as its text with nothing checked.
    for (qint64 choice : choices) menu->addChoice(label(choice), QVariant::fromValue(choice), choice == current);
    menu->setValue(label(current));
}

}  // namespace

ReminderKindCard::ReminderKindCard(ReminderKind kind, ReminderSettingsViewModel& model, QImage fallbackArt,
                                   QWidget* parent)
    : QWidget(parent), kind_(kind), model_(model), fallbackArt_(std::move(fallbackArt)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    card_ = new ThemeCard(inset, this);
    card_->setFillHeight(true);
    outer->addWidget(card_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    content_ = new QWidget(card_);
    card_->contentLayout()->addWidget(content_);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    const QString title = displayName(kind);
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(new SymbolView(ReminderTile::symbolName(kind), TextStyles::pixelSize(TextStyle::title3),
                                     Theme::color(kind), content_));
    auto* titleLabel = new ThemeLabel(title, TextStyle::headline, Theme::textPrimary, content_);
    // The switch carries the same title as its accessible name, so the visible label is marked
    // decorative to keep the title from being announced twice.
    ThemeAccessibility::mark(titleLabel, ThemeAccessibility::Kind::decorative);
    header->addWidget(titleLabel);
    header->addStretch(1);
    header->addSpacing(8);
    switch_ = new ThemeSwitch(false, content_);
    switch_->setTint(Theme::color(kind));
    switch_->setAccessibleName(title);
    // A value the model already holds is not written again, so refresh() can set the switch from
    // the model without causing a second write.
    switch_->onToggled = [this](bool on) {
        if (on != model_.reminders()[kind_].enabled) model_.setEnabled(kind_, on);
    };
    header->addWidget(switch_);
    column->addLayout(header);
    column->addWidget(new ThemeDivider(content_));

    auto* every = new QVBoxLayout;
    every->setSpacing(4);
    every->addWidget(new ThemeLabel(QStringLiteral("Every"), TextStyle::caption, Theme::textSecondary, content_));
    interval_ = new ValueMenu(QString(), content_);
    interval_->setAccessibleName(title + QStringLiteral(" interval"));
    // Only the model is told. shownInterval_ keeps the old value, so once the model holds the new
    // one the next refresh() sees the difference and refills the menu with the check mark moved.
    // The goal menu works the same way.
    interval_->onChoose = [this](const QVariant& value) { model_.setInterval(kind_, value.toLongLong()); };
    every->addWidget(interval_, 0, Qt::AlignLeft);
    // A single space, as nextLine() returns when it has nothing to say, keeps the height of a line
    // of text.
    line_ = new ThemeLabel(QStringLiteral(" "), captionDigits(), Theme::textSecondary, content_);
    every->addWidget(line_);
    column->addLayout(every);

    auto* goalBlock = new QVBoxLayout;
    goalBlock->setSpacing(4);
    goalBlock->addWidget(new ThemeLabel(QStringLiteral("Goal"), TextStyle::caption, Theme::textSecondary, content_));
    goal_ = new ValueMenu(QString(), content_);
    goal_->setAccessibleName(title + QStringLiteral(" daily goal"));
    goal_->onChoose = [this](const QVariant& value) { model_.setDailyGoal(kind_, value.toLongLong()); };
    goalBlock->addWidget(goal_, 0, Qt::AlignLeft);
    warning_ = new ThemeLabel(QString(), TextStyle::caption, Theme::textSecondary, content_);
    warning_->setWordWrap(true);
    warning_->hide();
    goalBlock->addWidget(warning_);
    column->addLayout(goalBlock);
    // This stretch must stay the last item of the column: rebuildArt() inserts the picture at
    // count() - 1, directly above it.
    column->addStretch(1);
    // Called last because it makes the first picture, which needs content_, its column and the
    // closing stretch in place.
    setPageWidth(wideBreakpoint);
}

// Page widths that lead to the same content width change nothing, so resizing the page does not
// remake the picture each time.
void ReminderKindCard::setPageWidth(double pageWidth) {
    const int width = contentWidth(pageWidth);
    if (width == contentWidth_) return;
    contentWidth_ = width;
    content_->setFixedWidth(width);
    setFixedWidth(cardWidth(pageWidth));
    rebuildArt();
}

void ReminderKindCard::rebuildArt() {
    // The slot's size is fixed when it is made: a new width makes a new slot.
    auto* column = static_cast<QVBoxLayout*>(content_->layout());
    if (art_) {
        column->removeWidget(art_);
        // The old slot lives on until the event loop deletes it, so it is taken out of the column
        // first and no longer has a place beside its successor.
        art_->deleteLater();
    }
    // The picture is as wide as the content and 0.875 times as high: a width of 160 gives 160 by
    // 140.
    const double w = contentWidth_;
    art_ = new ArtSlot(QStringLiteral("reminder-") + toString(kind_), fallbackArt_, QSizeF(w, w * 0.875), std::nullopt,
                       ArtSlot::Layout::fixed, ArtSlot::FallbackPlacement::asIs, content_);
    column->insertWidget(column->count() - 1, art_);
    // Qt leaves a widget created under a visible parent hidden until it is shown. Before the card
    // itself is visible this is not needed, as the slot then appears with it.
    if (isVisible()) art_->show();
}

// Finds the due time during working hours, or the first reminder's time outside them, and leaves
// the wording to ReminderCountdown. At most one of the two is set; outside working hours with no
// boundary ahead, neither is.
QString ReminderKindCard::nextLine(ReminderKind kind, const ReminderSettings& reminders, const WorkSchedule& schedule,
                                   const std::map<ReminderKind, Date>& dueTimes, std::optional<Date> pausedUntil,
                                   bool holding, Date now, const Calendar& calendar,
                                   const std::function<QString(Date)>& time) {
    const ReminderTypeSettings& settings = reminders[kind];
    const bool working = schedule.isWorking(now, calendar);
    std::optional<Date> firstAt;
    std::optional<Date> dueAt;
    if (working) {
        if (const auto found = dueTimes.find(kind); found != dueTimes.end()) dueAt = found->second;
        // Switched on and not paused, but without a due time, there is nothing to count down to. A
        // paused or switched-off kind goes on without a due time.
        if (!dueAt && !pausedUntil && settings.enabled) return QStringLiteral(" ");
    } else if (const auto boundary = schedule.nextBoundary(now, calendar)) {
        // Outside working hours the next boundary is taken as the start of work, and the first
        // reminder comes one full interval later: 9:00 with 45 minutes gives 9:45. Dates count in
        // seconds, hence the 60.
        firstAt = *boundary + double(settings.intervalMinutes) * 60;
    }
    std::optional<QString> pauseText;
    if (pausedUntil) pauseText = time(*pausedUntil);
    return ReminderCountdown::nextLine(dueAt, now, settings.enabled, pauseText, holding, firstAt, calendar, time);
}

std::optional<QString> ReminderKindCard::fitWarning(ReminderKind kind, const ReminderSettings& reminders,
                                                    const WorkSchedule& schedule, Date now, const Calendar& calendar) {
    const ReminderTypeSettings& settings = reminders[kind];
    if (!settings.enabled) return std::nullopt;
    const auto expected = ReminderPlan::expectedToday(kind, reminders, schedule, now, calendar);
    // Warns only when some reminders fit but fewer than the goal. With a goal of 8, an expected 5
    // gives the warning, while 8, 0 or an unknown count gives none.
    if (!expected || *expected < 1 || *expected >= settings.dailyGoal) return std::nullopt;
    return QStringLiteral("Only about %1 fit in today's hours").arg(*expected);
}

// Can be called repeatedly: a menu is refilled only when its value differs from the one last
// shown, while the countdown line and the warning are worked out on each call because they depend
// on `now`.
void ReminderKindCard::refresh(Date now, const Calendar& calendar, const std::function<QString(Date)>& time) {
    const ReminderTypeSettings& settings = model_.reminders()[kind_];
    if (switch_->isChecked() != settings.enabled) switch_->setChecked(settings.enabled);
    if (settings.intervalMinutes != shownInterval_) {
        shownInterval_ = settings.intervalMinutes;
        fillMenu(interval_, ReminderSettings::allowedIntervals(), settings.intervalMinutes, &minutesText);
    }
    if (settings.dailyGoal != shownGoal_) {
        shownGoal_ = settings.dailyGoal;
        std::vector<qint64> goals;
        // The upper bound is itself a choice, so a range from 1 to 3 would offer 1, 2 and 3.
        for (qint64 g = ReminderTypeSettings::dailyGoalRange.lowerBound; g <= ReminderTypeSettings::dailyGoalRange.upperBound; ++g)
            goals.push_back(g);
        fillMenu(goal_, goals, settings.dailyGoal, &goalText);
    }
    // Off keeps the values on show; only the choosing stops.
    interval_->setEnabled(settings.enabled);
    goal_->setEnabled(settings.enabled);
    line_->setText(nextLine(kind_, model_.reminders(), model_.schedule(), model_.dueTimes(), model_.pausedUntil(),
                            model_.isHolding(), now, calendar, time));
    const auto warning = fitWarning(kind_, model_.reminders(), model_.schedule(), now, calendar);
    warning_->setText(warning.value_or(QString()));
    // Hidden when there is no warning, so that the empty label takes no room in the column.
    warning_->setVisible(warning.has_value());
}

}  // namespace whiskerly
