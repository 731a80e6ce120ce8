#pragma once

#include <QDBusConnection>
#include <QObject>
#include <optional>

class QPalette;

namespace whiskerly {

class PortalSettings;

// The desktop's light or dark mode and its high-contrast setting (which also stands for
// Reduce Transparency). Answers fallbacks until the desktop has answered.
class SystemAppearance : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~SystemAppearance() override = default;

    virtual bool isDark() const = 0;
    virtual bool highContrast() const = 0;

    // A palette whose window colour is dark (lightness below 128).
    static bool paletteIsDark(const QPalette& palette);

Q_SIGNALS:
    void darkChanged(bool dark);
    void highContrastChanged(bool on);
};

// The settings portal: "org.freedesktop.appearance" "color-scheme" 1 dark, 2 light, otherwise
// the fallback given at construction (the platform palette read before ours was set).
// Contrast: "org.freedesktop.appearance" "contrast" = 1, else GNOME's
// "org.gnome.desktop.a11y.interface" "high-contrast", else off.
class PortalSystemAppearance final : public SystemAppearance {
    Q_OBJECT
public:
    PortalSystemAppearance(QDBusConnection sessionBus, bool fallbackDark, QObject* parent = nullptr);
    // On a portal reader shared with the other settings layers; it must outlive this one.
    PortalSystemAppearance(PortalSettings& portal, bool fallbackDark, QObject* parent = nullptr);

    bool isDark() const override { return dark_; }
    bool highContrast() const override { return contrast_; }

private:
    void take(const QString& group, const QString& key, const QVariant& value);
    void recompute();

    void listen();
    PortalSettings* portal_ = nullptr;
    bool fallbackDark_;
    std::optional<uint> colorScheme_;
    std::optional<uint> contrastSetting_;
    std::optional<bool> gnomeHighContrast_;
    bool dark_;
    bool contrast_ = false;
};

}  // namespace whiskerly
