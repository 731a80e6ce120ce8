/*
 * Ties the tray icon to the panel that opens beside it. The constructor fills the view model with
 * providers and actions that reach into this controller, the store and the coordinator; activating
 * the icon then toggles the popover, built on first opening and kept for later ones. Opening
 * refreshes the model and starts the dashboard, and the popover's hidden callback stops it again.
 * The icon is drawn separately, from the reminder snapshot, the focus ring and the pulse;
 * refresh() doesn't touch it.
 */
#include "StatusItem/StatusPopoverController.h"

#include "Desktop/CatController.h"
#include "Desktop/CatMenuFocus.h"
#include "Desktop/CatMenuDashboard.h"
#include "Platform/Log.h"
#include "Platform/StatusItem.h"
#include "Reminders/PauseLength.h"
#include "Reminders/ReminderCoordinator.h"
#include "Settings/SettingsStore.h"
#include "StatusItem/StatusPanelModel.h"
#include "StatusItem/StatusPanelView.h"
#include "StatusItem/StatusPanelViewModel.h"
#include "Theme/Popover.h"
#include "Theme/ThemeEnvironment.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace whiskerly {

namespace {

StatusPanelInput panelInput(const SettingsStore& store, const ReminderCoordinator& coordinator,
                            const CatController* cat) {
    StatusPanelInput input;
    input.snapshot = coordinator.scheduler().snapshot(coordinator.clock().now());
    input.reminders = store.preferences().reminders;
    if (cat) {
        input.userHidden = cat->visibility().userHidden;
        input.safeModeHidden = cat->visibility().safeModeHidden;
    }
    return input;
}

}  // namespace

StatusPopoverController::StatusPopoverController(Collaborators collaborators, std::unique_ptr<StatusItem> item,
                                                 QObject* parent)
    : QObject(parent), c_(collaborators), item_(std::move(item)) {
    Q_ASSERT(c_.store && c_.coordinator && item_);
    // Falls back to the coordinator's own clock and calendar, so the panel and the scheduler agree
    // on the time; the view needs both.
    if (!c_.clock) c_.clock = &c_.coordinator->clock();
    if (!c_.calendar) c_.calendar = &c_.coordinator->calendar();
    item_->setVisible(false);
    panelModel_ = std::make_unique<StatusPanelViewModel>(
        StatusPanelModel::build(panelInput(*c_.store, *c_.coordinator, c_.cat)), c_.dashboard);
    // Each provider looks up its source at call time, so callbacks assigned after construction
    // count. With the controller gone or the callback unset, it answers with the view model's own
    // default: no picture, a shadow, no reduced motion, a pause of 1.
    QPointer<StatusPopoverController> self(this);
    panelModel_->catImage = [self] { return self && self->catImage ? self->catImage() : std::optional<QImage>(); };
    panelModel_->catPose = [self](const QString& clip) {
        return self && self->catPose ? self->catPose(clip) : std::optional<QImage>();
    };
    panelModel_->catPack = [self] { return self && self->catPack ? self->catPack() : std::optional<CatPack>(); };
    panelModel_->catShadow = [self] { return !self || !self->catShadow || self->catShadow(); };
    panelModel_->reduceMotion = [self] { return self && self->isReducedMotion && self->isReducedMotion(); };
    panelModel_->pauseHours = [self] {
        return self ? PauseLength::clamped(self->c_.store->preferences().pauseHours) : qint64(1);
    };
    panelModel_->schedule = [self] { return self ? self->c_.store->preferences().schedule : WorkSchedule(); };
    panelModel_->clock = [self] {
        if (!self) return StatusPanelViewModel::ClockStyle{};
        const AppPreferences p = self->c_.store->preferences();
        return StatusPanelViewModel::ClockStyle{p.clockFormat, p.clockShowsSeconds};
    };
    refresh();
    wireActions();
    connect(item_.get(), &StatusItem::activated, this, [this](QPoint) { togglePopover(); });
    if (c_.focusRing) connect(c_.focusRing, &CatMenuFocus::changed, this, &StatusPopoverController::followFocus);
    followFocus();
    // followFocus() draws nothing when the ring equals the stored one, so the first icon needs
    // this call. If it did draw, the equal look ends this one early.
    refreshIcon();
}

// The popover goes first because its view holds a reference to the view model, a member destroyed
// after this body. Its hidden callback is cleared beforehand so the deletion can't re-enter
// popoverDidClose(); the dashboard hold is released here instead.
StatusPopoverController::~StatusPopoverController() {
    if (popover_) {
        popover_->onHidden = nullptr;
        delete popover_.data();
    }
    if (holdsDashboard_ && c_.dashboard) c_.dashboard->stop();
}

void StatusPopoverController::setOnCheckForUpdates(std::function<void()> check) {
    panelModel_->onCheckForUpdates = std::move(check);
}

void StatusPopoverController::wireActions() {
    QPointer<StatusPopoverController> self(this);
    StatusPanelViewModel& m = *panelModel_;
    m.close = [self] {
        if (self) self->closePanel();
    };
    // Holds a pointer to the member, not a copy of its function: wireActions() runs inside the
    // constructor, and a copy taken then would miss handlers assigned later.
    auto forward = [self](std::function<void()> StatusPopoverController::* member) {
        return [self, member] {
            if (self && (self.data()->*member)) (self.data()->*member)();
        };
    };
    m.onShowCat = forward(&StatusPopoverController::onShowCat);
    m.onHideCat = forward(&StatusPopoverController::onHideCat);
    m.onLeaveSafeMode = forward(&StatusPopoverController::onLeaveSafeMode);
    m.onOpenSettings = forward(&StatusPopoverController::onOpenSettings);
    m.onOpenSoundSettings = forward(&StatusPopoverController::onOpenSoundSettings);
    m.onOpenAppearanceSettings = forward(&StatusPopoverController::onOpenAppearanceSettings);
    m.onOpenApp = forward(&StatusPopoverController::onOpenApp);
    m.onQuit = forward(&StatusPopoverController::onQuit);
    m.onOpenPage = [self](AppPage page) {
        if (self && self->onOpenPage) self->onOpenPage(page);
    };
    // presentShareFile is called even when no file was made, with nullopt, so it has to handle
    // that case.
    m.onShareWeek = [self] {
        if (!self) return;
        const std::optional<QString> file = self->makeShareFile ? self->makeShareFile() : std::nullopt;
        if (self->presentShareFile) self->presentShareFile(file);
    };
    m.onDoNow = [self](ReminderKind kind) {
        if (!self || !self->c_.dashboard) return;
        self->c_.dashboard->doNow(kind);
        self->c_.dashboard->clearSuggestionCache();
        self->c_.dashboard->refresh();
    };
    m.onPerform = [self](ReminderUserAction action, const QUuid& id) {
        if (self) self->c_.coordinator->perform(action, id, ReminderEventSource::menu);
    };
    m.onPauseOrResume = [self] {
        if (!self) return;
        ReminderCoordinator& coordinator = *self->c_.coordinator;
        // Decided from the state now, not from what the panel showed.
        if (coordinator.scheduler().snapshot(coordinator.clock().now()).pausedUntil)
            coordinator.resume();
        else
            coordinator.pauseForChosenLength();
    };
    SettingsStore* store = c_.store;
    QPointer<StatusPanelViewModel> model(&m);
    // Moving the volume also unmutes. The model takes the value back from the store, so the panel
    // shows what was really saved. This closure and the mute one use the raw store pointer, not
    // the controller, so the store must outlive their use.
    m.onSoundVolume = [store, model](double value) {
        store->update([value](AppPreferences& p) {
            p.soundVolume = value;
            p.soundMuted = false;
        });
        if (!model) return;
        model->setSoundVolume(store->preferences().soundVolume);
        model->setSoundMuted(false);
    };
    m.onToggleMute = [store, model] {
        store->update([](AppPreferences& p) { p.soundMuted = !p.soundMuted; });
        if (model) model->setSoundMuted(store->preferences().soundMuted);
    };
}

void StatusPopoverController::refresh() {
    panelModel_->setContent(StatusPanelModel::build(panelInput(*c_.store, *c_.coordinator, c_.cat)));
    const AppPreferences p = c_.store->preferences();
    panelModel_->setCatName(p.catName);
    panelModel_->setSoundVolume(p.soundVolume);
    panelModel_->setSoundMuted(p.soundMuted);
}

// Compares rings, not focus states, so a change signal that leaves the ring equal skips the icon
// work. Without a focus source the ring is empty.
void StatusPopoverController::followFocus() {
    std::optional<FocusRing> ring;
    if (c_.focusRing) ring = FocusRing::from(c_.focusRing->phase(), c_.focusRing->progress(), c_.focusRing->isPaused());
    if (ring == ring_) return;
    ring_ = ring;
    refreshIcon();
}

void StatusPopoverController::refreshIcon() {
    StatusIconLook look;
    look.state.badged = c_.coordinator->scheduler().snapshot(c_.coordinator->clock().now()).active.has_value();
    look.state.ring = ring_;
    look.dark = !isDark || isDark();
    look.highlighted = highlighted_;
    (void)item_->iconWindow();
    // iconSet_ forces the first drawing, when the new look may equal the initial look_. Afterwards
    // an equal look returns before the icon is rendered.
    if (iconSet_ && look == look_) return;
    iconSet_ = true;
    look_ = look;
    ++iconRedraws_;
    item_->setIcon(StatusIcon::icon(look));
    item_->setToolTip(look.state.description());
}

void StatusPopoverController::setEnergy(const EnergyDecision& decision) {
    panelModel_->setEnergy(StatusEnergy::from(decision));
}

void StatusPopoverController::pulseIcon() {
    QPointer<StatusPopoverController> self(this);
    // Six steps 400 ms apart: k = 0, 2, 4 highlight at 0, 800 and 1600 ms; k = 1, 3, 5 clear at
    // 400, 1200 and 2000 ms. The even count makes the pulse end unhighlighted.
    for (int k = 0; k < 6; ++k) {
        QTimer::singleShot(k * 400, this, [self, k] {
            if (!self) return;
            self->highlighted_ = k % 2 == 0;
            self->refreshIcon();
        });
    }
}

void StatusPopoverController::setVisible(bool visible) {
    if (item_->isVisible() != visible) item_->setVisible(visible);
}

bool StatusPopoverController::isShown() const { return popover_ && popover_->isVisible(); }

// Uses the icon's rectangle only if it touches a screen; an empty or off-screen one gives a 1 by 1
// rectangle at the pointer instead.
QRect StatusPopoverController::anchorFor(QPoint pointer) const {
    const QRect icon = item_->geometry();
    if (!icon.isEmpty()) {
        for (const QScreen* screen : QGuiApplication::screens())
            if (screen->geometry().intersects(icon)) return icon;
    }
    return QRect(pointer, QSize(1, 1));
}

void StatusPopoverController::togglePopover() {
    if (isShown()) {
        closePanel();
        return;
    }
    openPanel(anchorFor(QCursor::pos()));
}

void StatusPopoverController::buildPopover() {
    popover_ = new Popover(QStringLiteral("qa.panel"), QStringLiteral("Mewtide"));
    popover_->onHidden = [this] { popoverDidClose(); };
    popover_->swallowsPress = [this](QPointF global) {
        // A press on the icon only closes: handed on, it would open the panel again.
        const QRect icon = item_->geometry();
        return !icon.isEmpty() && QRectF(icon).contains(global);
    };
    StatusPanelView::Environment environment;
    environment.focus = c_.focus;
    environment.pose = c_.pose;
    environment.appClock = c_.appClock;
    environment.clock = c_.clock;
    environment.calendar = c_.calendar;
    // A plain field without a change signal, so it's set before the view is built. makeShareFile
    // must thus be assigned before the panel first opens.
    panelModel_->canShareWeek = bool(makeShareFile);
    view_ = new StatusPanelView(*panelModel_, environment, popover_);
    popover_->content()->addWidget(view_);
    popover_->installEventFilter(this);
}

void StatusPopoverController::openPanel(const QRect& anchor) {
    if (isShown()) return;
    openedAt_.start();
    refresh();
    // The flag pairs each start() with one stop(), whether that comes from popoverDidClose() or
    // the destructor.
    if (c_.dashboard && !holdsDashboard_) {
        holdsDashboard_ = true;
        c_.dashboard->start();
    }
    if (!popover_) buildPopover();
    popover_->adjustSize();
    const QPoint centre = anchor.center();
    QScreen* screen = QGuiApplication::screenAt(centre);
    if (!screen) screen = QGuiApplication::primaryScreen();
    // With no screen at all, a 1000 by 1000 area around the anchor stands in: a centre of (800,
    // 600) puts its top left corner at (300, 100).
    const QRect screenRect = screen ? screen->geometry() : QRect(anchor.center() - QPoint(500, 500), QSize(1000, 1000));
    const QRect available = screen ? screen->availableGeometry() : screenRect;
    popover_->setGeometry(Popover::placeBeside(QRectF(anchor), popover_->size(), screenRect, available));
    measuringPaint_ = true;
    popover_->show();
    popover_->activateWindow();
    if (QWidget* focus = view_->defaultFocus()) focus->setFocus(Qt::PopupFocusReason);
    else popover_->setFocus(Qt::PopupFocusReason);
}

// Only asks the popover to close; the bookkeeping follows in popoverDidClose() through onHidden.
void StatusPopoverController::closePanel() {
    if (isShown()) popover_->close();
}

void StatusPopoverController::popoverDidClose() {
    // A panel hidden before its first paint must not leave a measurement pending.
    measuringPaint_ = false;
    panelModel_->panelClosed();
    if (holdsDashboard_) {
        holdsDashboard_ = false;
        if (c_.dashboard) c_.dashboard->stop();
    }
}

// Catches just the first paint of each opening. The event is passed on, not consumed, so the
// popover still paints.
bool StatusPopoverController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == popover_ && event->type() == QEvent::Paint && measuringPaint_) {
        measuringPaint_ = false;
        // After this paint has been handled.
        QTimer::singleShot(0, this, &StatusPopoverController::firstPaintDone);
    }
    return QObject::eventFilter(watched, event);
}

// Counts from the top of openPanel(), so a first opening includes building the popover.
void StatusPopoverController::firstPaintDone() {
    qCInfo(Log::popover).noquote() << QStringLiteral("Status panel shown in %1 ms").arg(openedAt_.elapsed());
}

}  // namespace whiskerly
