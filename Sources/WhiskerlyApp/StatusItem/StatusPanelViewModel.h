#pragma once

#include "CatPacks/CatPack.h"
#include "Dashboard/AppPage.h"
#include "Reminders/ReminderKind.h"
#include "Reminders/ReminderUserAction.h"
#include "Reminders/WorkSchedule.h"
#include "Settings/ClockFormat.h"
#include "StatusItem/StatusEnergy.h"
#include "StatusItem/StatusPanelModel.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUuid>
#include <functional>
#include <optional>

namespace whiskerly {

class CatMenuDashboard;

// The tray panel's observable state and its actions. The panel view reads it and calls its
// closures; it knows nothing of the reminders, the settings or the application. Every value
// has its own signal, sent only on a real change. Unwired, every action does nothing and every
// picture is absent. Main thread only.
class StatusPanelViewModel final : public QObject {
    Q_OBJECT
public:
    struct ClockStyle {
        ClockFormat format = ClockFormat::system;
        bool showsSeconds = true;
    };

    // Today's suggestion, nudge and tiles come from `dashboard` (the tiles only from a DashboardModel).
    StatusPanelViewModel(StatusPanelContent content, CatMenuDashboard* dashboard, QObject* parent = nullptr);

    CatMenuDashboard* dashboard() const { return dashboard_; }

    // --- providers, set once by the controller ---
    std::function<std::optional<QImage>()> catImage = [] { return std::optional<QImage>(); };
    std::function<std::optional<QImage>(const QString& clip)> catPose = [](const QString&) {
        return std::optional<QImage>();
    };
    std::function<std::optional<CatPack>()> catPack = [] { return std::optional<CatPack>(); };
    std::function<bool()> reduceMotion = [] { return false; };
    std::function<bool()> catShadow = [] { return true; };
    std::function<ClockStyle()> clock = [] { return ClockStyle{}; };
    std::function<qint64()> pauseHours = [] { return qint64(1); };
    // The working hours the header's workday badge reads.
    std::function<WorkSchedule()> schedule = [] { return WorkSchedule(); };

    // --- actions, installed by the controller ---
    std::function<void(double)> onSoundVolume = [](double) {};
    std::function<void()> onToggleMute = [] {};
    std::function<void()> close = [] {};
    std::function<void(double)> onContentHeight = [](double) {};
    std::function<void()> onShowCat = [] {};
    std::function<void()> onHideCat = [] {};
    std::function<void()> onLeaveSafeMode = [] {};
    std::function<void()> onOpenSettings = [] {};
    std::function<void()> onOpenSoundSettings = [] {};
    std::function<void()> onOpenAppearanceSettings = [] {};
    std::function<void()> onOpenApp = [] {};
    std::function<void()> onShareWeek = [] {};
    std::function<void(AppPage)> onOpenPage = [](AppPage) {};
    std::function<void(ReminderKind)> onDoNow = [](ReminderKind) {};
    std::function<void()> onQuit = [] {};
    // Present only when updates are configured; the panel leaves its row out otherwise.
    std::function<void()> onCheckForUpdates;
    // The share row shows only while this is true.
    bool canShareWeek = false;
    std::function<void(ReminderUserAction, const QUuid&)> onPerform = [](ReminderUserAction, const QUuid&) {};
    std::function<void()> onPauseOrResume = [] {};

    // --- published values ---
    const StatusPanelContent& content() const { return content_; }
    const QString& catName() const { return catName_; }
    int closeCount() const { return closeCount_; }
    const std::optional<QString>& energyLine() const { return energy_.line; }
    const std::optional<EnergyCause>& energyCause() const { return energy_.cause; }
    double soundVolume() const { return soundVolume_; }
    bool soundMuted() const { return soundMuted_; }

    void setContent(const StatusPanelContent& content);
    void setCatName(const QString& name);
    void setSoundVolume(double volume);
    void setSoundMuted(bool muted);
    // The line and the cause each publish only when they change.
    void setEnergy(const StatusEnergy& energy);
    void panelClosed();

    // Closes the panel, then runs the handler of the content's visibility action.
    void visibilityAction();
    // `action` preceded by close(); does only `action` once the model is gone.
    std::function<void()> closing(std::function<void()> action);

Q_SIGNALS:
    void contentChanged();
    void catNameChanged();
    void closeCountChanged();
    void energyLineChanged();
    void energyCauseChanged();
    void soundVolumeChanged();
    void soundMutedChanged();

private:
    QPointer<CatMenuDashboard> dashboard_;
    StatusPanelContent content_;
    QString catName_;
    int closeCount_ = 0;
    StatusEnergy energy_;
    double soundVolume_ = 0.5;
    bool soundMuted_ = false;
};

}  // namespace whiskerly
