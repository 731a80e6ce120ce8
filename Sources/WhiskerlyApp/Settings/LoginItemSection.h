#pragma once

#include <QWidget>

namespace whiskerly {

class AppSettingsViewModel;
class CardCaption;
class SwitchRow;
class ThemeLabel;

// The "Open Mewtide at login" switch, its status note and the last failure's text. The switch
// follows the status the model re-reads after each change, not what was asked.
class LoginItemSection final : public QWidget {
    Q_OBJECT
public:
    static inline const QString unavailableText = QStringLiteral("Not available in this copy of Mewtide.");

    explicit LoginItemSection(AppSettingsViewModel& model, QWidget* parent = nullptr);

    SwitchRow* toggle() const { return switch_; }
    // The unavailability note, or the error, while shown.
    ThemeLabel* note() const { return note_; }
    ThemeLabel* error() const { return error_; }

private:
    void mirror();

    AppSettingsViewModel& model_;
    SwitchRow* switch_;
    ThemeLabel* note_;
    ThemeLabel* error_;
};

}  // namespace whiskerly
