// The composition root's side of the user's contact with the cat: petting, the cat menu and its
// actions, sad moments after a skipped or snoozed reminder, and stepping out of the way.

#include "App/AppDelegate.h"

#include "App/CatInteractions.h"
#include "App/CatMenuFocusAdapter.h"
#include "Bubbles/BubbleGate.h"
#include "Bubbles/ReminderBubbleController.h"
#include "Bubbles/SpeechBubbleController.h"
#include "Desktop/CatController.h"
#include "Desktop/CatMenuController.h"
#include "Desktop/CatMenuView.h"
#include "Desktop/DisplayManager.h"
#include "Desktop/OutOfTheWayController.h"
#include "Desktop/OverlayCatPanel.h"
#include "Desktop/OverlayPanelController.h"
#include "Desktop/PanelMovers.h"
#include "Desktop/PresenceMonitor.h"
#include "Focus/FocusController.h"
#include "Lines/CatLineService.h"
#include "Lines/LineVoiceName.h"
#include "MainWindow/DashboardModel.h"
#include "Platform/AtspiAccessibilityProbe.h"
#include "Platform/Debouncer.h"
#include "Platform/FullScreenWatch.h"
#include "Platform/InputActivity.h"
#include "Platform/Log.h"
#include "Platform/RandomSource.h"
#include "Platform/ScreenGeometry.h"
#include "Platform/CoordinatorTimer.h"
#include "Reminders/ReminderCoordinator.h"
#include "Settings/UserDefaultsPreferencesRepository.h"
#include "Sounds/CatSounds.h"

#include <QCoreApplication>
#include <QPointer>

namespace whiskerly {

namespace {

// Logs in the launch category at debug level, so the step shows up only where that level is
// enabled. noquote keeps the name free of quotation marks.
void contactStep(const char* name) { qCDebug(Log::launch).noquote() << "Launch step:" << name; }

}  // namespace

// Builds a table of closures for CatInteractions and then points the cat panel's hooks at that
// object. Each closure looks up its member through self when it is called, so a controller made
// after this call is still found, and one that is gone yields a neutral answer. The panel hooks
// are different: overlayController_ must exist by now, or clicks and the context menu stay
// unconnected.
void AppDelegate::connectCatContact() {
    QPointer<AppDelegate> self(this);
    CatInteractions::Collaborators c;

    // Without a controller the cat counts as idle, awake and not hidden, so callers need no
    // separate case for a missing cat.
    c.cat.state = [self] { return self && self->catController_ ? self->catController_->state() : CatState::idle; };
    c.cat.isNapping = [self] { return self && self->catController_ && self->catController_->isNapping(); };
    c.cat.isHidden = [self] { return self && self->catController_ && self->catController_->isHidden(); };
    c.cat.interrupt = [self](CatInterrupt what) {
        if (self && self->catController_) self->catController_->interrupt(what);
    };
    c.cat.hopDown = [self](const ScreenInfo& screen) {
        if (self && self->catController_) self->catController_->hopDown(screen);
    };
    // The result tells the caller whether the cat took up the sad pose; a missing controller gives
    // false. The flag picks how the seconds are read: true passes SadLength::finishingPass, false
    // passes SadLength::exact.
    c.cat.beSad = [self](double seconds, bool finishingPass) {
        return self && self->catController_ &&
               self->catController_->beSad(seconds, finishingPass ? CatBehaviorEngine::SadLength::finishingPass
                                                                  : CatBehaviorEngine::SadLength::exact);
    };
    // The answer comes from the panel's placement mover, while the hop itself goes through
    // catController_, so the two calls depend on different objects being present.
    c.cat.canHopDown = [self](const ScreenInfo& screen) {
        return self && self->overlayController_ && self->overlayController_->movers().placement.canHopDown(screen);
    };
    // Asks for the screen the panel is on now and falls back to the last screen it was placed on.
    // No id at all comes back when there is no overlay controller, even if catPanel_ could still
    // name one.
    c.cat.screenID = [self]() -> std::optional<QString> {
        if (!self || !self->overlayController_) return std::nullopt;
        if (const auto screen = self->overlayController_->currentScreen()) return screen->id;
        return self->catPanel_ ? self->catPanel_->lastPlacedScreenID() : std::nullopt;
    };

    // The reminder bubble is asked whether it is on screen. The three checks after it take the
    // existence of a panel as the sign that the bubble is shown.
    c.bubbles.reminderShown = [self] { return self && self->reminderBubble_ && self->reminderBubble_->isOnScreen(); };
    c.bubbles.focusShown = [self] {
        return self && self->focusController_ && self->focusController_->bubble().panel();
    };
    c.bubbles.wrapUpShown = [self] { return self && self->wrapUpBubble_ && self->wrapUpBubble_->panel(); };
    c.bubbles.petShown = [self] { return self && self->petBubble_ && self->petBubble_->panel(); };
    c.bubbles.dismissPet = [self] {
        if (self && self->petBubble_) self->petBubble_->dismiss();
    };
    // Shows a line above the cat for the given number of seconds, with a Dismiss button. The
    // window is looked up on each request, so the bubble is tied to the cat window of that moment.
    c.bubbles.requestPet = [self](const QString& text, double seconds) {
        if (!self || !self->petBubble_) return;
        SpeechBubbleController::Request request;
        request.text = text;
        request.duration = seconds;
        request.above = self->catWindow();
        request.secondaryTitle = QStringLiteral("Dismiss");
        self->petBubble_->show(std::move(request));
    };

    // Three answers are possible: on, off, and no value when there is no settings store.
    // Collapsing the last into false would hide that the setting could not be read.
    c.petSoundOn = [self]() -> std::optional<bool> {
        if (!self || !self->settingsStore_) return std::nullopt;
        return self->settingsStore_->preferences().petSound;
    };
    c.showFeelings = [self]() -> std::optional<bool> {
        if (!self || !self->settingsStore_) return std::nullopt;
        return self->settingsStore_->preferences().showFeelings;
    };
    // The sound is read from the current choices at each pet, so a newly picked sound is used
    // without reconnecting anything.
    c.playPetSound = [self] {
        if (self && self->sounds_) self->sounds_->play(self->sounds_->choices().pet);
    };
    // An empty string stands for having no line to say, which is what a missing line service
    // gives.
    c.petLine = [self](int recentPets) {
        return self && self->lineService_ ? self->lineService_->petLine(recentPets) : QString();
    };
    // The voice is derived from the settings on each call, so a changed setting affects the next
    // line. Without a store the line passes through unchanged.
    c.voice = [self](const QString& line) {
        return self && self->settingsStore_ ? lineVoice(*self->settingsStore_).apply(line) : line;
    };
    c.screens = [self] {
        return self && self->desktop_ ? self->desktop_->screens->screens() : std::vector<ScreenInfo>{};
    };
    // No value means that there is no display manager or that it has no chosen screen; the caller
    // cannot tell the two apart.
    c.chosenScreen = [self]() -> std::optional<ScreenInfo> {
        return self && self->displayManager_ ? self->displayManager_->chosenScreen() : std::nullopt;
    };
    c.openMenu = [self](Point at, QWidget* view, bool showsHopDown) {
        if (self) self->openCatMenu(at, view, showsHopDown);
    };
    c.showMainWindow = [self](const QString& page) {
        if (self) self->showMainWindowNamed(page);
    };

    // The random source has to be made before the next statement, which dereferences it. It is a
    // member because CatInteractions is handed the object itself and not the owning pointer.
    petRandom_ = std::make_unique<SystemRandomSource>();
    catInteractions_ = std::make_unique<CatInteractions>(std::move(c), steadyClock_, *petRandom_);
    // The delay comes from CatInteractions, which keeps the click timing beside the petting rules
    // it belongs to.
    petDebounce_ = std::make_unique<Debouncer<MainQueueWorkItem>>(
        makeMainQueueDebouncer(CatInteractions::clickDebounceSeconds));

    // Without a panel there is nothing to click, but catInteractions_ already exists by this
    // point, so sad moments can still reach it.
    if (!overlayController_) return;
    // A burst of clicks pets once, after the last.
    overlayController_->onClick = [self] {
        if (!self || !self->petDebounce_) return;
        // The inner closure runs after the delay, when the delegate or catInteractions_ may be
        // gone, so it repeats the checks made at the click. With three quick clicks, call runs
        // three times and petCat once.
        self->petDebounce_->call([self] {
            if (self && self->catInteractions_) self->catInteractions_->petCat();
        });
    };
    // Actions from the panel go to the same handler as those of the cat menu built in openCatMenu,
    // so an action behaves alike from either place.
    overlayController_->onContextMenuAction = [self](CatContextAction action) {
        if (self && self->catInteractions_) self->catInteractions_->handleContextMenuAction(action);
    };
    // This is a round trip: CatInteractions decides whether to offer hopping down, then comes back
    // through its openMenu closure to openCatMenu.
    overlayController_->onShowCatMenu = [self](Point at, QWidget* view) {
        if (self && self->catInteractions_) self->catInteractions_->showCatMenu(at, view);
    };
}

void AppDelegate::openCatMenu(Point at, QWidget* view, bool showsHopDown) {
    // Without a focus timer or a dashboard the settings store is enough: with no tray this menu
    // is the one way into the application.
    if (!settingsStore_ || !desktop_ || !desktop_->screens) return;
    // The controller is built at the first opening and reused afterwards. It receives the focus
    // adapter and dashboard pointers as they are at that moment, and either may be null. Replacing
    // one of those objects later would leave this menu holding the old pointer.
    if (!catMenu_) {
        QPointer<AppDelegate> self(this);
        catMenu_ = std::make_unique<CatMenuController>(*settingsStore_, *desktop_->screens, catMenuFocus_.get(),
                                                       dashboard_.get());
        catMenu_->onAction = [self](CatContextAction action) {
            if (self && self->catInteractions_) self->catInteractions_->handleContextMenuAction(action);
        };
        // Holding and releasing form a pair around the open menu. An opening reported to the
        // bubble gate without its closing would leave the gate believing that the menu is still
        // up.
        catMenu_->holdBubbles = [self] {
            if (self && self->bubbleGate_) self->bubbleGate_->menuOpened();
        };
        catMenu_->releaseBubbles = [self] {
            if (self && self->bubbleGate_) self->bubbleGate_->menuClosed();
        };
        // Asked through a closure and not stored as a flag, because whether the main window can be
        // shown may change between two openings.
        catMenu_->canShowMainWindow = [self] { return self && self->canShowMainWindow(); };
        // No image is returned once the delegate is gone; otherwise the pose comes from the look
        // selected at the time of the call.
        catMenu_->catPose = [self](const QString& clip) -> std::optional<QImage> {
            return self ? self->selectedCatPose(clip) : std::nullopt;
        };
    }
    // The hop-down choice is passed on each opening and not at construction, since the cat may
    // have moved since the menu was last shown.
    catMenu_->show(at, view, showsHopDown ? CatMenuController::HopDown::offered : CatMenuController::HopDown::hidden);
}

// Adds a sad moment to the coordinator's skip and snooze hooks while keeping the handlers already
// there. Call it once per coordinator: a second call would wrap the first wrapper, and one skipped
// reminder would then ask for two sad moments. Code that later assigns either hook outright drops
// this handler.
void AppDelegate::connectSadMoments() {
    if (!reminderCoordinator_) return;
    contactStep("sad moments");
    QPointer<AppDelegate> self(this);
    // After whatever was listening before.
    reminderCoordinator_->onSkipped = [self, earlier = std::move(reminderCoordinator_->onSkipped)] {
        // The earlier handler was moved into the closure before the hook was overwritten, so it
        // survives the assignment. It may be empty, and calling an empty std::function would
        // throw.
        if (earlier) earlier();
        if (self && self->catInteractions_) self->catInteractions_->showSadMoment(SadMoment::Trigger::skippedReminder);
    };
    reminderCoordinator_->onSnoozed = [self, earlier = std::move(reminderCoordinator_->onSnoozed)] {
        if (earlier) earlier();
        if (self && self->catInteractions_) self->catInteractions_->showSadMoment(SadMoment::Trigger::snoozedReminder);
    };
}

// Lets the cat give way to the pointer, the caret and typing. It needs the cat, its panel and the
// desktop services, and does nothing if one is missing. The order matters: the probe is built
// first because the controller gets its pointer, then the hooks are chained, and the two are
// started last.
void AppDelegate::startOutOfTheWay() {
    if (!catController_ || !overlayController_ || !desktop_) return;
    QPointer<AppDelegate> self(this);

    OutOfTheWayController::Cat cat;
    // State and napping are read together in one call, so the controller judges a matching pair.
    // No value means that there is no cat to move.
    cat.mood = [self]() -> std::optional<OutOfTheWayController::CatMood> {
        if (!self || !self->catController_) return std::nullopt;
        return OutOfTheWayController::CatMood{self->catController_->state(), self->catController_->isNapping()};
    };
    // The same flag is translated in the same way here and in stepAside below. If the two mappings
    // differed, the check would approve one style and the cat would use the other.
    cat.canStepAside = [self](bool hopping) {
        return self && self->catController_ &&
               self->catController_->canStepAside(hopping ? CatController::StepStyle::hop
                                                          : CatController::StepStyle::walk);
    };
    cat.stepAside = [self](const OutOfTheWayMove& move, bool hop) {
        if (self && self->catController_)
            self->catController_->stepAside(move, hop ? CatController::StepStyle::hop : CatController::StepStyle::walk);
    };

    OutOfTheWayController::Panel panel;
    // No value is returned in place of an empty rectangle, so a missing panel cannot be mistaken
    // for one of zero size at the origin.
    panel.frame = [self]() -> std::optional<Rect> {
        if (!self || !self->overlayController_) return std::nullopt;
        return self->overlayController_->frame();
    };
    panel.surfaces = [self]() -> std::optional<CatPanel::OutOfTheWaySurfaces> {
        if (!self || !self->catPanel_) return std::nullopt;
        return self->catPanel_->surfacesForOutOfTheWay();
    };
    // A missing panel answers false, so the point is then treated as being off the dock.
    panel.isOnDock = [self](ScreenPoint point) {
        return self && self->overlayController_ &&
               self->overlayController_->movers().placement.isOnDock(point);
    };

    // The caret and the controls under the cat come from the accessibility bus, our own
    // elements left out.
    accessibilityProbe_ = std::make_unique<AtspiAccessibilityProbe>(environment_.sessionBus, 100, 200,
                                                                    QCoreApplication::applicationPid());
    // Activity, probe, screens, clock and random are borrowed pointers. Their owners are this
    // delegate's members, which must outlive outOfTheWay_ or be replaced together with it.
    OutOfTheWayController::Services services;
    services.activity = desktop_->inputActivity.get();
    services.probe = accessibilityProbe_.get();
    services.screens = desktop_->screens.get();
    services.clock = &steadyClock_;
    services.random = random_.get();
    // Each call makes a fresh timer that belongs to the caller, so timers running at the same time
    // do not disturb one another.
    services.timers = [] { return std::make_unique<QtCoordinatorTimer>(); };

    outOfTheWay_ = std::make_unique<OutOfTheWayController>(std::move(cat), std::move(panel), std::move(services));
    // Read from the preferences on each call, so changes apply without a restart. Without a store
    // the default-constructed settings are used.
    outOfTheWay_->settings = [self] {
        return self && self->settingsStore_ ? self->settingsStore_->preferences().outOfTheWay : OutOfTheWaySettings();
    };
    // The process id is taken from the active window known to the full-screen watch. No value is
    // given when there is no watch, no active window, or a window without a known process, so
    // callers must not treat a missing id as process 0.
    outOfTheWay_->frontmostPid = [self]() -> std::optional<qint64> {
        if (!self || !self->desktop_ || !self->desktop_->fullScreen) return std::nullopt;
        const auto active = self->desktop_->fullScreen->activeWindow();
        if (!active || !active->processID) return std::nullopt;
        return qint64(*active->processID);
    };

    // This hook and the three after it are chained as in connectSadMoments: the earlier handler
    // runs first, then outOfTheWay_ hears the same event. Running this method twice would nest the
    // handlers and report each event twice.
    overlayController_->onHoverChanged = [self, earlier = std::move(overlayController_->onHoverChanged)](bool inside) {
        if (earlier) earlier(inside);
        if (self && self->outOfTheWay_) self->outOfTheWay_->pointerHoverChanged(inside);
    };
    overlayController_->onClickFrame = [self, earlier = std::move(overlayController_->onClickFrame)](Rect frame) {
        if (earlier) earlier(frame);
        if (self && self->outOfTheWay_) self->outOfTheWay_->catClicked(frame);
    };
    // The drawing state is passed on so that the pointer is watched in step with whether the cat
    // is being rendered.
    overlayController_->onRenderingChanged = [self,
                                              earlier = std::move(overlayController_->onRenderingChanged)](bool drawing) {
        if (earlier) earlier(drawing);
        if (self && self->outOfTheWay_) self->outOfTheWay_->updatePointerWatching(drawing);
    };
    // The presence monitor is optional. Without it the rest still works, but typing is not
    // reported through this hook.
    if (presenceMonitor_)
        presenceMonitor_->onTypingPoll = [self, earlier = std::move(presenceMonitor_->onTypingPoll)] {
            if (earlier) earlier();
            if (self && self->outOfTheWay_) self->outOfTheWay_->typingActivity();
        };
    // Started after the hooks are in place, and the probe before the controller that was given its
    // pointer.
    accessibilityProbe_->start();
    outOfTheWay_->start();
}

}  // namespace whiskerly
