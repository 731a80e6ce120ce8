#pragma once

#include "App/LoginItemController.h"
#include "Desktop/DisplayPlacement.h"
#include "Desktop/FullscreenMonitor.h"
#include "Settings/ClockFormat.h"
#include "Settings/MirrorBatch.h"
#include "Sounds/SoundChoices.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace whiskerly {

class AccessibilityProbe;
class DisplayManager;
class MotionPreference;
class SettingsObservation;
class SettingsStore;
class SystemCheckProbe;
class SystemSettings;
class UpdateController;
struct AppPreferences;

using DisplayInfos = std::vector<DisplayInfo>;
using OptionalText = std::optional<QString>;

// The application-wide settings as the General, Desktop and About pages show and edit them,
// with live facts no setting holds: the connected displays, accessibility trust, launch at
// login, the desktop's Reduce Motion and the update state. Each edit is one store update;
// the mirrors follow through the store's observer. Refreshes itself when the application
// becomes active. Owns no timer. Main thread only.
class AppSettingsViewModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(whiskerly::DisplayInfos displays READ displays NOTIFY displaysChanged)
    Q_PROPERTY(whiskerly::OptionalText preferredDisplayID READ preferredDisplayID NOTIFY preferredDisplayIDChanged)
    Q_PROPERTY(whiskerly::OptionalText preferredDisplayName READ preferredDisplayName NOTIFY
                   preferredDisplayNameChanged)
    Q_PROPERTY(bool hideInFullscreen READ hideInFullscreen NOTIFY hideInFullscreenChanged)
    Q_PROPERTY(whiskerly::FullscreenMonitor::Method fullscreenMethod READ fullscreenMethod NOTIFY
                   fullscreenMethodChanged)
    Q_PROPERTY(whiskerly::LoginItemStatus loginStatus READ loginStatus NOTIFY loginStatusChanged)
    Q_PROPERTY(whiskerly::OptionalText loginError READ loginError NOTIFY loginErrorChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(bool systemReduceMotion READ systemReduceMotion NOTIFY systemReduceMotionChanged)
    Q_PROPERTY(bool accessibilityTrusted READ accessibilityTrusted NOTIFY accessibilityTrustedChanged)
    Q_PROPERTY(bool dockPerchingEnabled READ dockPerchingEnabled NOTIFY dockPerchingEnabledChanged)
    Q_PROPERTY(whiskerly::AppAppearance appearance READ appearance WRITE setAppearance NOTIFY appearanceChanged)
    Q_PROPERTY(whiskerly::ClockFormat clockFormat READ clockFormat WRITE setClockFormat NOTIFY clockFormatChanged)
    Q_PROPERTY(bool clockShowsSeconds READ clockShowsSeconds WRITE setClockShowsSeconds NOTIFY
                   clockShowsSecondsChanged)
    Q_PROPERTY(bool showMenuBarIcon READ showMenuBarIcon WRITE setShowMenuBarIcon NOTIFY showMenuBarIconChanged)
    Q_PROPERTY(double soundVolume READ soundVolume WRITE setSoundVolume NOTIFY soundVolumeChanged)
    Q_PROPERTY(bool soundMuted READ soundMuted NOTIFY soundMutedChanged)
    Q_PROPERTY(bool petSound READ petSound NOTIFY petSoundChanged)
    Q_PROPERTY(bool puffSound READ puffSound NOTIFY puffSoundChanged)
    Q_PROPERTY(bool reminderSound READ reminderSound NOTIFY reminderSoundChanged)
    Q_PROPERTY(bool focusChime READ focusChime NOTIFY focusChimeChanged)
    Q_PROPERTY(bool cheerSound READ cheerSound NOTIFY cheerSoundChanged)
    Q_PROPERTY(whiskerly::SoundChoices soundChoices READ soundChoices NOTIFY soundChoicesChanged)
    Q_PROPERTY(bool onlyActiveSpace READ onlyActiveSpace WRITE setOnlyActiveSpace NOTIFY onlyActiveSpaceChanged)
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)
    Q_PROPERTY(bool automaticUpdateChecks READ automaticUpdateChecks NOTIFY automaticUpdateChecksChanged)

public:
    // What the model reads the live facts from. Every one may be absent: no displays, the
    // window list as the full-screen method, not trusted, launch at login unavailable, no
    // system Reduce Motion, updates not configured, no settings program. All given ones must
    // outlive the model.
    struct Services {
        DisplayManager* displays = nullptr;
        FullscreenMonitor* fullscreen = nullptr;
        AccessibilityProbe* accessibility = nullptr;
        LoginItemController* loginItems = nullptr;
        MotionPreference* motion = nullptr;
        UpdateController* updates = nullptr;
        const SystemSettings* systemSettings = nullptr;
    };

    static inline const QString previousDisplayName = QStringLiteral("Previous display");

    // `store` must outlive the model.
    AppSettingsViewModel(SettingsStore& store, Services services, QObject* parent = nullptr);
    ~AppSettingsViewModel() override;

    // Hooks the application sets; each runs only when set.
    std::function<void()> onExportDiagnostics;
    std::function<void(const QString&)> onReportProblem;
    std::function<void()> onShowWelcome;
    // The computer check's probe for the welcome and the General page's sheet; absent until the
    // application sets it, which both show as the check being unavailable. Outlives the model.
    SystemCheckProbe* systemCheck = nullptr;

    const DisplayInfos& displays() const { return displays_; }
    const OptionalText& preferredDisplayID() const { return preferredDisplayID_; }
    const OptionalText& preferredDisplayName() const { return preferredDisplayName_; }
    bool hideInFullscreen() const { return hideInFullscreen_; }
    FullscreenMonitor::Method fullscreenMethod() const { return fullscreenMethod_; }
    LoginItemStatus loginStatus() const { return loginStatus_; }
    // Why the last change of launch at login failed; cleared by a success or refresh().
    const OptionalText& loginError() const { return loginError_; }
    bool reduceMotion() const { return reduceMotion_; }
    bool systemReduceMotion() const { return systemReduceMotion_; }
    bool accessibilityTrusted() const { return accessibilityTrusted_; }
    bool dockPerchingEnabled() const { return dockPerchingEnabled_; }
    AppAppearance appearance() const { return appearance_; }
    ClockFormat clockFormat() const { return clockFormat_; }
    bool clockShowsSeconds() const { return clockShowsSeconds_; }
    bool showMenuBarIcon() const { return showMenuBarIcon_; }
    double soundVolume() const { return soundVolume_; }
    bool soundMuted() const { return soundMuted_; }
    bool petSound() const { return petSound_; }
    bool puffSound() const { return puffSound_; }
    bool reminderSound() const { return reminderSound_; }
    bool focusChime() const { return focusChime_; }
    bool cheerSound() const { return cheerSound_; }
    const SoundChoices& soundChoices() const { return soundChoices_; }
    bool onlyActiveSpace() const { return onlyActiveSpace_; }
    // False until the update controller's value arrives, a turn after construction.
    bool canCheckForUpdates() const { return canCheckForUpdates_; }
    bool automaticUpdateChecks() const { return automaticUpdateChecks_; }

    // The chosen display's label while it is not connected: its stored name, or "Previous
    // display", followed by " (not connected)"; nothing otherwise.
    std::optional<QString> disconnectedPreferredLabel() const;
    // A feed and a key are configured.
    bool updatesEnabled() const;
    QString catName() const;

    // Pages set these mirrors, then call the matching commit.
    void setAppearance(AppAppearance appearance);
    void setClockFormat(ClockFormat format);
    void setClockShowsSeconds(bool on);
    void setShowMenuBarIcon(bool on);
    void setSoundVolume(double volume);
    void setOnlyActiveSpace(bool on);
    // What a window learned of the trust after asking; an unchanged answer publishes nothing.
    void setAccessibilityTrusted(bool trusted);

    void refresh();
    void setLaunchAtLogin(bool enabled);
    void setAutomaticUpdateChecks(bool enabled);
    void checkForUpdates();
    // The desktop's accessibility settings; false when there is none to open.
    bool openAccessibilitySettings();
    // A connected display stores its id and name; an id that is not connected keeps the stored
    // name; none clears both.
    void choosePreferredDisplay(const std::optional<QString>& id);

    void setReduceMotion(bool on);
    void setHideInFullscreen(bool on);
    // Stores the volume and unmutes, together.
    void commitSoundVolume();
    // Flips the stored value, whatever the mirror shows.
    void toggleMute();
    void setPetSound(bool on);
    void setPuffSound(bool on);
    void setReminderSound(bool on);
    void setFocusChime(bool on);
    void setCheerSound(bool on);
    void setSoundChoice(SoundChoice SoundChoices::*member, SoundChoice choice);
    // Format and seconds together.
    void commitClock();
    void commitAppearance();
    void commitShowMenuBarIcon();
    void commitOnlyActiveSpace();
    // A fresh record that keeps the pause end and the wrap-up memory.
    void resetPreferences();

Q_SIGNALS:
    void displaysChanged();
    void preferredDisplayIDChanged();
    void preferredDisplayNameChanged();
    void hideInFullscreenChanged();
    void fullscreenMethodChanged();
    void loginStatusChanged();
    void loginErrorChanged();
    void reduceMotionChanged();
    void systemReduceMotionChanged();
    void accessibilityTrustedChanged();
    void dockPerchingEnabledChanged();
    void appearanceChanged();
    void clockFormatChanged();
    void clockShowsSecondsChanged();
    void showMenuBarIconChanged();
    void soundVolumeChanged();
    void soundMutedChanged();
    void petSoundChanged();
    void puffSoundChanged();
    void reminderSoundChanged();
    void focusChimeChanged();
    void cheerSoundChanged();
    void soundChoicesChanged();
    void onlyActiveSpaceChanged();
    void canCheckForUpdatesChanged();
    void automaticUpdateChecksChanged();

private:
    using Batch = MirrorBatch<AppSettingsViewModel>;

    void storedStep(const AppPreferences& preferences, Batch& batch);
    void observe(const AppPreferences& preferences);
    void write(const std::function<void(AppPreferences&)>& change);
    void setCanCheckForUpdates(bool canCheck);
    bool readAutomaticUpdateChecks() const;

    SettingsStore& store_;
    Services services_;
    QPointer<UpdateController> updates_;
    QPointer<AccessibilityProbe> accessibility_;
    QPointer<MotionPreference> motion_;

    DisplayInfos displays_;
    OptionalText preferredDisplayID_;
    OptionalText preferredDisplayName_;
    bool hideInFullscreen_ = true;
    FullscreenMonitor::Method fullscreenMethod_ = FullscreenMonitor::Method::windowList;
    LoginItemStatus loginStatus_ = LoginItemStatus::unavailable;
    OptionalText loginError_;
    bool reduceMotion_ = false;
    bool systemReduceMotion_ = false;
    bool accessibilityTrusted_ = false;
    bool dockPerchingEnabled_ = false;
    AppAppearance appearance_ = AppAppearance::system;
    ClockFormat clockFormat_ = ClockFormat::system;
    bool clockShowsSeconds_ = true;
    bool showMenuBarIcon_ = true;
    double soundVolume_ = 0.5;
    bool soundMuted_ = false;
    bool petSound_ = true;
    bool puffSound_ = true;
    bool reminderSound_ = true;
    bool focusChime_ = false;
    bool cheerSound_ = true;
    SoundChoices soundChoices_;
    bool onlyActiveSpace_ = false;
    bool canCheckForUpdates_ = false;
    bool automaticUpdateChecks_ = false;

    int applying_ = 0;
    std::unique_ptr<SettingsObservation> observation_;
};

}  // namespace whiskerly
