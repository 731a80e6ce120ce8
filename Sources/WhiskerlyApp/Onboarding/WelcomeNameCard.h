#pragma once

#include <QWidget>
#include <functional>
#include <optional>

class QLineEdit;

namespace whiskerly {

class CatNameField;
class SwitchRow;
class SymbolButton;
class ThemeLabel;
class WelcomeModel;

// The cat step's name: the field (cut to 30 characters as typed or pasted, by whole characters,
// never by Qt's UTF-16 length), its counter and clear button, and "Use the appearance's name".
// Everything goes to the welcome's draft.
class WelcomeNameCard final : public QWidget {
    Q_OBJECT
public:
    // `lookName` names the draft's look, nothing when the cat list lacks it.
    WelcomeNameCard(WelcomeModel& welcome, std::function<std::optional<QString>()> lookName, QWidget* parent = nullptr);

    QLineEdit* field() const { return field_; }
    ThemeLabel* counter() const;
    SymbolButton* clearButton() const;
    SwitchRow* followsLook() const { return followsLook_; }
    CatNameField* box() const { return box_; }

private:
    void mirror();

    WelcomeModel& welcome_;
    std::function<std::optional<QString>()> lookName_;
    CatNameField* box_;
    QLineEdit* field_;
    SwitchRow* followsLook_;
};

}  // namespace whiskerly
