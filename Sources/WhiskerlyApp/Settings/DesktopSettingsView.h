#pragma once

#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace whiskerly {

class AdaptiveStack;
class AppSettingsViewModel;
class CardCaption;
class DisplayMap;
class DisplayPicker;
class IconSwitchRow;
class ScreenGeometry;
class SettingsSection;

// Where and how the cat lives on the desktop: the screen it is on, stepping aside for
// full-screen programs, reduced motion, and staying on one workspace. Keeps no state: it shows
// the model and writes through it, and refreshes the model each time it is shown.
class DesktopSettingsView : public QWidget {
    Q_OBJECT
public:
    static constexpr double breakpoint = 760;
    static constexpr double mapHeight = 170;
    static constexpr double mapFooter = 34;

    static inline const QString oneDisplayCaption =
        QStringLiteral("Connect another display to choose where your cat stays.");
    static inline const QString severalDisplaysCaption = QStringLiteral("Click a screen to move your cat there.");
    static inline const QString windowListCaption =
        QStringLiteral("Your cat steps aside when an app goes full screen. For the most reliable detection, use a "
                       "window manager that marks full-screen windows.");
    static inline const QString accessibilityCaption =
        QStringLiteral("Your cat steps aside when an app goes full screen, like a movie or a presentation.");
    static inline const QString systemReduceMotionCaption =
        QStringLiteral("On because your desktop's reduced-motion setting is on.");
    static inline const QString reduceMotionCaption = QStringLiteral(
        "Your cat stays in one spot instead of walking and jumping. Reminders still work as usual.");
    static inline const QString workspaceCaption =
        QStringLiteral("When on, your cat stays on the desktop you're using. When off, it follows you to every "
                       "desktop (workspace).");

    // Without `screens`, the map reads the window system's own; a given one must outlive the page.
    explicit DesktopSettingsView(AppSettingsViewModel& model, ScreenGeometry* screens = nullptr,
                                 QWidget* parent = nullptr);

    AdaptiveStack* stack() const { return stack_; }
    DisplayMap* map() const { return map_; }
    // Present only while the chosen display is unplugged.
    DisplayPicker* picker() const { return picker_; }
    CardCaption* displayCaption() const { return displayCaption_; }
    IconSwitchRow* fullscreenRow() const { return fullscreenRow_; }
    IconSwitchRow* reduceMotionRow() const { return reduceMotionRow_; }
    IconSwitchRow* workspaceRow() const { return workspaceRow_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void followDisplays();
    void followFullscreen();
    void followMotion();

    AppSettingsViewModel& model_;
    AdaptiveStack* stack_;
    QVBoxLayout* displayContent_;
    DisplayMap* map_;
    DisplayPicker* picker_ = nullptr;
    CardCaption* displayCaption_;
    IconSwitchRow* fullscreenRow_;
    IconSwitchRow* reduceMotionRow_;
    IconSwitchRow* workspaceRow_;
};

}  // namespace whiskerly
