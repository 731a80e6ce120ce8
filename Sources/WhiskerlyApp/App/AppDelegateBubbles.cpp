// The composition root's speech bubbles: the stage and gate, the art, the delegate's bubble
// controllers, the reminders' bubble and the two presenters that speak unasked.

#include "App/AppDelegate.h"

#include "Platform/InputActivity.h"

#include "Activity/ShareWeek.h"
#include "Activity/WeekSummaries.h"
#include "Bubbles/BubbleArtLibrary.h"
#include "Bubbles/BubbleGate.h"
#include "Bubbles/BubbleStage.h"
#include "Bubbles/CatHead.h"
#include "Bubbles/CatHeadScan.h"
#include "Bubbles/DrawnBubbleFactory.h"
#include "Bubbles/PresenterBubble.h"
#include "Bubbles/ReminderBubbleController.h"
#include "Bubbles/SpeechBubbleController.h"
#include "Bubbles/SuggestionBubblePresenter.h"
#include "MainWindow/DashboardModel.h"
#include "Bubbles/UnaskedBubbleRules.h"
#include "Bubbles/WrapUpPresenter.h"
#include "Desktop/CatController.h"
#include "Desktop/OverlayPanelController.h"
#include "Desktop/OverlayWindow.h"
#include "Focus/FocusController.h"
#include "Lines/CatLineService.h"
#include "Platform/AccessibilityAnnouncer.h"
#include "Platform/InputRegion.h"
#include "Platform/Log.h"
#include "Platform/ResourceBundle.h"
#include "Platform/SystemAppearance.h"
#include "Platform/X11InputRegion.h"
#include "Reminders/JSONFileHistoryStore.h"
#include "Reminders/NotificationPresenting.h"
#include "Reminders/ReminderCoordinator.h"
#include "Settings/UserDefaultsPreferencesRepository.h"

#include <QPointer>
#include <QUuid>

namespace whiskerly {

namespace {

void bubbleStep(const char* name) { qCDebug(Log::launch).noquote() << "Launch step:" << name; }

// False both for a controller that has not been built yet and for one without a panel, so
// speakingState may be asked before buildBubbles has run.
bool hasPanel(const std::unique_ptr<SpeechBubbleController>& bubble) { return bubble && bubble->panel(); }

// The reminder bubble as the coordinator expects it: a presentation is kept back only while the
// cat's menu is open. The gate itself runs a presentation at once when the menu is closed, which
// would have the coordinator's own retry call itself without end.
class MenuDeferringReminderBubble final : public ReminderBubble {
public:
    // Takes over the controller's single onAction slot and passes each action on to this object's
    // own onAction. That one is read when the action happens, so the coordinator may set it after
    // construction; until then actions are dropped.
    MenuDeferringReminderBubble(ReminderBubbleController& bubble, BubbleGate& gate) : bubble_(&bubble), gate_(gate) {
        bubble_->onAction = [this](ReminderUserAction action, QUuid id) {
            if (onAction) onAction(action, id);
        };
    }
    // The callback captures `this`, so it has to be cleared while the controller lives on. In the
    // delegate that is the normal case: remindersBubble_ is declared after reminderBubble_ and is
    // therefore destroyed first.
    ~MenuDeferringReminderBubble() override {
        if (bubble_) bubble_->onAction = nullptr;
    }

    void show(const ReminderOccurrence& occurrence, const QString& text, qint64 snoozeMinutes) override {
        if (bubble_) bubble_->show(occurrence, text, snoozeMinutes);
    }
    void dismiss() override {
        if (bubble_) bubble_->dismiss();
    }
    bool isOnScreen() const override { return bubble_ && bubble_->isOnScreen(); }
    // False means `action` was neither kept nor run, and the caller carries on by itself. With the
    // menu open the gate takes the action over and its answer is returned.
    bool deferWhileMenuOpen(std::function<void()> action) override {
        if (!gate_.isMenuOpen()) return false;
        return gate_.hold(std::move(action));
    }

private:
    // Guarded, because each call may come after the controller has gone; show and dismiss then do
    // nothing and isOnScreen is false.
    QPointer<ReminderBubbleController> bubble_;
    // A plain reference without a guard: the gate must outlive this object, which the order of the
    // delegate's members ensures.
    BubbleGate& gate_;
};

}  // namespace

// Has to run before buildBubbles, which hands out pointers to the stage and dereferences the gate.
// The stage is held here, before any controller exists that could use it.
void AppDelegate::holdBubbleStage() {
    bubbleStep("bubble stage");
    bubbleStage_ = std::make_unique<BubbleStage>();
    bubbleGate_ = std::make_unique<BubbleGate>();
    bubbleStage_->hold();
}

// Has to run before buildBubbles, which dereferences bubbleArt_. Loading may finish later; its end
// is reported as one part of launch readiness.
void AppDelegate::loadBubbleArt() {
    bubbleStep("bubble art");
    auto bundle = ResourceBundle::locate();
    // Without a resource bundle the library is still made, with an empty list of roots, so the
    // reference the bubble factory takes is valid either way.
    bubbleArt_ = std::make_unique<BubbleArtLibrary>(bundle ? bundle->roots() : QStringList(), systemAppearance_.get());
    QPointer<AppDelegate> self(this);
    // Marked from the main queue even when the art is ready at once, so that launch readiness
    // never completes inside the launch sequence.
    bubbleArt_->load([self] {
        // Checked before posting, because invokeMethod needs a live receiver; the delegate may
        // have gone while the art was loading.
        if (!self) return;
        QMetaObject::invokeMethod(self, [self] {
            if (self) self->markLaunchPart(LaunchReadiness::Part::bubbleArt);
        }, Qt::QueuedConnection);
    });
}

// Builds from the bottom up: head, scan, panel surroundings, factory, shared services, then the
// controllers. The stage, gate and art must exist already, and so must the overlay controller and
// the desktop if there are to be any, because several choices here test them once and are not made
// again.
void AppDelegate::buildBubbles() {
    bubbleStep("speech bubbles");
    QPointer<AppDelegate> self(this);
    catHead_ = std::make_unique<CatHead>();
    headScan_ = std::make_unique<CatHeadScan>(*catHead_);
    announcer_ = std::make_unique<AccessibilityAnnouncer>();
    // Stays null without a desktop cat. It must be set before `panels` copies the raw pointer
    // below.
    if (overlayController_) inputRegion_ = X11InputRegion::fromQt();

    // The raw pointers are fixed now and owned by the delegate, whereas the callbacks look their
    // objects up on each call and so follow the cat's current state. Without a cat they answer
    // with fallbacks: not facing left, all workspaces, no frame.
    BubblePanelEnvironment panels;
    panels.head = catHead_.get();
    panels.inputRegion = inputRegion_.get();
    panels.windowing = desktop_ ? desktop_->windowing.get() : nullptr;
    panels.facingLeft = [self] {
        return self && self->overlayController_ && self->overlayController_->facing() == CatFacing::left;
    };
    panels.workspaceMode = [self] {
        return self && self->overlayController_ ? self->overlayController_->panel().workspaceMode()
                                                : WorkspaceMode::allWorkspaces;
    };
    // The panel's own idea of where it put the cat: what Qt reports can lag behind, or be the
    // window manager's frame.
    panels.anchorFrame = [self]() -> std::optional<Rect> {
        if (!self || !self->overlayController_) return std::nullopt;
        return self->overlayController_->frame();
    };
    // Counted only while the input activity listens; otherwise its counts stand still.
    panels.pointerEvents = [self]() -> std::optional<quint32> {
        // Looked up anew on each call. No value, rather than zero, lets the reader tell that
        // nothing is counting from a count that has not moved.
        InputActivity* activity = self && self->desktop_ ? self->desktop_->inputActivity.get() : nullptr;
        if (!activity || !activity->isAvailable()) return std::nullopt;
        return activity->counts().pointerEvents;
    };
    drawnBubbles_ = std::make_unique<DrawnBubbleFactory>(*bubbleArt_, systemAppearance_.get(), panels);
    // One set of services for all the controllers below, so that they share the same stage, gate
    // and factory. `panels` is complete by now; fields set after this line would not reach the
    // copy held here.
    const BubblePresenterServices services{bubbleStage_.get(), bubbleGate_.get(), drawnBubbles_.get(),
                                           announcer_.get(),   systemAppearance_.get(), panels, {}};
    petBubble_ = std::make_unique<SpeechBubbleController>(BubbleKind::pet, services);
    wrapUpBubble_ = std::make_unique<SpeechBubbleController>(BubbleKind::wrapUp, services);
    suggestionBubble_ = std::make_unique<SpeechBubbleController>(BubbleKind::suggestion, services);
    // Has the wrap-up kind but is a controller of its own, so the wrapUpBubbleOnScreen flag in
    // speakingState does not cover it.
    selfCheckBubble_ = std::make_unique<SpeechBubbleController>(BubbleKind::wrapUp, services);
    // Without a cat there is nothing to hang a reminder from: reminders stay notifications.
    if (overlayController_)
    {
        reminderBubble_ = std::make_unique<ReminderBubbleController>(
            services, [self]() -> QWidget* { return self ? self->catWindow() : nullptr; });
        // Made last, since it refers to both the controller and the gate. It exists exactly when
        // reminderBubble_ does.
        remindersBubble_ = std::make_unique<MenuDeferringReminderBubble>(*reminderBubble_, *bubbleGate_);
    }
}

ReminderBubble& AppDelegate::remindersBubble() { return remindersBubble_ ? *remindersBubble_ : bubble_; }

// Does nothing if the coordinator does not exist yet, so it must be called after that is built.
// The announcer is looked up for each text, and may therefore be made later; texts before then are
// dropped.
void AppDelegate::announceReminders() {
    if (!reminderCoordinator_) return;
    QPointer<AppDelegate> self(this);
    reminderCoordinator_->announce = [self](const QString& text) {
        if (self && self->announcer_) self->announcer_->announce(text);
    };
}

// May be called at any point of the launch, as each part is skipped while null. The focus bubble
// belongs to the focus controller and is reached through it. The leaving panel is looked up last,
// after all the withdrawals.
void AppDelegate::withdrawSpeechBubbles() {
    for (auto* bubble : {petBubble_.get(), wrapUpBubble_.get(), suggestionBubble_.get()})
        if (bubble) bubble->withdraw();
    if (focusController_) focusController_->bubble().withdraw();
    // A drawn bubble that is still playing its leave goes at once too.
    if (drawnBubbles_)
        if (AnchoredBubblePanel* leaving = drawnBubbles_->leavingPanel()) leaving->close();
}

// Collected afresh on each call, so the rules judge the moment of showing and not the moment the
// presenters were built. Parts that do not exist leave their fields at the defaults; hasCat tells
// a missing cat from one whose flags are all at rest.
SpeakingState AppDelegate::speakingState() const {
    SpeakingState state;
    state.hasCat = catController_ != nullptr;
    if (catController_) {
        state.catHidden = catController_->isHidden();
        state.frozen = catController_->isFrozen();
        state.screenLocked = catController_->isScreenLocked();
        state.napping = catController_->isNapping();
    }
    if (focusController_) {
        state.focusPhase = focusController_->phase();
        state.focusBubbleOnScreen = focusController_->bubble().panel() != nullptr;
    }
    state.reminderBubbleOnScreen = reminderBubble_ && reminderBubble_->isOnScreen();
    // Separate from the bubble's flag, because a reminder can be active with no bubble on screen,
    // for instance without a cat, when it goes out as a notification.
    state.reminderActive = reminderCoordinator_ && reminderCoordinator_->hasActiveReminder();
    state.petBubbleOnScreen = hasPanel(petBubble_);
    state.wrapUpBubbleOnScreen = hasPanel(wrapUpBubble_);
    return state;
}

// Wraps a controller in the callbacks a presenter knows, so presenters do not depend on the
// controller's type. The callbacks hold a guarded pointer: once the controller has gone, show and
// dismiss do nothing and isOnScreen answers false.
PresenterBubble AppDelegate::speaking(SpeechBubbleController& bubble) {
    QPointer<SpeechBubbleController> controller(&bubble);
    PresenterBubble presenter;
    presenter.show = [controller](SpeechBubbleRequest request) {
        if (!controller) return;
        // Translates field by field. The request was taken by value, so its callbacks can be moved
        // out; a field added to one type has to be copied here too or it is lost.
        SpeechBubbleController::Request shown;
        shown.text = request.text;
        shown.buttonTitle = request.buttonTitle;
        shown.duration = request.duration;
        shown.above = request.above.data();
        shown.onButton = std::move(request.onButton);
        shown.secondaryTitle = request.secondaryTitle;
        shown.onSecondary = std::move(request.onSecondary);
        shown.onClose = std::move(request.onClose);
        shown.onShown = std::move(request.onShown);
        shown.label = request.label;
        if (request.link) shown.linkAction = SpeechBubbleController::LinkAction{request.link->title, request.link->action};
        controller->show(std::move(shown), std::move(request.stillWanted));
    };
    presenter.isOnScreen = [controller] { return controller && controller->panel(); };
    presenter.dismiss = [controller] {
        if (controller) controller->dismiss();
    };
    return presenter;
}

// The panel belongs to the overlay controller. The bubbles are given callbacks that ask for it
// when needed instead of keeping this pointer.
QWidget* AppDelegate::catWindow() const {
    return overlayController_ ? &overlayController_->panel() : nullptr;
}

// With a cat, the controller decides when `show` runs, so callers put everything that depends on
// the cat being awake inside it and do not count on it having run on return.
void AppDelegate::wakeCatToTalk(std::function<void()> show) {
    if (catController_)
        catController_->wakeToTalk(std::move(show));
    else
        show();
}

// Falls back to the fixed prompt for the kind while there is no line service, so there is a line
// in either case.
QString AppDelegate::suggestionLine(ReminderKind kind) const {
    return lineService_ ? lineService_->reminderLine(kind) : promptText(kind);
}

// The settings store, the history, the wrap-up bubble and the idle time are dereferenced
// unchecked, so all four must exist first. What may be missing, such as the cat or the focus
// timer, is tested inside the callbacks each time.
void AppDelegate::buildWrapUpPresenter() {
    bubbleStep("daily wrap-up");
    QPointer<AppDelegate> self(this);
    // Without a line service `done` is not called, so no line reaches the presenter.
    auto writeLine = [self](const WrapUpCounts& counts, std::function<void(const QString&)> done) {
        if (self && self->lineService_) self->lineService_->wrapUpLine(counts, std::move(done));
    };
    auto anchor = [self]() -> QWidget* { return self ? self->catWindow() : nullptr; };
    auto canShow = [self] { return self && UnaskedBubbleRules::wrapUpMayShow(self->speakingState()); };
    wrapUpPresenter_ = std::make_unique<WrapUpPresenter>(*settingsStore_, *history_, std::move(writeLine),
                                                         speaking(*wrapUpBubble_), std::move(anchor),
                                                         std::move(canShow), calendar_, standardDefaults_, *idleTime_);
    // If the delegate has gone, `show` still runs, just without waking a cat.
    wrapUpPresenter_->beforeShow = [self](std::function<void()> show) {
        if (self)
            self->wakeCatToTalk(std::move(show));
        else
            show();
    };
    // False without a cat as well: it means a cat that exists and is hidden.
    wrapUpPresenter_->catHidden = [self] { return self && self->catController_ && self->catController_->isHidden(); };
    // Needs both the user's own setting and the system's permission: switched on in the settings
    // but not authorized gives false.
    wrapUpPresenter_->notificationsAllowed = [self] {
        if (!self || !self->settingsStore_ || !self->notifications_) return false;
        return self->settingsStore_->preferences().reminders.notificationsEnabled &&
               self->notifications_->authorization() == NotificationAuthorization::authorized;
    };
    wrapUpPresenter_->notify = [self](const QString& line) {
        if (self && self->notifications_)
            self->notifications_->postMessage(QStringLiteral("wrapup"), QStringLiteral("Mewtide"), line);
    };
    wrapUpPresenter_->focusCompletedToday = [self] {
        if (!self || !self->focusController_) return 0;
        // Refreshed before reading, so that the count is the one for the current day.
        self->focusController_->refreshToday();
        return self->focusController_->todayCompleted();
    };
    // This week's share card, without a streak: at least 60 % of what the week asks for so far.
    wrapUpPresenter_->weekIsGood = [self] {
        return self && self->weekSummaries_ && self->weekSummaries_->isGoodWeek();
    };
    wrapUpPresenter_->shareWeek = [self] {
        if (!self) return;
        // The file comes back later through the queue, so the delegate is checked again. No file
        // is passed on as well, and left to present to handle.
        self->shareWeekFile([self](const std::optional<QString>& file) {
            if (self) self->shareWeek()->present(file);
        });
    };
    // Last, so that every hook above is in place before the presenter begins its work.
    wrapUpPresenter_->start();
}

// Needs the settings store and the suggestion bubble, both dereferenced unchecked. The coordinator
// and the dashboard are looked up on each use, so either may be made after this step.
void AppDelegate::buildSuggestionPresenter() {
    bubbleStep("suggestions");
    QPointer<AppDelegate> self(this);
    auto snapshot = [self] {
        // Taken at the delegate's wall clock, the one reminders run on, not at the steady clock of
        // the cat. Without a coordinator the snapshot is a default one.
        return self && self->reminderCoordinator_ ? self->reminderCoordinator_->scheduler().snapshot(self->clock_.now())
                                                  : SchedulerSnapshot{};
    };
    auto line = [self](ReminderKind kind) { return self ? self->suggestionLine(kind) : promptText(kind); };
    auto anchor = [self]() -> QWidget* { return self ? self->catWindow() : nullptr; };
    auto canShow = [self] { return self && UnaskedBubbleRules::suggestionMayShow(self->speakingState()); };
    // Through the dashboard, which forgets the suggestion just taken and refreshes.
    auto doNow = [self](ReminderKind kind) {
        if (!self) return;
        // The dashboard goes first; the coordinator is asked directly only while there is no
        // dashboard, so the reminder is acted on once and not twice.
        if (self->dashboard_)
            self->dashboard_->doNow(kind);
        else if (self->reminderCoordinator_)
            self->reminderCoordinator_->doNow(kind);
    };
    suggestionPresenter_ = std::make_unique<SuggestionBubblePresenter>(
        std::move(snapshot), *settingsStore_, speaking(*suggestionBubble_), std::move(line), std::move(anchor),
        std::move(canShow), std::move(doNow));
    suggestionPresenter_->beforeShow = [self](std::function<void()> show) {
        if (self)
            self->wakeCatToTalk(std::move(show));
        else
            show();
    };
    suggestionPresenter_->start();
}

// Needs the gate from holdBubbleStage. One hook is enough because the controllers share this gate;
// the cat is looked up at each bubble, and without one nothing happens.
void AppDelegate::connectBubbleGate() {
    bubbleStep("bubble gate");
    QPointer<AppDelegate> self(this);
    bubbleGate_->onBubbleShown = [self] {
        if (self && self->catController_) self->catController_->lookAtYou(0);
    };
}

}  // namespace whiskerly
