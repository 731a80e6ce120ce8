/*
 * Puts a reminder on screen once the stage grants it and passes the user's answer to the owner.
 * show() only asks the stage; its callback runs present(), which tries a drawn bubble and falls
 * back to a cloud. A drawn answer goes through answerDrawn(), which takes the bubble down before
 * reporting, while a cloud's buttons report directly. The presentation count ties drawn answers to
 * the bubble they belong to.
 */
#include "Bubbles/ReminderBubbleController.h"

#include "Bubbles/BubbleGate.h"
#include "Bubbles/BubbleText.h"
#include "Bubbles/CloudBubbleView.h"
#include "Bubbles/DrawnBubbleFactory.h"
#include "Bubbles/DrawnBubbleView.h"
#include "Platform/AccessibilityAnnouncer.h"

namespace whiskerly {

ReminderBubbleController::ReminderBubbleController(BubblePresenterServices services, std::function<QWidget*()> anchor,
                                                   QObject* parent)
    : QObject(parent), services_(std::move(services)), anchor_(std::move(anchor)) {}

ReminderBubbleController::~ReminderBubbleController() {
    if (drawnView_) drawnView_->cancelPending();
    if (panel_) DrawnBubbleFactory::discard(std::move(panel_));
}

QString ReminderBubbleController::spokenLabel(const QString& plain) {
    return QStringLiteral("Mewtide reminder: ") + plain;
}

// Without a gate the action is neither kept nor run, and false tells the caller so.
bool ReminderBubbleController::deferWhileMenuOpen(std::function<void()> action) {
    if (!services_.gate) return false;
    return services_.gate->hold(std::move(action));
}

void ReminderBubbleController::show(const ReminderOccurrence& occurrence, const QString& text, qint64 snoozeMinutes) {
    // The stage may call back later, so the callbacks hold a guarded pointer and their own copies
    // of the arguments.
    QPointer<ReminderBubbleController> self(this);
    services_.stage->request(
        BubbleKind::reminder, this,
        [self, occurrence, text, snoozeMinutes] {
            if (self) self->present(occurrence, text, snoozeMinutes);
        },
        [self] {
            if (self) self->dismiss();
        });
}

void ReminderBubbleController::answerDrawn(ReminderUserAction action, QUuid id, quint64 presentation) {
    if (presentation != presentation_ || !panel_ || !drawnView_) return;
    // Raised before anything else, so a repeated click fails the test above: a bubble shown at 5
    // answers once, the count becomes 6, and a second click still carries 5.
    ++presentation_;
    auto panel = std::move(panel_);
    DrawnBubbleView* view = drawnView_;
    drawnView_.clear();
    DrawnBubbleFactory::leaveOrDiscard(services_.drawn, std::move(panel), view);
    services_.stage->closed(this);
    // Runs last, when panel_ is already empty and the stage has been told, so the owner sees
    // isOnScreen() false and may ask for the next bubble.
    if (onAction) onAction(action, id);
}

void ReminderBubbleController::present(const ReminderOccurrence& occurrence, const QString& text,
                                       qint64 snoozeMinutes) {
    dismiss();
    if (services_.gate) services_.gate->bubbleShown();
    const QString plain = BubbleText::plain(text);
    const QUuid id = occurrence.id;
    QWidget* above = anchor_ ? anchor_() : nullptr;
    QPointer<ReminderBubbleController> self(this);

    // Taken after dismiss() has raised the count too: from 4 it goes to 5 and then 6, so answers
    // carrying 4 no longer match.
    const quint64 presentation = ++presentation_;
    if (services_.drawn) {
        const auto drawnAnswer = [self, id, presentation](ReminderUserAction action) {
            if (self) self->answerDrawn(action, id, presentation);
        };
        auto made = services_.drawn->make(
            plain, spokenLabel(plain), std::nullopt, DrawnBubbleLinks::reminder(snoozeMinutes, drawnAnswer),
            DrawnBubbleButton{doneTitle, doneHint, [drawnAnswer] { drawnAnswer(ReminderUserAction::done); }}, above);
        if (made) {
            panel_ = std::move(made->panel);
            drawnView_ = made->view;
            if (drawnView_) drawnView_->playShow();
            if (services_.announcer) services_.announcer->announce(panel_->window(), spokenLabel(plain), plain);
            return;
        }
    }

    // The cloud: answers are reported and the bubble stays until dismissed.
    const auto cloudAnswer = [self, id](ReminderUserAction action) {
        return [self, id, action] {
            if (self && self->onAction) self->onAction(action, id);
        };
    };
    // Built only for its titles and hints, hence the empty answer. Items 0 and 1 must stay snooze
    // and skip; the cloud shows them in the opposite order, with its own click handlers.
    const DrawnBubbleLinks links = DrawnBubbleLinks::reminder(snoozeMinutes, {});
    std::vector<CloudBubbleContent::Button> buttons = {
        {links.items[1].title, links.items[1].hint, cloudAnswer(ReminderUserAction::skip)},
        {links.items[0].title, links.items[0].hint, cloudAnswer(ReminderUserAction::snooze)},
        {doneTitle, doneHint, cloudAnswer(ReminderUserAction::done)},
    };
    panel_ = CloudBubblePanel{plain, std::move(buttons), buttonSpacing, wrapWidth, spokenLabel(plain)}.make(
        above, services_.appearance, services_.panels);
    if (services_.announcer) services_.announcer->announce(panel_->window(), spokenLabel(plain), plain);
}

void ReminderBubbleController::dismiss() {
    // Voids drawn answers still queued, even when nothing is on screen.
    ++presentation_;
    if (drawnView_) drawnView_->cancelPending();
    drawnView_.clear();
    if (panel_) DrawnBubbleFactory::discard(std::move(panel_));
    services_.stage->closed(this);
}

}  // namespace whiskerly
