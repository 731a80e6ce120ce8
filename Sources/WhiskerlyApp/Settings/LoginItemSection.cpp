/*
 * Ties the login switch to the model in both directions. A toggle goes out to the model, and the
 * model's status and error signals come back through one refresh that sets the switch, the note
 * and the error line together. The page keeps no copy of the status, so each refresh reads it
 * afresh.
 */
#include "Settings/LoginItemSection.h"

#include "Settings/AppSettingsViewModel.h"
#include "Theme/SettingRow.h"
#include "Theme/ThemeText.h"

#include <QSignalBlocker>
#include <QVBoxLayout>

namespace whiskerly {

LoginItemSection::LoginItemSection(AppSettingsViewModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    switch_ = new SwitchRow(QStringLiteral("Open Mewtide at login"), false, this);
    note_ = new ThemeLabel(unavailableText, TextStyle::caption, Theme::textSecondary, this);
    error_ = new ThemeLabel(QString(), TextStyle::caption, Theme::warning, this);
    error_->setWordWrap(true);
    layout->addWidget(switch_);
    layout->addWidget(note_);
    layout->addWidget(error_);
    switch_->onToggled = [this](bool on) { model_.setLaunchAtLogin(on); };
    connect(&model, &AppSettingsViewModel::loginStatusChanged, this, &LoginItemSection::mirror);
    connect(&model, &AppSettingsViewModel::loginErrorChanged, this, &LoginItemSection::mirror);
    // No signal has arrived yet, so this first pass gives the switch its position and hides
    // whichever of the note and error does not apply.
    mirror();
}

void LoginItemSection::mirror() {
    const LoginItemStatus status = model_.loginStatus();
    {
        // An autostart entry needs no approval, but a status that says so still reads as on.
        const QSignalBlocker quiet(switch_);
        switch_->setChecked(status == LoginItemStatus::enabled || status == LoginItemStatus::requiresApproval);
    }
    // Only an unavailable status locks the switch. Any other status that does not read as on
    // leaves it off but clickable.
    switch_->setEnabled(status != LoginItemStatus::unavailable);
    note_->setVisible(status == LoginItemStatus::unavailable);
    const OptionalText& error = model_.loginError();
    // With no error the text is emptied as well as hidden, so an earlier failure does not linger
    // in the label.
    error_->setText(error.value_or(QString()));
    error_->setVisible(error.has_value());
}

}  // namespace whiskerly
