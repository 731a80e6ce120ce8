/*
 * Builds the card of shared options once, then keeps it in step with the reminder model. A choice
 * in a menu or on the switch goes straight to a model setter, and the card doesn't store it as a
 * setting. Values come back through refresh(), which compares the model's record with what is on
 * display and rebuilds a menu only when its value differs. The constructor leaves both menus
 * without choices, so refresh() has to run before they can offer anything.
 */
#include "Settings/ReminderOptionsCard.h"

#include "Settings/ReminderSettingsViewModel.h"
#include "Theme/IconBadge.h"
#include "Theme/PillButton.h"
#include "Theme/SettingRow.h"
#include "Theme/SettingsSection.h"
#include "Theme/ThemeDivider.h"
#include "Theme/ThemeText.h"

#include <QVBoxLayout>

namespace whiskerly {

namespace {

// The switch has no default case, so a compiler with switch warnings on points here when a
// duration is added. The same text serves as the menu entry and as the menu's shown value.
QString bubbleText(BubbleDuration duration) {
    switch (duration) {
    case BubbleDuration::seconds30: return QStringLiteral("30 seconds");
    case BubbleDuration::seconds60: return QStringLiteral("60 seconds");
    case BubbleDuration::untilDismissed: return QStringLiteral("Until dismissed");
    }
    return {};
}

// Menu order. A new duration needs an entry here as well as a text in bubbleText(), or it can be
// stored but not chosen.
constexpr std::array<BubbleDuration, 3> bubbleDurations{BubbleDuration::seconds30, BubbleDuration::seconds60,
                                                        BubbleDuration::untilDismissed};

}  // namespace

// Only the states that need explaining get a text. An empty result makes refresh() hide the
// caption, so the row takes no space for it.
QString ReminderOptionsCard::caption(NotificationAuthorization authorization) {
    switch (authorization) {
    case NotificationAuthorization::unavailable: return QStringLiteral("Not available on this desktop.");
    case NotificationAuthorization::denied:
        return QStringLiteral("Notifications are turned off for Mewtide in your desktop's settings.");
    case NotificationAuthorization::notDetermined:
    case NotificationAuthorization::authorized: return {};
    }
    return {};
}

ReminderOptionsCard::ReminderOptionsCard(ReminderSettingsViewModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(22);

    auto* bubbles = new SettingsSection(QStringLiteral("Reminder Bubbles"), std::nullopt, this);
    bubbles->contentLayout()->setSpacing(12);
    auto* snoozeRow = new IconRow(QStringLiteral("zzz"), Theme::textSecondary, bubbles);
    snooze_ = new ValueMenu(QString());
    snooze_->onChoose = [this](const QVariant& value) { model_.setSnooze(value.toLongLong()); };
    snoozeRow->contentLayout()->addWidget(new SettingRow(QStringLiteral("Snooze"), snooze_));
    bubbles->contentLayout()->addWidget(snoozeRow);
    bubbles->contentLayout()->addWidget(new ThemeDivider(bubbles));
    auto* bubbleRow = new IconRow(QStringLiteral("bubble.left"), Theme::textSecondary, bubbles);
    bubble_ = new ValueMenu(QString());
    bubble_->onChoose = [this](const QVariant& value) {
        // The menu carries a duration as the int that refresh() puts in with addChoice(), so the
        // two casts must stay a pair.
        model_.setBubbleDuration(static_cast<BubbleDuration>(value.toInt()));
    };
    bubbleRow->contentLayout()->addWidget(new SettingRow(QStringLiteral("Bubble shows"), bubble_));
    bubbles->contentLayout()->addWidget(bubbleRow);
    bubbles->contentLayout()->addWidget(
        new CardCaption(QStringLiteral("Mewtide reminds you. It doesn't check whether you stood, stretched or drank."),
                        bubbles));
    column->addWidget(bubbles);

    auto* notifications = new SettingsSection(QStringLiteral("Notifications"), std::nullopt, this);
    auto* notifyRow = new IconRow(QStringLiteral("bell.badge.fill"), Theme::warning, notifications);
    notify_ = new SwitchRow(QStringLiteral("Notify while cat is hidden"), false, notifyRow);
    notify_->onToggled = [this](bool on) {
        // A switch state that already matches the model isn't sent on, so it starts neither a
        // store update nor a permission request.
        if (on != model_.reminders().notificationsEnabled) model_.setNotificationsEnabled(on);
    };
    notifyRow->contentLayout()->addWidget(notify_);
    caption_ = new CardCaption(QString(), notifyRow);
    notifyRow->contentLayout()->addWidget(caption_);
    settingsButton_ = new PillButton(PillStyle::smallSecondaryPill, QStringLiteral("Open Desktop Settings"), notifyRow);
    settingsButton_->setSelection(false, Theme::textPrimary, Theme::card);
    connect(settingsButton_, &QPushButton::clicked, this, [this] { model_.openNotificationSettings(); });
    notifyRow->contentLayout()->addWidget(settingsButton_, 0, Qt::AlignLeft);
    notifications->contentLayout()->addWidget(notifyRow);
    column->addWidget(notifications);
    column->addStretch(1);
}

void ReminderOptionsCard::refresh() {
    const ReminderSettings& reminders = model_.reminders();
    // shownSnooze_ is the length the menu was last built for. While it is unchanged the choices
    // are left alone, so refreshes for other reasons don't rebuild the menu.
    if (reminders.snoozeMinutes != shownSnooze_) {
        shownSnooze_ = reminders.snoozeMinutes;
        snooze_->clearChoices();
        // A stored length off the menu's grid shows as itself, nothing checked.
        for (qint64 minutes = 5; minutes <= 60; minutes += 5)
            snooze_->addChoice(QString::number(minutes) + QStringLiteral(" min"), QVariant::fromValue(minutes),
                               minutes == reminders.snoozeMinutes);
        snooze_->setValue(QString::number(reminders.snoozeMinutes) + QStringLiteral(" min"));
    }
    if (int(reminders.bubbleDuration) != shownBubble_) {
        shownBubble_ = int(reminders.bubbleDuration);
        bubble_->clearChoices();
        for (BubbleDuration duration : bubbleDurations)
            bubble_->addChoice(bubbleText(duration), int(duration), duration == reminders.bubbleDuration);
        bubble_->setValue(bubbleText(reminders.bubbleDuration));
    }
    if (notify_->isChecked() != reminders.notificationsEnabled) {
        // The value comes from the model here, so the switch's own signals stay blocked while it
        // is set. Otherwise a refresh could look like a user's toggle.
        const QSignalBlocker quiet(notify_);
        notify_->setChecked(reminders.notificationsEnabled);
        notify_->update();
    }
    const NotificationAuthorization authorization = model_.notificationAuthorization();
    // Where notifications are unavailable the switch can't be used, but it still shows the stored
    // choice, which isn't changed.
    notify_->setEnabled(authorization != NotificationAuthorization::unavailable);
    const QString text = caption(authorization);
    caption_->setText(text);
    caption_->setVisible(!text.isEmpty());
    // The button appears only for a denied permission, the one state whose caption sends the user
    // to the desktop's settings.
    settingsButton_->setVisible(authorization == NotificationAuthorization::denied);
}

}  // namespace whiskerly
