/*
 * Holds the settings pages' working copies of the stored preferences and of system state such as
 * displays, the login item and updates, and signals their changes. Stored values come in from the
 * store's observer through observe and storedStep, and refresh reads those and the system values
 * together. Changes go out through write, either at once or, for values with a commit method,
 * after the page has set the copy. The applying_ count ties both directions together: while it is
 * above zero, write and setLaunchAtLogin do nothing.
 */
#include "Settings/AppSettingsViewModel.h"

#include "App/UpdateController.h"
#include "Desktop/DisplayManager.h"
#include "Platform/AccessibilityProbe.h"
#include "Platform/Log.h"
#include "Platform/MotionPreference.h"
#include "Platform/SystemSettings.h"
#include "Settings/SettingsStore.h"

#include <QGuiApplication>
#include <algorithm>

namespace whiskerly {

// Each service may be null, and every use checks for that. The call to refresh fills the copies
// before construction ends; only whether an update check is possible comes later.
AppSettingsViewModel::AppSettingsViewModel(SettingsStore& store, Services services, QObject* parent)
    : QObject(parent),
      store_(store),
      services_(services),
      updates_(services.updates),
      accessibility_(services.accessibility),
      motion_(services.motion) {
    if (updates_) {
        // The controller's value arrives on the next turn, never inside construction.
        connect(updates_, &UpdateController::canCheckForUpdatesChanged, this,
                [this](bool canCheck) { setCanCheckForUpdates(canCheck); }, Qt::QueuedConnection);
        // The call is tied to this object, so it is dropped if the model is destroyed first. The
        // controller is checked again because the call runs after the constructor has returned.
        QMetaObject::invokeMethod(this, [this] {
            if (updates_) setCanCheckForUpdates(updates_->canCheckForUpdates());
        }, Qt::QueuedConnection);
        // The value is read back through readAutomaticUpdateChecks rather than taken from the
        // signal, so the switch stays off when there is no updater.
        connect(updates_, &UpdateController::automaticallyChecksForUpdatesChanged, this, [this] {
            setMirror(*this, automaticUpdateChecks_, readAutomaticUpdateChecks(),
                      &AppSettingsViewModel::automaticUpdateChecksChanged);
        });
    }
    refresh();
    if (motion_) {
        connect(motion_, &MotionPreference::reduceMotionChanged, this, [this](bool reduce) {
            setMirror(*this, systemReduceMotion_, reduce, &AppSettingsViewModel::systemReduceMotionChanged);
        });
    }
    // The cast gives null under a plain QCoreApplication, and then nothing refreshes on
    // activation.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            // Displays, the login item and the accessibility permission can change while another
            // application is in front, so they are read anew on return.
            if (state == Qt::ApplicationActive) refresh();
        });
    }
    // The callback holds a guarded pointer, so a notification that comes after the model is gone
    // does nothing.
    QPointer<AppSettingsViewModel> self(this);
    observation_ = store_.addObserver([self](const AppPreferences& preferences) {
        if (self) self->observe(preferences);
    });
}

AppSettingsViewModel::~AppSettingsViewModel() = default;

// --- reading ---

std::optional<QString> AppSettingsViewModel::disconnectedPreferredLabel() const {
    if (!preferredDisplayID_) return std::nullopt;
    // Compared with the displays read at the last refresh, not with the ones attached at this
    // moment.
    const bool connected = std::any_of(displays_.begin(), displays_.end(),
                                       [&](const DisplayInfo& display) { return display.id == *preferredDisplayID_; });
    if (connected) return std::nullopt;
    // A stored name "Studio" gives "Studio (not connected)"; previousDisplayName stands in when no
    // name was stored.
    return preferredDisplayName_.value_or(previousDisplayName) + QStringLiteral(" (not connected)");
}

bool AppSettingsViewModel::updatesEnabled() const { return updates_ && updates_->configuration().isEnabled(); }

// Read from the store at each call; there is no copy of it here.
QString AppSettingsViewModel::catName() const { return store_.preferences().catName; }

// False without a controller or without an updater, whatever the stored choice may be.
bool AppSettingsViewModel::readAutomaticUpdateChecks() const {
    return updates_ && updates_->hasUpdater() && updates_->automaticallyChecksForUpdates();
}

void AppSettingsViewModel::setCanCheckForUpdates(bool canCheck) {
    setMirror(*this, canCheckForUpdates_, canCheck, &AppSettingsViewModel::canCheckForUpdatesChanged);
}

// The one list of stored values that are mirrored, used by both observe and refresh, so a new
// preference needs its line here to reach the pages. A value that was set but not yet committed is
// replaced by the stored one. The caller emits the signals afterwards with emitAll.
void AppSettingsViewModel::storedStep(const AppPreferences& p, Batch& batch) {
    batch.assign(preferredDisplayID_, p.preferredDisplayID, &AppSettingsViewModel::preferredDisplayIDChanged);
    batch.assign(preferredDisplayName_, p.preferredDisplayName, &AppSettingsViewModel::preferredDisplayNameChanged);
    batch.assign(hideInFullscreen_, p.hideInFullscreen, &AppSettingsViewModel::hideInFullscreenChanged);
    batch.assign(reduceMotion_, p.reduceMotion, &AppSettingsViewModel::reduceMotionChanged);
    batch.assign(dockPerchingEnabled_, p.dockPerchingEnabled, &AppSettingsViewModel::dockPerchingEnabledChanged);
    batch.assign(appearance_, p.appearance, &AppSettingsViewModel::appearanceChanged);
    batch.assign(clockFormat_, p.clockFormat, &AppSettingsViewModel::clockFormatChanged);
    batch.assign(clockShowsSeconds_, p.clockShowsSeconds, &AppSettingsViewModel::clockShowsSecondsChanged);
    batch.assign(showMenuBarIcon_, p.showMenuBarIcon, &AppSettingsViewModel::showMenuBarIconChanged);
    batch.assign(onlyActiveSpace_, p.onlyActiveSpace, &AppSettingsViewModel::onlyActiveSpaceChanged);
    batch.assign(soundVolume_, p.soundVolume, &AppSettingsViewModel::soundVolumeChanged);
    batch.assign(soundMuted_, p.soundMuted, &AppSettingsViewModel::soundMutedChanged);
    batch.assign(petSound_, p.petSound, &AppSettingsViewModel::petSoundChanged);
    batch.assign(puffSound_, p.puffSound, &AppSettingsViewModel::puffSoundChanged);
    // Two copies have other names than their fields: this one comes from the reminders record and
    // focusChime_ from soundEnabled. setReminderSound and setFocusChime write the same fields, and
    // the pairs must stay matched.
    batch.assign(reminderSound_, p.reminders.playsSound, &AppSettingsViewModel::reminderSoundChanged);
    batch.assign(focusChime_, p.soundEnabled, &AppSettingsViewModel::focusChimeChanged);
    batch.assign(cheerSound_, p.cheerSound, &AppSettingsViewModel::cheerSoundChanged);
    batch.assign(soundChoices_, p.soundChoices, &AppSettingsViewModel::soundChoicesChanged);
}

// Takes over the stored values only. System state is left as it was, since a change in the store
// says nothing about it.
void AppSettingsViewModel::observe(const AppPreferences& preferences) {
    Batch batch;
    storedStep(preferences, batch);
    batch.emitAll(*this, applying_);
}

void AppSettingsViewModel::refresh() {
    Batch batch;
    batch.assign(displays_, services_.displays ? services_.displays->availableDisplays() : DisplayInfos{},
                 &AppSettingsViewModel::displaysChanged);
    batch.assign(fullscreenMethod_,
                 services_.fullscreen ? services_.fullscreen->method() : FullscreenMonitor::Method::windowList,
                 &AppSettingsViewModel::fullscreenMethodChanged);
    batch.assign(loginStatus_, services_.loginItems ? services_.loginItems->status() : LoginItemStatus::unavailable,
                 &AppSettingsViewModel::loginStatusChanged);
    // The message of a failed login item change lasts until the next refresh, for instance when
    // the application becomes active again.
    batch.assign(loginError_, OptionalText(), &AppSettingsViewModel::loginErrorChanged);
    batch.assign(automaticUpdateChecks_, readAutomaticUpdateChecks(),
                 &AppSettingsViewModel::automaticUpdateChecksChanged);
    batch.assign(systemReduceMotion_, motion_ && motion_->reduceMotion(),
                 &AppSettingsViewModel::systemReduceMotionChanged);
    batch.assign(accessibilityTrusted_, accessibility_ && accessibility_->isTrusted(),
                 &AppSettingsViewModel::accessibilityTrustedChanged);
    storedStep(store_.preferences(), batch);
    batch.emitAll(*this, applying_);
}

// --- system operations ---

void AppSettingsViewModel::setLaunchAtLogin(bool enabled) {
    // A page's handler that runs while values are being applied must not change the login item in
    // turn.
    if (applying_ > 0) return;
    Batch batch;
    if (services_.loginItems) {
        const auto result = services_.loginItems->setEnabled(enabled);
        if (result) {
            batch.assign(loginError_, OptionalText(), &AppSettingsViewModel::loginErrorChanged);
        } else {
            qCCritical(Log::login).noquote() << "Login item change failed: " + Log::pub(result.error());
            batch.assign(loginError_, OptionalText(result.error()), &AppSettingsViewModel::loginErrorChanged);
        }
    }
    // The status is asked for again after success and failure alike, so the switch shows what the
    // system reports rather than what was requested.
    batch.assign(loginStatus_, services_.loginItems ? services_.loginItems->status() : LoginItemStatus::unavailable,
                 &AppSettingsViewModel::loginStatusChanged);
    batch.emitAll(*this, applying_);
}

// The result is read back from the controller. Without an updater, asking for true still leaves
// the copy false.
void AppSettingsViewModel::setAutomaticUpdateChecks(bool enabled) {
    if (updates_ && updates_->hasUpdater()) updates_->setAutomaticallyChecksForUpdates(enabled);
    setMirror(*this, automaticUpdateChecks_, readAutomaticUpdateChecks(),
              &AppSettingsViewModel::automaticUpdateChecksChanged);
}

void AppSettingsViewModel::checkForUpdates() {
    if (updates_) updates_->checkForUpdates();
}

void AppSettingsViewModel::setAccessibilityTrusted(bool trusted) {
    // Returning early on an equal value keeps the signal to real changes.
    if (accessibilityTrusted_ == trusted) return;
    accessibilityTrusted_ = trusted;
    Q_EMIT accessibilityTrustedChanged();
}

// False also when there is no service to open the pane with.
bool AppSettingsViewModel::openAccessibilitySettings() {
    return services_.systemSettings && services_.systemSettings->open(SettingsPane::accessibility);
}

void AppSettingsViewModel::choosePreferredDisplay(const std::optional<QString>& id) {
    // The name is stored beside the id so that the display can still be named when it is
    // disconnected. Passing no id clears both.
    std::optional<QString> name;
    if (id) {
        const auto match = std::find_if(displays_.begin(), displays_.end(),
                                        [&](const DisplayInfo& display) { return display.id == *id; });
        if (match != displays_.end()) name = match->name;
    }
    write([&](AppPreferences& p) {
        p.preferredDisplayID = id;
        // A display that is not connected keeps the name it was stored with.
        if (!id || name) p.preferredDisplayName = name;
    });
}

// --- mirrors the pages set ---

void AppSettingsViewModel::setAppearance(AppAppearance appearance) {
    // This setter and the others in this group change only the copy, so a page can follow a
    // control as it moves. Nothing is stored until the matching commit method runs; the clock's
    // two setters share commitClock.
    setMirror(*this, appearance_, appearance, &AppSettingsViewModel::appearanceChanged);
}
void AppSettingsViewModel::setClockFormat(ClockFormat format) {
    setMirror(*this, clockFormat_, format, &AppSettingsViewModel::clockFormatChanged);
}
void AppSettingsViewModel::setClockShowsSeconds(bool on) {
    setMirror(*this, clockShowsSeconds_, on, &AppSettingsViewModel::clockShowsSecondsChanged);
}
void AppSettingsViewModel::setShowMenuBarIcon(bool on) {
    setMirror(*this, showMenuBarIcon_, on, &AppSettingsViewModel::showMenuBarIconChanged);
}
void AppSettingsViewModel::setSoundVolume(double volume) {
    setMirror(*this, soundVolume_, volume, &AppSettingsViewModel::soundVolumeChanged);
}
void AppSettingsViewModel::setOnlyActiveSpace(bool on) {
    setMirror(*this, onlyActiveSpace_, on, &AppSettingsViewModel::onlyActiveSpaceChanged);
}

// --- writes ---

void AppSettingsViewModel::write(const std::function<void(AppPreferences&)>& change) {
    // While this model applies a record its handlers would only write that record back.
    if (applying_ > 0) return;
    // The copies aren't touched here; they follow when the store notifies its observer and observe
    // runs.
    store_.update(change);
}

void AppSettingsViewModel::setReduceMotion(bool on) {
    write([on](AppPreferences& p) { p.reduceMotion = on; });
}
void AppSettingsViewModel::setHideInFullscreen(bool on) {
    write([on](AppPreferences& p) { p.hideInFullscreen = on; });
}
// Choosing a volume also ends muting: committing 0.5 while muted stores 0.5 and soundMuted as
// false.
void AppSettingsViewModel::commitSoundVolume() {
    write([volume = soundVolume_](AppPreferences& p) {
        p.soundVolume = volume;
        p.soundMuted = false;
    });
}
void AppSettingsViewModel::toggleMute() {
    // Flips the value in the record being updated, not the copy, so the result doesn't depend on
    // how current the copy is.
    write([](AppPreferences& p) { p.soundMuted = !p.soundMuted; });
}
void AppSettingsViewModel::setPetSound(bool on) {
    write([on](AppPreferences& p) { p.petSound = on; });
}
void AppSettingsViewModel::setPuffSound(bool on) {
    write([on](AppPreferences& p) { p.puffSound = on; });
}
void AppSettingsViewModel::setReminderSound(bool on) {
    write([on](AppPreferences& p) { p.reminders.playsSound = on; });
}
void AppSettingsViewModel::setFocusChime(bool on) {
    write([on](AppPreferences& p) { p.soundEnabled = on; });
}
void AppSettingsViewModel::setCheerSound(bool on) {
    write([on](AppPreferences& p) { p.cheerSound = on; });
}
void AppSettingsViewModel::setSoundChoice(SoundChoice SoundChoices::*member, SoundChoice choice) {
    // The member pointer says which sound to change, so one method serves them all. A null one has
    // to stop here, as using it below would be undefined behaviour.
    if (!member) return;
    write([member, choice](AppPreferences& p) { p.soundChoices.*member = choice; });
}
// Format and seconds go into one update, so the store never holds one new value beside one old one
// from the same commit.
void AppSettingsViewModel::commitClock() {
    write([format = clockFormat_, seconds = clockShowsSeconds_](AppPreferences& p) {
        p.clockFormat = format;
        p.clockShowsSeconds = seconds;
    });
}
void AppSettingsViewModel::commitAppearance() {
    write([appearance = appearance_](AppPreferences& p) { p.appearance = appearance; });
}
void AppSettingsViewModel::commitShowMenuBarIcon() {
    write([on = showMenuBarIcon_](AppPreferences& p) { p.showMenuBarIcon = on; });
}
void AppSettingsViewModel::commitOnlyActiveSpace() {
    write([on = onlyActiveSpace_](AppPreferences& p) { p.onlyActiveSpace = on; });
}
// The new record is made from the current one and replaces it whole. The pages learn of it through
// the observer, as with any other write.
void AppSettingsViewModel::resetPreferences() {
    write([](AppPreferences& p) { p = p.resetKeepingPause(); });
}

}  // namespace whiskerly
