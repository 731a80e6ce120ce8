#pragma once

#include "Reminders/NotificationPresenting.h"

#include <QWidget>

namespace whiskerly {

class CardCaption;
class PillButton;
class ReminderSettingsViewModel;
class SwitchRow;
class ValueMenu;

// The options every reminder kind shares: snooze length, how long a bubble stays, and
// notifications while the cat is hidden. Holds no settings of its own.
class ReminderOptionsCard : public QWidget {
    Q_OBJECT
public:
    explicit ReminderOptionsCard(ReminderSettingsViewModel& model, QWidget* parent = nullptr);

    void refresh();

    ValueMenu* snoozeMenu() const { return snooze_; }
    ValueMenu* bubbleMenu() const { return bubble_; }
    SwitchRow* notificationsSwitch() const { return notify_; }
    CardCaption* notificationsCaption() const { return caption_; }
    PillButton* settingsButton() const { return settingsButton_; }

    // The caption under the switch for a permission state; empty when none.
    static QString caption(NotificationAuthorization authorization);

private:
    ReminderSettingsViewModel& model_;
    ValueMenu* snooze_;
    ValueMenu* bubble_;
    SwitchRow* notify_;
    CardCaption* caption_;
    PillButton* settingsButton_;
    qint64 shownSnooze_ = -1;
    int shownBubble_ = -1;
};

}  // namespace whiskerly
