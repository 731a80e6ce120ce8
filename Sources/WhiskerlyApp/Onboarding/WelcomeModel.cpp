/*
 * Holds a working copy of the preferences that the steps edit, and writes it to the store in
 * apply().
 */
#include "Onboarding/WelcomeModel.h"

#include "Platform/Log.h"
#include "Settings/AppSettingsViewModel.h"
#include "Settings/SettingsStore.h"

namespace whiskerly {

WelcomeModel::WelcomeModel(SettingsStore& store, AppSettingsViewModel& appModel, std::function<bool()> isTrusted,
                           QObject* parent)
    : QObject(parent), store_(store), appModel_(appModel), isTrusted_(std::move(isTrusted)),
      draft_(store.preferences()) {}

void WelcomeModel::edit(const std::function<void(WelcomeDraft&)>& change) {
    // The change runs on a copy, so one that alters nothing sends no signal. The new draft is in
    // place before the signal, as listeners read it back through draft().
    WelcomeDraft edited = draft_;
    change(edited);
    if (edited == draft_) return;
    draft_ = std::move(edited);
    Q_EMIT draftChanged();
}

void WelcomeModel::chooseDisplay(const std::optional<QString>& id, const std::vector<DisplayInfo>& displays) {
    edit([&](WelcomeDraft& d) { d.chooseDisplay(id, displays); });
}

void WelcomeModel::apply(const std::optional<QString>& currentLookName) {
    // A copy, so an edit made while the store updates can't alter what is written.
    const WelcomeDraft draft = draft_;
    store_.update([&](AppPreferences& p) { p = draft.applied(p, currentLookName); });
    if (!draft.dockPerchingEnabled || appModel_.accessibilityTrusted()) return;
    if (!appModel_.openAccessibilitySettings())
        qCInfo(Log::onboarding) << "Welcome: no settings program to turn the accessibility bus on";
    // Also runs when no settings program could be opened.
    appModel_.setAccessibilityTrusted(isTrusted_ && isTrusted_());
}

}  // namespace whiskerly
