#pragma once

#include "Settings/SoundsSection.h"
#include "Theme/Theme.h"
#include "Theme/ThemedDialog.h"

#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace whiskerly {

class AdaptiveStack;
class AppSettingsViewModel;
class CardCaption;
class SettingsSection;
class SwitchRow;
class UserDefaults;
class ValueMenu;

// The General page: opening at login, the tray icon, theme and clock, the cat's sounds, the
// update controls, the help list and the reset. Owns no data: everything is the model's.
class GeneralSettingsView final : public QWidget {
    Q_OBJECT
public:
    static inline const QString siriTipKey = QStringLiteral("siriTip.dismissed");
    static inline const QString trayCaption = QStringLiteral(
        "To reach Mewtide, open it from your desktop's app menu or search. The icon comes back while the app "
        "needs your attention.");
    static inline const QString resetTitle = QStringLiteral("Restore all settings to their defaults?");
    static inline const QString resetMessage = QStringLiteral(
        "Your activity history, Open at login and your desktop settings stay as they are. Streaks, best days, "
        "your cat's level and lifetime totals start over.");
    static inline const QString resetCaption = QStringLiteral(
        "Puts every setting back to its default. Reminder history, launch at login and desktop settings are "
        "kept; streaks and totals start over.");

    // What the page reaches beyond its model. A help row whose target is not set is left out.
    struct Environment {
        // Holds the home page's dismissed tip; without it the tip counts as shown.
        UserDefaults* defaults = nullptr;
        SoundsSection::Preview preview;
        std::function<void(ThemedDialog)> showDialog;
        std::function<void()> reportProblem;
        std::function<void()> checkComputer;
        std::function<void()> voiceCommands;
    };

    GeneralSettingsView(AppSettingsViewModel& model, Environment environment, QWidget* parent = nullptr);

    AdaptiveStack* stack() const { return stack_; }
    SwitchRow* trayToggle() const { return trayToggle_; }
    CardCaption* trayNote() const { return trayNote_; }
    SwitchRow* secondsToggle() const { return secondsToggle_; }
    ValueMenu* themeMenu() const { return themeMenu_; }
    ValueMenu* clockMenu() const { return clockMenu_; }
    SettingsSection* updatesSection() const { return updates_; }
    SettingsSection* helpSection() const { return help_; }
    SoundsSection* sounds() const { return sounds_; }
    // Opens the reset confirmation.
    void confirmReset();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* firstColumn();
    QWidget* secondColumn();
    void buildHelp();
    void mirror();
    bool siriTipDismissed() const;

    AppSettingsViewModel& model_;
    Environment environment_;
    AdaptiveStack* stack_ = nullptr;
    SwitchRow* trayToggle_ = nullptr;
    CardCaption* trayNote_ = nullptr;
    SwitchRow* secondsToggle_ = nullptr;
    ValueMenu* themeMenu_ = nullptr;
    ValueMenu* clockMenu_ = nullptr;
    SwitchRow* autoUpdates_ = nullptr;
    QWidget* checkNow_ = nullptr;
    SettingsSection* updates_ = nullptr;
    SettingsSection* help_ = nullptr;
    SoundsSection* sounds_ = nullptr;
};

// One help or reset row: badge, title and caption, and a button.
QWidget* actionRow(const QString& title, const QString& caption, const QString& symbol, ThemeColor tint,
                   const QString& button, bool destructive, std::function<void()> action,
                   QWidget* parent = nullptr);

}  // namespace whiskerly
