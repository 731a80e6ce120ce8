#pragma once

#include <QString>
#include <QWidget>
#include <optional>

namespace whiskerly {

class AppSettingsViewModel;
class ValueMenu;

// "Show your cat on", shown while the chosen display is unplugged: "Main display", the other
// connected displays and the unplugged one, which is selected.
class DisplayPicker : public QWidget {
    Q_OBJECT
public:
    static inline const QString title = QStringLiteral("Show your cat on");
    static inline const QString mainDisplay = QStringLiteral("Main display");
    // Labels from a stored name are elided to this many points.
    static constexpr int labelWidth = 260;

    explicit DisplayPicker(AppSettingsViewModel& model, QWidget* parent = nullptr);

    // The text the menu shows.
    static QString currentLabel(const AppSettingsViewModel& model);
    // The selected entry's id; none for "Main display", which the main display's own id also means.
    static std::optional<QString> selection(const AppSettingsViewModel& model);

    ValueMenu* menu() const { return menu_; }

private:
    void rebuild();

    AppSettingsViewModel& model_;
    ValueMenu* menu_;
};

}  // namespace whiskerly
