/*
 * Keeps a copy of the stored focus settings and turns Do Not Disturb on only once its controller
 * reports ready. Edits go into the store, and the copy follows later through the store's observer
 * and a queued call. Switching on and rechecking share one request counter, so an answer overtaken
 * by a newer request is dropped.
 */
#include "Focus/FocusSettingsModel.h"

#include "Focus/DoNotDisturbController.h"
#include "Settings/SettingsStore.h"

#include <QGuiApplication>
#include <QPointer>

namespace whiskerly {

FocusSettingsModel::FocusSettingsModel(SettingsStore& store, DoNotDisturbController& dnd, QObject* parent)
    : QObject(parent), store_(store), dnd_(dnd), focus_(store.preferences().focus) {
    QPointer<FocusSettingsModel> self(this);
    // The queued call means focus_ still holds the old values right after update() returns;
    // focusChanged marks the moment it has caught up.
    observation_ = store_.addObserver([self](const AppPreferences& preferences) {
        QMetaObject::invokeMethod(
            self,
            [self, focus = preferences.focus] {
                // Changes to other preferences arrive here too and end at this comparison.
                if (!self || self->focus_ == focus) return;
                self->focus_ = focus;
                Q_EMIT self->focusChanged();
            },
            Qt::QueuedConnection);
    });
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive) recheck();
        });
    }
    // A set-up that went through brings no activation with it.
    connect(&dnd_, &DoNotDisturbController::installed, this, &FocusSettingsModel::recheck);
}

FocusSettingsModel::~FocusSettingsModel() = default;

void FocusSettingsModel::update(const std::function<void(FocusSettings&)>& change) {
    store_.update([&](AppPreferences& preferences) {
        change(preferences.focus);
        preferences.focus = preferences.focus.validated();
    });
}

void FocusSettingsModel::setDoNotDisturb(bool on) {
    // Counted for switching off as well, so a refresh still running from an earlier switch-on
    // can't turn the setting back on.
    const quint64 request = ++generation_;
    if (!on) {
        setAwaitingDNDSetup(false);
        dnd_.setLastError(std::nullopt);
        storeDoNotDisturb(false);
        return;
    }
    QPointer<FocusSettingsModel> self(this);
    dnd_.refresh([self, request](bool ready) {
        if (!self || request != self->generation_) return;
        if (ready) {
            self->setAwaitingDNDSetup(false);
            self->storeDoNotDisturb(true);
        } else if (self->dnd_.listFailed()) {
            // Neither the stored setting nor the awaiting state changes, as a failed listing
            // doesn't tell whether the command is there.
            self->dnd_.setLastError(listFailedMessage);
        } else {
            // The page offers the set-up; its button installs the command.
            self->setAwaitingDNDSetup(true);
        }
    });
}

void FocusSettingsModel::recheck() {
    // Returns before counting a request, so that an activation during a first switch-on leaves its
    // pending answer valid.
    if (!awaitingDNDSetup_ && !focus_.doNotDisturb) return;
    const quint64 request = ++generation_;
    QPointer<FocusSettingsModel> self(this);
    dnd_.refresh([self, request](bool ready) {
        if (!self || request != self->generation_) return;
        if (ready) {
            if (self->awaitingDNDSetup_) {
                self->setAwaitingDNDSetup(false);
                self->storeDoNotDisturb(true);
            }
        } else if (!self->dnd_.listFailed() && self->focus_.doNotDisturb) {
            // The command has gone.
            self->setAwaitingDNDSetup(true);
            // With the setting off, the awaiting state keeps later rechecks going, and one that
            // finds the command ready switches the setting on again.
            self->storeDoNotDisturb(false);
        }
    });
}

void FocusSettingsModel::setAwaitingDNDSetup(bool awaiting) {
    if (awaitingDNDSetup_ == awaiting) return;
    awaitingDNDSetup_ = awaiting;
    Q_EMIT awaitingDNDSetupChanged();
}

void FocusSettingsModel::storeDoNotDisturb(bool on) {
    update([on](FocusSettings& focus) { focus.doNotDisturb = on; });
}

}  // namespace whiskerly
