/*
 * Keeps the tray panel's published values and announces changes to them. Each setter compares
 * first, stores next and signals last, so a slot reads the new value and setting an equal one is
 * silent. The two helpers at the end join closing the panel to running an action, with the close
 * first.
 */
#include "StatusItem/StatusPanelViewModel.h"

#include "Desktop/CatMenuDashboard.h"

namespace whiskerly {

StatusPanelViewModel::StatusPanelViewModel(StatusPanelContent content, CatMenuDashboard* dashboard, QObject* parent)
    : QObject(parent), dashboard_(dashboard), content_(std::move(content)) {}

void StatusPanelViewModel::setContent(const StatusPanelContent& content) {
    if (content == content_) return;
    content_ = content;
    Q_EMIT contentChanged();
}

void StatusPanelViewModel::setCatName(const QString& name) {
    if (name == catName_) return;
    catName_ = name;
    Q_EMIT catNameChanged();
}

void StatusPanelViewModel::setSoundVolume(double volume) {
    if (volume == soundVolume_) return;
    soundVolume_ = volume;
    Q_EMIT soundVolumeChanged();
}

void StatusPanelViewModel::setSoundMuted(bool muted) {
    if (muted == soundMuted_) return;
    soundMuted_ = muted;
    Q_EMIT soundMutedChanged();
}

// Both halves are stored before either signal, so a slot on the line's change already reads the
// matching cause.
void StatusPanelViewModel::setEnergy(const StatusEnergy& energy) {
    const bool lineChanged = energy.line != energy_.line;
    const bool causeChanged = energy.cause != energy_.cause;
    energy_ = energy;
    if (lineChanged) Q_EMIT energyLineChanged();
    if (causeChanged) Q_EMIT energyCauseChanged();
}

void StatusPanelViewModel::panelClosed() {
    ++closeCount_;
    Q_EMIT closeCountChanged();
}

void StatusPanelViewModel::visibilityAction() {
    // Copied before close() runs, so content changed by the closing can't swap the action, and
    // nothing of this object is read afterwards.
    std::function<void()> handler;
    switch (content_.visibilityAction) {
    case StatusVisibilityAction::hideCat: handler = onHideCat; break;
    case StatusVisibilityAction::showCat: handler = onShowCat; break;
    case StatusVisibilityAction::leaveSafeMode: handler = onLeaveSafeMode; break;
    }
    if (close) close();
    if (handler) handler();
}

std::function<void()> StatusPanelViewModel::closing(std::function<void()> action) {
    return [self = QPointer<StatusPanelViewModel>(this), action = std::move(action)] {
        if (self && self->close) self->close();
        if (action) action();
    };
}

}  // namespace whiskerly
