#pragma once

#include "Theme/Theme.h"

#include <QWidget>

namespace whiskerly {

class AppSettingsViewModel;
class CardCaption;
class SwitchRow;
class ThemeLabel;
class WelcomeModel;

// The Dock step: why perching needs the accessibility bus, the perching switch, and the trust
// as the settings model last heard it (the window follows the probe's changes: no polling).
class WelcomeDockStep final : public QWidget {
    Q_OBJECT
public:
    // The green of "allowed".
    static constexpr ThemeColor allowedGreen{0x37A872, 1, 0x2E9E68, 1};

    WelcomeDockStep(WelcomeModel& welcome, AppSettingsViewModel& appModel, QWidget* parent = nullptr);

    SwitchRow* perching() const { return perching_; }
    // The one of the three that shows.
    ThemeLabel* allowed() const { return allowed_; }
    CardCaption* askCaption() const { return ask_; }
    CardCaption* wallsCaption() const { return walls_; }

    static QString explanation();
    static QString allowedText();
    static inline const QString askText = QStringLiteral(
        "When you press Let's go!, your desktop's accessibility settings open. Mewtide only reads where the Dock is, "
        "whether a full-screen app is open, where you're typing and what's right under your cat, so it can step out "
        "of the way.");
    static inline const QString wallsText =
        QStringLiteral("The Dock's sides work as walls. You can turn perching on later in My Cat.");

private:
    void mirror();

    WelcomeModel& welcome_;
    AppSettingsViewModel& appModel_;
    SwitchRow* perching_;
    QWidget* allowedRow_;
    ThemeLabel* allowed_;
    CardCaption* ask_;
    CardCaption* walls_;
};

}  // namespace whiskerly
