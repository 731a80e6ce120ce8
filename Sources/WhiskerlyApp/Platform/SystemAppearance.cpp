/*
 * Turns three desktop settings read over the settings portal into two flags, dark mode and high
 * contrast. Both constructors end in listen(), which subscribes to changes and asks for the
 * current values. Answers and later changes alike go through take(), which stores the raw value,
 * and then recompute(), which derives the flags and signals only those that changed. Until an
 * answer arrives, the fallback given at construction decides dark mode.
 */
#include "Platform/SystemAppearance.h"

#include "Platform/Log.h"
#include "Platform/PortalSettings.h"

#include <QPalette>

namespace whiskerly {

namespace {

const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString appearanceSchemeKey = QStringLiteral("color-scheme");
const QString appearanceContrastKey = QStringLiteral("contrast");
const QString appearanceGnomeA11yGroup = QStringLiteral("org.gnome.desktop.a11y.interface");
const QString appearanceGnomeContrastKey = QStringLiteral("high-contrast");

// Checks the exact type because toUInt() would also convert others: a string "1" or a bool true
// must not pass for 1.
std::optional<uint> appearanceUInt(const QVariant& value) {
    return value.typeId() == QMetaType::UInt ? std::optional<uint>(value.toUInt()) : std::nullopt;
}

}  // namespace

bool SystemAppearance::paletteIsDark(const QPalette& palette) {
    return palette.color(QPalette::Active, QPalette::Window).lightness() < 128;
}

PortalSystemAppearance::PortalSystemAppearance(QDBusConnection sessionBus, bool fallbackDark, QObject* parent)
    : SystemAppearance(parent), fallbackDark_(fallbackDark), dark_(fallbackDark) {
    portal_ = new PortalSettings(std::move(sessionBus), 2000, this);
    listen();
}

PortalSystemAppearance::PortalSystemAppearance(PortalSettings& portal, bool fallbackDark, QObject* parent)
    : SystemAppearance(parent), portal_(&portal), fallbackDark_(fallbackDark), dark_(fallbackDark) {
    listen();
}

void PortalSystemAppearance::listen() {
    // Connected before the reads are sent, so a change that comes while they are pending is not
    // missed.
    connect(portal_, &PortalSettings::settingChanged, this, &PortalSystemAppearance::take);
    const std::pair<QString, QString> keys[] = {{appearanceGroup, appearanceSchemeKey},
                                                {appearanceGroup, appearanceContrastKey},
                                                {appearanceGnomeA11yGroup, appearanceGnomeContrastKey}};
    for (const auto& [group, key] : keys)
        portal_->read(group, key, [this, group, key](const QVariant& value) { take(group, key, value); });
}

void PortalSystemAppearance::take(const QString& group, const QString& key, const QVariant& value) {
    // A value of the wrong type counts as no preference.
    if (group == appearanceGroup && key == appearanceSchemeKey)
        colorScheme_ = appearanceUInt(value);
    else if (group == appearanceGroup && key == appearanceContrastKey)
        contrastSetting_ = appearanceUInt(value);
    else if (group == appearanceGnomeA11yGroup && key == appearanceGnomeContrastKey)
        gnomeHighContrast_ = value.typeId() == QMetaType::Bool ? std::optional<bool>(value.toBool()) : std::nullopt;
    else
        return;
    recompute();
}

void PortalSystemAppearance::recompute() {
    // An empty optional equals neither 1 nor 2, so a missing setting and a stored 0 both end at
    // the fallback: with fallbackDark_ true, 0 gives dark and 2 gives light.
    const bool dark = colorScheme_ == 1u ? true : colorScheme_ == 2u ? false : fallbackDark_;
    // Either source suffices: contrast 0 with GNOME's high-contrast true still gives on.
    const bool contrast = contrastSetting_ == 1u || gnomeHighContrast_ == true;
    if (dark != dark_) {
        dark_ = dark;
        qCInfo(Log::settings) << "System appearance" << (dark ? "dark" : "light");
        Q_EMIT darkChanged(dark);
    }
    if (contrast != contrast_) {
        contrast_ = contrast;
        qCInfo(Log::settings) << "High contrast" << (contrast ? "on" : "off");
        Q_EMIT highContrastChanged(contrast);
    }
}

}  // namespace whiskerly
