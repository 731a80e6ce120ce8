/*
 * Forwards the cat menu's reads and commands to the focus controller through a guarded pointer and
 * merges five of its signals into the one `changed()`. Once the controller is destroyed, the reads
 * fall back to idle, false or 0 and the commands do nothing.
 */
#include "App/CatMenuFocusAdapter.h"

#include "Focus/FocusController.h"

namespace whiskerly {

CatMenuFocusAdapter::CatMenuFocusAdapter(FocusController& focus, QObject* parent)
    : CatMenuFocus(parent), focus_(&focus) {
    // The braced list compiles only while all five signals share one member-pointer type, so a
    // signal with other parameters needs its own connect.
    for (auto signal : {&FocusController::phaseChanged, &FocusController::isPausedChanged,
                        &FocusController::remainingChanged, &FocusController::progressChanged,
                        &FocusController::streakChanged})
        connect(&focus, signal, this, &CatMenuFocus::changed);
}

FocusPhase CatMenuFocusAdapter::phase() const { return focus_ ? focus_->phase() : FocusPhase::idle; }

bool CatMenuFocusAdapter::isPaused() const { return focus_ && focus_->isPaused(); }

double CatMenuFocusAdapter::remaining() const { return focus_ ? focus_->remaining() : 0; }

double CatMenuFocusAdapter::progress() const { return focus_ ? focus_->progress() : 0; }

int CatMenuFocusAdapter::streak() const { return focus_ ? focus_->streak() : 0; }

void CatMenuFocusAdapter::refreshToday() {
    if (focus_) focus_->refreshToday();
}

void CatMenuFocusAdapter::start() {
    if (focus_) focus_->start();
}

void CatMenuFocusAdapter::pauseOrResume() {
    if (focus_) focus_->pauseOrResume();
}

void CatMenuFocusAdapter::skipBreak() {
    if (focus_) focus_->skipBreak();
}

}  // namespace whiskerly
