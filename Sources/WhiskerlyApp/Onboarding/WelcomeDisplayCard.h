#pragma once

#include <QWidget>

namespace whiskerly {

class AppSettingsViewModel;
class ValueMenu;
class WelcomeModel;

// The display step: "Show your cat on" with "Main display" and every other connected display.
// Only the draft changes; a display gone while open reads as "Main display".
class WelcomeDisplayCard final : public QWidget {
    Q_OBJECT
public:
    WelcomeDisplayCard(WelcomeModel& welcome, AppSettingsViewModel& appModel, QWidget* parent = nullptr);

    ValueMenu* menu() const { return menu_; }

private:
    void mirror();

    WelcomeModel& welcome_;
    AppSettingsViewModel& appModel_;
    ValueMenu* menu_;
};

}  // namespace whiskerly
