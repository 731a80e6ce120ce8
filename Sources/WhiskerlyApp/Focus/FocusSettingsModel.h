#pragma once

#include "Focus/FocusSettings.h"

#include <QObject>
#include <functional>
#include <memory>

namespace whiskerly {

class DoNotDisturbController;
class SettingsObservation;
class SettingsStore;

// The focus settings as the Focus page shows them, and the flow that turns Do Not Disturb
// during focus on only once its command is installed: a missing command sets
// `awaitingDNDSetup`, for the page to offer the set-up; every activation of the application, a
// finished set-up and the page coming on screen re-check. Main thread only.
class FocusSettingsModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(whiskerly::FocusSettings focus READ focus NOTIFY focusChanged)
    Q_PROPERTY(bool awaitingDNDSetup READ awaitingDNDSetup WRITE setAwaitingDNDSetup NOTIFY awaitingDNDSetupChanged)
public:
    static inline const QString listFailedMessage =
        QStringLiteral("Could not check your commands folder. Try again in a moment.");

    // `store` and `dnd` must outlive the model.
    FocusSettingsModel(SettingsStore& store, DoNotDisturbController& dnd, QObject* parent = nullptr);
    ~FocusSettingsModel() override;

    // Applies `change` to the stored focus settings, validated. `focus` follows once the store's
    // notice comes round.
    void update(const std::function<void(FocusSettings&)>& change);
    // The page's switch.
    void setDoNotDisturb(bool on);
    // Looks again when a set-up is awaited or the option is on.
    void recheck();

    const FocusSettings& focus() const { return focus_; }
    bool awaitingDNDSetup() const { return awaitingDNDSetup_; }
    void setAwaitingDNDSetup(bool awaiting);
    DoNotDisturbController& dnd() const { return dnd_; }

Q_SIGNALS:
    void focusChanged();
    void awaitingDNDSetupChanged();

private:
    void storeDoNotDisturb(bool on);

    SettingsStore& store_;
    DoNotDisturbController& dnd_;
    FocusSettings focus_;
    bool awaitingDNDSetup_ = false;
    // Each request of a listing takes the next number; an answer to an older one is stale.
    quint64 generation_ = 0;
    std::unique_ptr<SettingsObservation> observation_;
};

}  // namespace whiskerly
