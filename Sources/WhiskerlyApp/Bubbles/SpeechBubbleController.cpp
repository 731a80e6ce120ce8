/*
 * Runs one speech bubble at a time for a presenter, from the request to the stage until its close.
 * show() asks the stage, present() waits out an open menu, and presentNow() closes the previous
 * bubble, builds a drawn one or a cloud, and starts the timer that ends it. Drawn bubbles end
 * through leave(), clouds through fadeOut() and dismiss(). Timers and replays are not cancelled:
 * they carry the generation they were made at and do nothing once it has moved on. Both endings
 * clear onClose_ before running it, so a bubble reports its close once.
 */
#include "Bubbles/SpeechBubbleController.h"

#include "Bubbles/BubbleGate.h"
#include "Bubbles/BubbleText.h"
#include "Bubbles/CloudBubbleView.h"
#include "Bubbles/DrawnBubbleFactory.h"
#include "Bubbles/DrawnBubbleView.h"
#include "Platform/AccessibilityAnnouncer.h"

#include <QPropertyAnimation>

namespace whiskerly {

SpeechBubbleController::SpeechBubbleController(BubbleKind kind, BubblePresenterServices services, QObject* parent)
    : QObject(parent), kind_(kind), services_(std::move(services)) {
    if (!services_.delay) services_.delay = mainThreadBubbleDelay();
}

SpeechBubbleController::~SpeechBubbleController() {
    if (drawnView_) drawnView_->cancelPending();
    if (panel_) DrawnBubbleFactory::discard(std::move(panel_));
}

// Out of line, so that includers of the header need not see the view's type.
DrawnBubbleView* SpeechBubbleController::drawnView() const { return drawnView_; }

// With the label "Tip" and the line "Drink", the prefix is followed by "Tip: Drink"; without a
// label, by "Drink" alone.
QString SpeechBubbleController::accessibilityLabel(const std::optional<QString>& label, const QString& plain) {
    QString spoken = QStringLiteral("Mewtide: ");
    if (label) spoken += *label + QStringLiteral(": ");
    return spoken + plain;
}

void SpeechBubbleController::show(Request request, BubbleStage::StillWanted stillWanted) {
    QPointer<SpeechBubbleController> self(this);
    services_.stage->request(
        kind_, this,
        [self, request = std::move(request)] {
            if (self) self->present(request, ReportClose::toStage);
        },
        [self] {
            if (self) self->dismiss();
        },
        std::move(stillWanted));
}

// dismiss() alone reaches only the bubble on screen and a replay held by the gate; the stage has
// to be asked separately to take the request back.
void SpeechBubbleController::withdraw() {
    services_.stage->withdraw(this);
    dismiss();
}

void SpeechBubbleController::present(const Request& request, ReportClose previous) {
    if (services_.gate && services_.gate->isMenuOpen()) {
        // Replayed only if nothing happened to this controller meanwhile: a dismiss by the stage
        // (or anyone) raises the generation and voids it. The stage still counts this bubble as
        // current, so the replay must not report the previous bubble's close to it. The replay
        // asks the gate again: the menu may have opened anew since it closed.
        QPointer<SpeechBubbleController> self(this);
        // If this is 7 and a dismiss raises the generation to 8 while the menu is open, the replay
        // finds 7 and drops the request.
        const int deferredAt = generation_;
        services_.gate->hold([self, request, deferredAt] {
            if (self && self->generation_ == deferredAt) self->present(request, ReportClose::no);
        });
        // Nothing is closed yet: a previous bubble stays up, and onClose_ still belongs to it.
        return;
    }
    presentNow(request, previous);
}

void SpeechBubbleController::presentNow(const Request& request, ReportClose previous) {
    // Must come before onClose_ is set below, because close() runs and clears the callback stored
    // there; the other way round the new request would hear a close at once.
    close(previous);
    if (services_.gate) services_.gate->bubbleShown();
    onClose_ = request.onClose;
    const QString plain = BubbleText::plain(request.text);
    QPointer<SpeechBubbleController> self(this);

    std::optional<DrawnBubbleFactory::Made> made;
    if (services_.drawn) {
        // A drawn bubble's answers leave first (stage and caller told), then run the action.
        const auto leaveThen = [self](std::function<void()> action) {
            // The action runs even if the controller is gone by then; only the leave needs it.
            return [self, action] {
                if (self) self->leave();
                if (action) action();
            };
        };
        std::optional<DrawnBubbleButton> button;
        if (request.buttonTitle)
            button = DrawnBubbleButton{*request.buttonTitle, closesHint, leaveThen(request.onButton)};
        // Stays empty when the request has neither a second answer nor a link, so the factory can
        // tell no links from an empty list.
        std::optional<DrawnBubbleLinks> links;
        if (request.secondaryTitle || request.linkAction) {
            links.emplace();
            if (request.secondaryTitle)
                links->items.push_back({*request.secondaryTitle, closesHint, leaveThen(request.onSecondary), false});
            if (request.linkAction)
                links->items.push_back(
                    {request.linkAction->title, closesHint, leaveThen(request.linkAction->action), true});
        }
        made = services_.drawn->make(plain, accessibilityLabel(request.label, plain), request.label, std::move(links),
                                     std::move(button), request.above);
    }
    if (made) {
        panel_ = std::move(made->panel);
        drawnView_ = made->view;
        if (drawnView_) drawnView_->playShow();
    } else {
        showCloud(request, plain);
    }

    // close() has raised the generation once already: from 3 it goes to 4, and this bubble gets 5.
    // A timer left from the bubble at 3 then matches nothing.
    const int g = ++generation_;
    // A cloud shows no label, so it carries none for screen readers either.
    if (services_.announcer && panel_)
        services_.announcer->announce(panel_->window(), accessibilityLabel(made ? request.label : std::nullopt, plain),
                                      plain);
    services_.delay(request.duration, [self, g] {
        if (self) self->fadeOut(g);
    });
    // Last, so the caller hears of it when the panel, the announcement and the timer are all in
    // place.
    if (panel_ && request.onShown) request.onShown();
}

void SpeechBubbleController::showCloud(const Request& request, const QString& plain) {
    QPointer<SpeechBubbleController> self(this);
    std::vector<CloudBubbleContent::Button> buttons;
    // A cloud has one place for the button and the link. The button's title wins: a request with
    // the button "OK" and the link "More" shows just "OK", and "More" appears only when there is
    // no button title.
    const std::optional<QString> firstTitle =
        request.buttonTitle ? request.buttonTitle
                            : (request.linkAction ? std::optional<QString>(request.linkAction->title) : std::nullopt);
    if (firstTitle) {
        // The caller's answer first, then the bubble goes.
        std::function<void()> answer = request.onButton;
        if (!answer && request.linkAction) answer = request.linkAction->action;
        buttons.push_back({*firstTitle, closesHint, [self, answer] {
                               if (answer) answer();
                               if (self) self->dismiss();
                           }});
    }
    if (request.secondaryTitle)
        buttons.push_back({*request.secondaryTitle, closesHint, [self, onSecondary = request.onSecondary] {
                               // The bubble goes first, so this dismiss cannot take down a new one
                               // that the action brings up.
                               if (self) self->dismiss();
                               if (onSecondary) onSecondary();
                           }});
    // Read now, because the vector is moved into the panel before the wrap width is chosen and
    // could look empty by then.
    const bool hasButtons = !buttons.empty();
    // A cloud ignores the label.
    panel_ = CloudBubblePanel{plain, std::move(buttons), CloudBubbleContent::spacing,
                              hasButtons ? wrapWithButtons : wrapWithoutButtons, QStringLiteral("Mewtide: ") + plain}
                 .make(request.above, services_.appearance, services_.panels);
}

void SpeechBubbleController::fadeOut(int generation) {
    // The bubble this timer was started for has already closed or been replaced.
    if (generation != generation_) return;
    if (drawnView_) return leave();
    if (!panel_) return;
    // No start value is set, so the fade begins at the window's current opacity. The window is the
    // animation's parent, so the animation cannot outlive it.
    auto* animation = new QPropertyAnimation(panel_->window(), "windowOpacity", panel_->window());
    animation->setDuration(int(fadeDuration * 1000));
    animation->setEndValue(0.0);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    QPointer<SpeechBubbleController> self(this);
    // The generation stays the same during the fade, so an answer or a new bubble in that time
    // raises it and voids this dismiss.
    services_.delay(fadeDuration, [self, generation] {
        if (self && self->generation_ == generation) self->dismiss();
    });
}

void SpeechBubbleController::leave() {
    // A cloud, or a drawn bubble whose view is already destroyed, has no leave to play and closes
    // at once.
    if (!panel_ || !drawnView_) return dismiss();
    ++generation_;
    // Moved out before the stage and the caller are told, so both find this controller without a
    // bubble while the old one plays its leave elsewhere.
    auto panel = std::move(panel_);
    DrawnBubbleView* view = drawnView_;
    drawnView_.clear();
    DrawnBubbleFactory::leaveOrDiscard(services_.drawn, std::move(panel), view);
    services_.stage->closed(this);
    if (auto onClose = std::exchange(onClose_, nullptr)) onClose();
}

void SpeechBubbleController::dismiss() { close(ReportClose::toStage); }

void SpeechBubbleController::close(ReportClose report) {
    // Raised even with nothing on screen, which is how a dismiss voids a request waiting for the
    // menu to close.
    ++generation_;
    if (drawnView_) drawnView_->cancelPending();
    drawnView_.clear();
    if (panel_) DrawnBubbleFactory::discard(std::move(panel_));
    if (report == ReportClose::toStage) services_.stage->closed(this);
    // Emptied before the call, so a callback that closes again does not run itself a second time.
    // It runs whatever `report` says: that choice concerns the stage alone.
    if (auto onClose = std::exchange(onClose_, nullptr)) onClose();
}

}  // namespace whiskerly
