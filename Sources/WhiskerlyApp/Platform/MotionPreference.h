#pragma once

#include <QDBusConnection>
#include <QObject>
#include <optional>

namespace whiskerly {

class PortalSettings;

// Whether the user asked the desktop for less motion (Reduce Motion). False until known.
class MotionPreference : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~MotionPreference() override = default;

    virtual bool reduceMotion() const = 0;

Q_SIGNALS:
    void reduceMotionChanged(bool reduce);
};

// The settings portal: "org.freedesktop.appearance" "reduced-motion" = 1, else GNOME's
// "org.gnome.desktop.interface" "enable-animations" false. No portal: false.
class PortalMotionPreference final : public MotionPreference {
    Q_OBJECT
public:
    explicit PortalMotionPreference(QDBusConnection sessionBus, QObject* parent = nullptr);
    // On a portal reader shared with the other settings layers; it must outlive this one.
    explicit PortalMotionPreference(PortalSettings& portal, QObject* parent = nullptr);

    bool reduceMotion() const override { return reduce_; }

private:
    void take(const QString& group, const QString& key, const QVariant& value);
    void recompute();

    void listen();
    PortalSettings* portal_ = nullptr;
    std::optional<uint> reducedMotion_;
    std::optional<bool> enableAnimations_;
    bool reduce_ = false;
};

}  // namespace whiskerly
