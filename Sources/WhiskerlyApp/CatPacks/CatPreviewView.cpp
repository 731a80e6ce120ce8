/*
 * Shows one animated cat inside a window and works out again and again whether it has to draw at
 * all. The wishes handed to apply are compared with the state kept here, and the differences go to
 * the renderer, by way of a puff cloud or a jump when the look or the style changes. Window and
 * widget events end in updateRunning, which pauses or resumes drawing, the pose cycle and the
 * stall watch together. Frames report back through frameUpdated, and checkForStall restarts
 * drawing when they stop coming. The first apply builds the scene and the renderer; until then
 * updateRunning does nothing.
 */
#include "CatPacks/CatPreviewView.h"

#include "CatPacks/AppearAnimation.h"
#include "CatPacks/AppearMotion.h"
#include "CatPacks/BundledManifestLoader.h"
#include "CatPacks/CatRenderer.h"
#include "CatPacks/CatScene.h"
#include "CatPacks/PuffFrames.h"
#include "CatPacks/RenderPolicy.h"
#include "Platform/Clock.h"
#include "Platform/ResourceBundle.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace whiskerly {

namespace {

// Rounds to the nearest millisecond, so 0.4 seconds gives 400; a negative time becomes 0, which a
// timer runs as soon as it can.
int previewMilliseconds(double seconds) { return int(std::lround(std::max(seconds, 0.0) * 1000)); }

}  // namespace

CatPreviewView::CatPreviewView(QWidget* parent, const Clock* clock) : SpriteView(parent), clock_(clock) {
    // Clicks reach whatever lies behind the preview.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // A starting rate until the first clip reports its own; the view stays paused until
    // updateRunning finds that it can be seen.
    setPreferredFramesPerSecond(12);
    setPaused(true);
    poseTimer_.setInterval(3000);
    connect(&poseTimer_, &QTimer::timeout, this, [this] {
        // Wraps after the seventh pose: index 6 is followed by 0, which is idle.
        poseIndex_ = (poseIndex_ + 1) % int(poses.size());
        if (renderer_) renderer_->play(poses[std::size_t(poseIndex_)]);
    });
    // Due only once frames have stopped for the limit: frame updates move it on, so that a
    // preview drawing as it should is never woken for the check.
    stallTimer_.setSingleShot(true);
    connect(&stallTimer_, &QTimer::timeout, this, &CatPreviewView::checkForStall);
    previewTimer_.setSingleShot(true);
    // Frames shown by the player do not wait on this thread's loop: nothing to watch meanwhile.
    connect(this, &SpriteView::offThreadChanged, this, [this](bool playing) {
        // When playback returns to this thread it counts as a resume, because the last frame time
        // is from before the player took over and would look like a stall.
        if (playing)
            stallTimer_.stop();
        else if (isOnScreen() && !isPaused())
            watchForStall(true, true);
    });
}

CatPreviewView::~CatPreviewView() {
    // The scene is shared and its callback holds a bare pointer to this view, so the callback is
    // cut in case the scene lives on.
    if (catScene_) catScene_->onUpdated = nullptr;
    poseTimer_.stop();
    stallTimer_.stop();
    previewTimer_.stop();
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
}

QSize CatPreviewView::sizeHint() const {
    const int side = int(std::ceil(size_));
    return {side, side};
}

double CatPreviewView::backingScale() const {
    // The window's own ratio counts first. Before a native window exists the primary screen's is
    // used, and attachWindow corrects the renderer once the real window is known.
    if (const QWindow* handle = window() ? window()->windowHandle() : nullptr) return handle->devicePixelRatio();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) return screen->devicePixelRatio();
    return 2;
}

void CatPreviewView::make(const Properties& p) {
    made_ = true;
    // A zero, negative, infinite or NaN size falls back to 140, so the scene and the decoded
    // pictures get a usable box.
    size_ = p.size > 0 && std::isfinite(p.size) ? p.size : 140;
    catScene_ = std::make_shared<CatScene>(Size{size_, size_}, clock_);
    // Paced as the desktop cat is: the view sleeps between the picture's changes instead of
    // waking at the full rate to find nothing new.
    catScene_->setSkipsIdleTicks(true);
    catScene_->onUpdated = [this] { frameUpdated(); };
    auto bundle = ResourceBundle::locate();
    renderer_ = std::make_unique<CatRenderer>(
        *catScene_, size_,
        BundledManifestLoader::loadDevPlaceholder(bundle ? std::optional<ResourceBundle>(*bundle) : std::nullopt));
    resize(sizeHint());
    presentScene(catScene_);
    QPointer<CatPreviewView> self(this);
    // The hooks are set before the first play, so that the idle clip started at the end of make
    // already sets the frame rate and the running state.
    renderer_->onClipStarted = [self] {
        if (!self) return;
        self->applyFrameRate();
        // A paused preview runs until the new clip has been drawn once.
        if (self->isPaused()) self->hasDrawnCat_ = false;
        if (!self->hasDrawnCat_) self->updateRunning();
    };
    renderer_->onMotionActiveChanged = [self] {
        if (self) self->applyFrameRate();
    };
    renderer_->play(CatState::idle);
}

void CatPreviewView::apply(const Properties& p) {
    const bool first = !made_;
    // The first call stores the style without playing it, as there is no earlier cat to change
    // from. It also reads onlyWhileKey, which later calls leave alone, and skips the one-shot
    // preview; because previewState_ stays empty, the same wish in a later call still starts it.
    if (first) {
        make(p);
        onlyWhileKey_ = p.onlyWhileKey;
    } else if (p.size > 0 && std::isfinite(p.size) && p.size != size_) {
        // The scene keeps its size and is fitted to the new box.
        size_ = p.size;
        resize(sizeHint());
        updateGeometry();
    }
    if (p.still != still_) {
        still_ = p.still;
        // Forgetting the drawn frame makes updateRunning wait for one more picture before a still
        // view comes to rest.
        hasDrawnCat_ = false;
        updateRunning();
    }
    if (p.showsShadow != renderer_->showsShadow()) {
        renderer_->setShowsShadow(p.showsShadow);
        // The renderer only stores the wish; applyWaiting turns it into the shadow's hidden flag.
        // A paused view then needs an explicit redraw to show the change.
        renderer_->applyWaiting();
        if (isPaused()) redisplay();
    }
    puffOnAppear_ = p.puffOnAppear;
    puffOnSwitch_ = p.puffOnSwitch;
    puffSound_ = p.puffSound;
    if (first)
        appearStyle_ = p.appearStyle;
    else
        setAppearStyle(p.appearStyle);
    setCat(p.pack);
    if (p.animating != animating_) {
        animating_ = p.animating;
        if (!animating_) {
            // The cycle begins again from idle next time, so its first change, three seconds after
            // the start, is to walk.
            poseIndex_ = 0;
            renderer_->play(CatState::idle);
        }
        updateRunning();
    }
    if (!first) setPreview(p.preview, p.onPreviewDone);
    setPose(p.pose);
    setAccessibleName(QStringLiteral("Preview of ") + p.catDisplayName);
}

void CatPreviewView::applyFrameRate() {
    if (!renderer_) return;
    const int rate = RenderPolicy::framesPerSecond(renderer_->currentClipFPS().value_or(12));
    // While a motion effect runs, the rate is held between 12 and 30: a slow 8 becomes 12 so that
    // the movement does not stutter, and 60 becomes 30. Without motion the policy's rate is used
    // as it is.
    setPreferredFramesPerSecond(renderer_->motion().isActive() ? std::clamp(rate, 12, 30) : rate);
}

void CatPreviewView::setCat(const std::optional<CatPack>& pack) {
    if (!pack) return;
    // Whole looks are compared, so applying the same look again starts neither a decode nor a
    // cloud.
    if (pack_ && *pack_ == *pack) return;
    const bool switching = pack_.has_value();
    // Stored before the effect begins, because applyCat reads it at the peak: if the look changes
    // again meanwhile, the newest one is shown.
    pack_ = pack;
    QPointer<CatPreviewView> self(this);
    if (switching) {
        if (!puffOnSwitch_) {
            applyCat();
        } else if (appearStyle_ == AppearStyle::jump) {
            jumpSwap([self] {
                if (self) self->applyCat();
            });
        } else {
            playPuff([self] {
                if (!self) return;
                self->applyCat();
                self->reveal();
            });
        }
    } else {
        applyCat();
        if (puffOnAppear_) {
            // The cat and its shadow stay concealed until the cloud's peak. If no cloud can play,
            // playPuff runs the callback at once, so the cat is still revealed.
            renderer_->setConcealed(true);
            renderer_->applyWaiting();
            playPuff([self] {
                if (self) self->reveal();
            });
        }
    }
    updateRunning();
}

void CatPreviewView::applyCat() {
    if (renderer_ && pack_) renderer_->setCat(pack_, backingScale());
}

void CatPreviewView::reveal() {
    renderer_->setConcealed(false);
    renderer_->applyWaiting();
    AppearAnimation::play(AppearMotion::steps(appearStyle_, true), *this, false);
}

void CatPreviewView::playPuff(std::function<void()> atPeak) {
    const auto* textures = puff_ ? &puff_->textures() : nullptr;
    // Without a cloud, or with nobody to see it, the change happens at once.
    if (!textures || textures->size() < 4 || (isPaused() && !isOnScreen())) {
        if (atPeak) atPeak();
        return;
    }
    const double w = catScene_->size().width;
    // Built on first use and then reused; its z position of 10 puts it in front of the cat at 0
    // and the shadow at -1.
    if (!puffNode_) {
        puffNode_ = std::make_shared<SpriteNode>();
        puffNode_->texture = textures->front();
        puffNode_->anchorPoint = {0.5, 0};
        puffNode_->zPosition = 10;
        puffNode_->isHidden = true;
        puffNode_->takesInput = false;
        catScene_->addChild(puffNode_);
    }
    const auto& first = *textures->front();
    // Measured from the scene's width, which stays fixed when the view is resized. For a width of
    // 140 the cloud is 147 wide, stands 5.6 above the bottom and is centred at 70; its height
    // follows the picture's proportions, so a 200 by 100 picture gives 73.5.
    puffNode_->size = {1.05 * w, 1.05 * w * first.height() / std::max(first.width(), 1)};
    puffNode_->position = {0.5 * w, 0.04 * w};
    // A cloud still playing is cut short, and a peak callback it has not reached yet is dropped
    // with it.
    puffNode_->removeAllActions();
    puffNode_->texture = textures->front();
    puffNode_->isHidden = false;
    if (puffSound_ && onPuffSound) onPuffSound();
    const std::vector<SpriteTexture> rising(textures->begin(), textures->begin() + 3);
    const std::vector<SpriteTexture> falling(textures->begin() + 3, textures->end());
    QPointer<CatPreviewView> self(this);
    // Held weakly, because the node owns the action and a strong reference inside it would keep
    // the node alive in a circle.
    std::weak_ptr<SpriteNode> node = puffNode_;
    // At 0.1 seconds a picture the peak comes after 0.3 seconds, when the cloud hides the change;
    // the remaining pictures then clear and the node is hidden for the next use.
    puffNode_->run(SpriteAction::sequence({
        SpriteAction::animate(rising, 0.1),
        SpriteAction::perform([atPeak] {
            if (atPeak) atPeak();
        }, this),
        SpriteAction::animate(falling, 0.1),
        SpriteAction::perform([node] {
            if (auto alive = node.lock()) alive->isHidden = true;
        }, this),
    }));
    if (isPaused()) updateRunning();
}

void CatPreviewView::jumpSwap(std::function<void()> applyStep) {
    // The old cat jumps out, applyStep changes the look while it is away, and the new one jumps in
    // and lands. With no leaving steps the change comes at 400 ms, the landing at 740 and the
    // return to the mirrored pose at 1040. The timers have this view as their context, so they die
    // with it.
    const auto leaving = AppearMotion::steps(AppearStyle::jump, false);
    const auto appearing = AppearMotion::steps(AppearStyle::jump, true);
    renderer_->play(CatState::jump);
    AppearAnimation::play(leaving, *this, true);
    const double out = leaving.empty() ? 0.4 : leaving.back().time;
    QTimer::singleShot(previewMilliseconds(out), this, [this, applyStep, appearing] {
        if (applyStep) applyStep();
        renderer_->play(CatState::jump);
        AppearAnimation::play(appearing, *this, false);
        QTimer::singleShot(340, this, [this] {
            renderer_->play(CatState::land);
            // The pose is read when the timer fires, so one set during the jump is the one
            // returned to.
            QTimer::singleShot(300, this, [this] { renderer_->play(pose_.value_or(CatState::idle)); });
        });
    });
}

void CatPreviewView::setAppearStyle(AppearStyle style) {
    if (style == appearStyle_) return;
    appearStyle_ = style;
    // The new style is shown off at once only where switches are animated and a look is present;
    // otherwise it waits for the next appearance.
    if (!puffOnSwitch_ || !pack_) return;
    if (style == AppearStyle::jump) {
        // With an empty step the same cat jumps out and back in.
        jumpSwap({});
        return;
    }
    QPointer<CatPreviewView> self(this);
    playPuff([self, style] {
        if (self) AppearAnimation::play(AppearMotion::steps(style, true), *self, false);
    });
}

void CatPreviewView::setPose(std::optional<CatState> pose) {
    if (pose == pose_) return;
    pose_ = pose;
    // Taking the pose away returns the cat to idle.
    renderer_->play(pose.value_or(CatState::idle));
}

double CatPreviewView::previewDuration(const std::optional<CatPack>& pack, CatState state) {
    if (!pack) return 3;
    const QString name = toString(state);
    const auto* clip = pack->manifest.clip(name);
    // Without a look, a clip of this name or a positive rate, three seconds are assumed.
    if (!clip || !(clip->fps > 0)) return 3;
    const double rate = CatRenderer::playbackFPS(*clip, name, pack->manifest);
    const double d = rate > 0 ? double(clip->frames.size()) / rate : 0;
    // Twelve frames at 8 a second last 1.5 seconds: a clip that plays once keeps that, a looping
    // one is stretched to 3. Two frames would last 0.25 and are raised to 0.5.
    return clip->loop ? std::max(d, 3.0) : std::max(d, 0.5);
}

void CatPreviewView::setPreview(std::optional<CatState> preview, std::function<void()> onDone) {
    // Repeating the running preview neither restarts it nor replaces its callback. Once it has
    // finished it counts as none, so passing it again plays it again.
    if (preview == previewState_) return;
    previewState_ = preview;
    previewTimer_.stop();
    // The timer is reused and each preview connects its own handler; without this an earlier one
    // would fire as well.
    previewTimer_.disconnect(this);
    if (!preview) {
        // A cancelled preview does not report.
        renderer_->play(CatState::idle);
        return;
    }
    renderer_->play(*preview);
    const CatState playing = *preview;
    connect(&previewTimer_, &QTimer::timeout, this, [this, playing, onDone] {
        if (previewState_ != playing) return;
        // Cleared before reporting, so that the callback can ask for the next preview, even of the
        // same pose.
        previewState_.reset();
        renderer_->play(CatState::idle);
        if (onDone) onDone();
    });
    previewTimer_.start(previewMilliseconds(previewDuration(pack_, playing)));
}

bool CatPreviewView::isOnScreen() const {
    // A still view counts as off screen even in plain sight, which is what keeps it from running
    // after its one picture.
    if (stopped_ || still_ || !isVisible()) return false;
    const QWidget* top = window();
    const QWindow* handle = top ? top->windowHandle() : nullptr;
    if (!handle || !handle->isVisible() || !handle->isExposed()) return false;
    if (onlyWhileKey_ && !top->isActiveWindow()) return false;
    return true;
}

void CatPreviewView::updateRunning() {
    if (!made_) return;
    const bool visible = isOnScreen();
    const bool wasPaused = isPaused();
    const bool inWindow = window() && window()->windowHandle();
    // Once a cat has been drawn, or when there is none to draw, running simply follows visibility.
    // Otherwise an unseen view keeps the state it has, so that pausing does not prevent the first
    // picture.
    if (hasDrawnCat_ || !pack_ || !inWindow) {
        setPaused(!visible);
    } else {
        if (visible)
            setPaused(false);
        else if (stopped_)
            setPaused(true);
        if (!stopped_) {
            QPointer<CatPreviewView> self(this);
            // The first drawn frame sets the flag and comes back here, where the plain rule above
            // then pauses a view that cannot be seen.
            catScene_->armFrameDrawn([self] {
                if (!self) return;
                self->hasDrawnCat_ = true;
                self->updateRunning();
            });
        }
    }
    if (visible) {
        watchForStall(true, wasPaused);
        if (animating_) {
            // This method runs on many events, and restarting an active timer would keep pushing
            // the next pose away.
            if (!poseTimer_.isActive()) poseTimer_.start();
        } else {
            poseTimer_.stop();
        }
    } else {
        if (inWindow) redisplay();
        watchForStall(false, false);
        poseTimer_.stop();
    }
}

void CatPreviewView::watchForStall(bool visible, bool resumed) {
    if (!visible) {
        stallTimer_.stop();
        return;
    }
    // Time spent paused must not count as a stall, so the clock starts afresh on a resume.
    if (resumed) {
        catScene_->lastFrameAt = now();
        stallKicks_ = 0;
    }
    // Waits for what is left of the limit: with 1.5 seconds allowed and a frame 0.5 ago, 1.0
    // remains.
    if (!stallTimer_.isActive()) armStallCheck(stallLimit() - (now() - catScene_->lastFrameAt));
}

Date CatPreviewView::now() const { return clock_ ? clock_->now() : SystemClock().now(); }

double CatPreviewView::stallLimit() const {
    // Three frame intervals, but at least 1.5 seconds: 12 frames a second gives 1.5, and 1 a
    // second gives 3. A rate of zero is treated as 1 to avoid dividing by it.
    return std::max(3.0 / std::max(double(preferredFramesPerSecond()), 1.0), 1.5);
}

void CatPreviewView::armStallCheck(double seconds) {
    // A little past the limit, so that a check on time finds the stall rather than just miss it.
    seconds = std::max(seconds, 0.0) + 0.05;
    stallCheckDue_ = now() + seconds;
    stallTimer_.start(previewMilliseconds(seconds));
}

void CatPreviewView::frameUpdated() {
    if (!stallTimer_.isActive()) return;
    // Moved on once half the limit has gone: a restart now and then, not on every frame.
    const double limit = stallLimit();
    // With a limit of 1.5 the check is due after 1.55: a frame at 0.5 leaves it alone, while one
    // at 0.9 has only 0.65 left, under 0.75, and moves it to 2.45.
    if (stallCheckDue_ - catScene_->lastFrameAt < limit / 2) armStallCheck(limit);
}

void CatPreviewView::checkForStall() {
    if (isPaused() || stopped_ || !catScene_ || isPlayingOffThread()) return;
    const Date now = this->now();
    const double limit = stallLimit();
    // Frames may have come since the timer was armed; then only the rest of the limit is waited
    // for and nothing is disturbed.
    if (!(now - catScene_->lastFrameAt > limit)) {
        armStallCheck(limit - (now - catScene_->lastFrameAt));
        return;
    }
    ++stallKicks_;
    // The first attempt just pauses and resumes; from the second on the scene is taken out and
    // presented again. The count returns to zero when the view resumes from a pause.
    if (stallKicks_ >= 2) {
        presentScene(nullptr);
        presentScene(catScene_);
    }
    setPaused(true);
    setPaused(false);
    redisplay();
    // Gives the restarted drawing a full limit before it is judged again.
    catScene_->lastFrameAt = now;
    armStallCheck(limit);
}

void CatPreviewView::attachWindow() {
    QWindow* handle = window() ? window()->windowHandle() : nullptr;
    // Called on each show and parent change, so an unchanged window returns early and is not
    // connected twice.
    if (handle == watchedWindow_) return;
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
    disconnect(screenConnection_);
    disconnect(activeConnection_);
    watchedWindow_ = handle;
    if (!handle || stopped_) return;
    handle->installEventFilter(this);
    // Qt 6.4 reports no pixel-ratio change of its own; a move to another screen carries it.
    screenConnection_ = connect(handle, &QWindow::screenChanged, this, [this] {
        if (renderer_) renderer_->setBackingScale(backingScale());
    });
    activeConnection_ = connect(handle, &QWindow::activeChanged, this, &CatPreviewView::updateRunning);
    // The cat may have been decoded for another screen's ratio before this window was known.
    if (renderer_) renderer_->setBackingScale(backingScale());
}

bool CatPreviewView::event(QEvent* e) {
    // The base class goes first, so that the decisions below see the state it leaves behind.
    const bool handled = SpriteView::event(e);
    switch (e->type()) {
    case QEvent::Show:
        attachWindow();
        updateRunning();
        break;
    case QEvent::Hide:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        updateRunning();
        break;
    case QEvent::ParentChange:
        attachWindow();
        updateRunning();
        break;
    default: break;
    }
    return handled;
}

bool CatPreviewView::eventFilter(QObject* watched, QEvent* e) {
    // Queued, so that running is decided after the window has dealt with the event, which is
    // passed on as usual.
    if (watched == watchedWindow_ && e->type() == QEvent::Expose)
        QMetaObject::invokeMethod(this, &CatPreviewView::updateRunning, Qt::QueuedConnection);
    return SpriteView::eventFilter(watched, e);
}

void CatPreviewView::stop() {
    // Set first: from here on isOnScreen is false, so a late event or callback reaching
    // updateRunning cannot resume the view, and attachWindow installs no new observers.
    stopped_ = true;
    setPaused(true);
    stallTimer_.stop();
    poseTimer_.stop();
    previewTimer_.stop();
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
    disconnect(screenConnection_);
    disconnect(activeConnection_);
    watchedWindow_ = nullptr;
}

}  // namespace whiskerly
