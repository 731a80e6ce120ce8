#pragma once

#include "Onboarding/WelcomeDraft.h"

#include <QObject>
#include <functional>
#include <optional>

namespace whiskerly {

class AppSettingsViewModel;
class SettingsStore;

// The welcome's draft while its window is open. Nothing reaches the store before apply(), which
// writes the draft in one update. Main thread only.
class WelcomeModel final : public QObject {
    Q_OBJECT
public:
    // `store` and `appModel` must outlive the model. `isTrusted` reads the accessibility trust
    // afresh; unset reads as untrusted.
    WelcomeModel(SettingsStore& store, AppSettingsViewModel& appModel, std::function<bool()> isTrusted,
                 QObject* parent = nullptr);

    const WelcomeDraft& draft() const { return draft_; }
    // Every edit goes through here and publishes the whole draft.
    void edit(const std::function<void(WelcomeDraft&)>& change);
    void chooseDisplay(const std::optional<QString>& id, const std::vector<DisplayInfo>& displays);

    // One store update with the draft folded into the record current now. Then, with perching on
    // and no trust known, the desktop's accessibility settings open (there is no prompt to ask
    // with) and the trust read afresh is stored in the settings model.
    void apply(const std::optional<QString>& currentLookName);

    SettingsStore& store() const { return store_; }
    AppSettingsViewModel& appModel() const { return appModel_; }

Q_SIGNALS:
    void draftChanged();

private:
    SettingsStore& store_;
    AppSettingsViewModel& appModel_;
    std::function<bool()> isTrusted_;
    WelcomeDraft draft_;
};

}  // namespace whiskerly
