#include "Platform/Sprite/SpriteView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <cstring>
#include <algorithm>
#include <cmath>

namespace whiskerly {

namespace {

struct SpriteViewFit {
    double scale = 1;
    double offsetX = 0;
    double offsetY = 0;
};

SpriteViewFit spriteViewFit(const QWidget& view, Size scene) {
    SpriteViewFit fit;
    if (!(scene.width > 0) || !(scene.height > 0)) return fit;
    fit.scale = std::min(view.width() / scene.width, view.height() / scene.height);
    fit.offsetX = (view.width() - scene.width * fit.scale) / 2;
    fit.offsetY = (view.height() - scene.height * fit.scale) / 2;
    return fit;
}

double onDevicePixel(double value, double ratio) { return std::round(value * ratio) / ratio; }

struct SpriteWorld {
    double x = 0, y = 0, scaleX = 1, scaleY = 1, alpha = 1, z = 0;
};

void collectSpriteItems(const SpriteNode& node, SpriteWorld parent, const SpriteViewFit& fit, double sceneHeight,
                        double ratio, std::vector<SpriteView::OrderedItem>& out) {
    if (node.isHidden) return;
    SpriteWorld world;
    world.x = parent.x + parent.scaleX * node.position.x;
    world.y = parent.y + parent.scaleY * node.position.y;
    double xScale = node.xScale, yScale = node.yScale;
    if (node.scaleSnapLength > 0) {
        const double pixels = node.scaleSnapLength * fit.scale * ratio;
        if (pixels >= 1) {
            xScale = std::round(xScale * pixels) / pixels;
            yScale = std::round(yScale * pixels) / pixels;
        }
    }
    world.scaleX = parent.scaleX * xScale;
    world.scaleY = parent.scaleY * yScale;
    world.alpha = parent.alpha * node.alpha;
    world.z = parent.z + node.zPosition;
    if (node.texture && !node.texture->isNull() && world.alpha > 0 && node.size.width > 0 && node.size.height > 0) {
        // The node's frame, narrowed to the part a trimmed picture covers; placedIn counts y
        // downwards, so the frame goes in with its y negated and comes out the same way.
        const QRectF part = node.texture->placedIn(QRectF(-node.anchorPoint.x * node.size.width,
                                                          (node.anchorPoint.y - 1) * node.size.height,
                                                          node.size.width, node.size.height));
        const double x0 = world.x + world.scaleX * part.left();
        const double x1 = world.x + world.scaleX * part.right();
        const double y0 = world.y + world.scaleY * -part.bottom();
        const double y1 = world.y + world.scaleY * -part.top();
        const auto toViewX = [&](double x) { return onDevicePixel(fit.offsetX + x * fit.scale, ratio); };
        const auto toViewY = [&](double y) { return onDevicePixel(fit.offsetY + (sceneHeight - y) * fit.scale, ratio); };
        const double vx0 = toViewX(std::min(x0, x1)), vx1 = toViewX(std::max(x0, x1));
        const double vy0 = toViewY(std::max(y0, y1)), vy1 = toViewY(std::min(y0, y1));
        if (vx1 > vx0 && vy1 > vy0) {
            SpriteDrawItem item;
            item.texture = node.texture;
            item.rect = QRectF(QPointF(vx0, vy0), QPointF(vx1, vy1));
            item.alpha = std::min(world.alpha, 1.0);
            item.mirroredX = world.scaleX < 0;
            item.mirroredY = world.scaleY < 0;
            if (node.colorBlendFactor >= 1 && node.color.isValid()) item.silhouette = node.color;
            item.takesInput = node.takesInput;
            out.push_back({world.z, out.size(), std::move(item)});
        }
    }
    for (const auto& child : node.children()) collectSpriteItems(*child, world, fit, sceneHeight, ratio, out);
}

}  // namespace

SpriteView::SpriteView(QWidget* parent) : QWidget(parent) {
    monotonic_.start();
    frameClock_ = [this] { return monotonic_.nsecsElapsed() / 1e9; };
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(frameMilliseconds());
    connect(&timer_, &QTimer::timeout, this, &SpriteView::advanceFrame);
}

SpriteView::~SpriteView() {
    if (player_) player_->stop();
    if (scene_) scene_->view_ = nullptr;
}

void SpriteView::presentScene(std::shared_ptr<SpriteScene> scene) {
    takeBackFrames();
    if (scene_) scene_->view_ = nullptr;
    keptFrames_.clear();
    planned_.clear();
    scene_ = std::move(scene);
    if (scene_) scene_->view_ = this;
    lastTick_.reset();
    syncTimer();
    refreshDrawing(true);
}

void SpriteView::setPreferredFramesPerSecond(int fps) {
    fps = std::clamp(fps, 1, 120);
    if (fps == fps_) return;
    takeBackFrames();
    fps_ = fps;
    timer_.setInterval(frameMilliseconds());
}

int SpriteView::frameMilliseconds() const { return int(std::lround(1000.0 / fps_)); }

void SpriteView::wakeTicking() {
    takeBackFrames();
    if (timer_.isActive() && timer_.interval() != frameMilliseconds()) timer_.start(frameMilliseconds());
}

void SpriteView::scheduleNextTick() {
    // A block run by this tick may have paused the view or taken its scene.
    if (!timer_.isActive() || !scene_) return;
    const int frame = frameMilliseconds();
    int next = frame;
    if (scene_->skipsIdleTicks() && !scene_->wantsEveryFramePainted()) {
        const double step = frame / 1000.0;
        const double devicePerPoint = spriteViewFit(*this, scene_->size()).scale * pixelRatio();
        const double wait = scene_->root().secondsToChange(step, longestIdleSleep, devicePerPoint);
        // The first tick of the old grid on which the change shows, within the longest sleep.
        const double ticks = std::min(std::ceil(wait / step - 1e-6), std::floor(longestIdleSleep / step));
        if (ticks > 1) next = int(ticks) * frame;
    }
    // Restarting counts from now: only a change of pace restarts the timer.
    if (timer_.interval() != next) timer_.start(next);
}

void SpriteView::setPaused(bool paused) {
    if (paused == paused_) return;
    takeBackFrames();
    paused_ = paused;
    // Time spent paused is not handed to the actions.
    lastTick_.reset();
    syncTimer();
}

void SpriteView::syncTimer() {
    if (scene_ && !paused_) {
        if (!timer_.isActive()) timer_.start(frameMilliseconds());
    } else {
        timer_.stop();
    }
}

void SpriteView::setOpacity(double opacity) {
    opacity = std::clamp(std::isfinite(opacity) ? opacity : 1.0, 0.0, 1.0);
    if (opacity == opacity_) return;
    opacity_ = opacity;
    refreshDrawing(true);
}

void SpriteView::setAppearTransform(double scaleX, double scaleY, double lift) {
    if (!std::isfinite(scaleX)) scaleX = 1;
    if (!std::isfinite(scaleY)) scaleY = 1;
    if (!std::isfinite(lift)) lift = 0;
    if (scaleX == appearScaleX_ && scaleY == appearScaleY_ && lift == appearLift_) return;
    appearScaleX_ = scaleX;
    appearScaleY_ = scaleY;
    appearLift_ = lift;
    refreshDrawing(true);
}

void SpriteView::setTracksOpaqueRegion(bool on) {
    tracksOpaqueRegion_ = on;
    if (on) refreshDrawing(true);
}

void SpriteView::setFrameClock(std::function<double()> clock) {
    takeBackFrames();
    frameClock_ = std::move(clock);
    lastTick_.reset();
}

void SpriteView::advanceFrame() {
    if (!scene_) return;
    // The end of what the player was given: the scene goes on from there, by a tick of its own,
    // which sends the picture whole, as the player's last frame may not be quite the view's.
    const bool resumed = offThread_;
    if (offThread_) {
        offThread_ = false;
        if (player_) player_->stop();
        presentedCurrent_ = false;
        emit offThreadChanged(false);
    }
    const double now = frameClock_();
    const double elapsed = lastTick_ ? std::max(0.0, now - *lastTick_) : 0.0;
    lastTick_ = now;
    scene_->root().advanceActions(elapsed);
    scene_->update(now);
    refreshDrawing(scene_->wantsEveryFramePainted() || resumed, true);
    scheduleNextTick();
    handOffFrames();
}

void SpriteView::redisplay() { refreshDrawing(true); }

QTransform SpriteView::appearTransform() const {
    QTransform t;
    if (appearScaleX_ == 1 && appearScaleY_ == 1 && appearLift_ == 0) return t;
    const double cx = width() / 2.0, bottom = height();
    t.translate(0, -appearLift_ * height());
    t.translate(cx, bottom);
    t.scale(appearScaleX_, appearScaleY_);
    t.translate(-cx, -bottom);
    return t;
}

void SpriteView::buildDrawList(std::vector<SpriteDrawItem>& items, const SpriteNode* root) {
    // Both buffers live on between ticks, so a steady scene allocates nothing here.
    items.clear();
    ordered_.clear();
    if (!scene_ || !root) return;
    const auto fit = spriteViewFit(*this, scene_->size());
    const double ratio = pixelRatio();
    collectSpriteItems(*root, {}, fit, scene_->size().height, ratio, ordered_);
    // By z only; equal z keeps the tree's order. (No stable sort: it allocates every tick.)
    std::sort(ordered_.begin(), ordered_.end(),
              [](const auto& a, const auto& b) { return a.z < b.z || (a.z == b.z && a.order < b.order); });
    for (auto& entry : ordered_) items.push_back(std::move(entry.item));
    ordered_.clear();
}

QRect SpriteView::drawnBounds(const std::vector<SpriteDrawItem>& items) const {
    const QTransform appear = appearTransform();
    QRect bounds;
    for (const auto& item : items) bounds |= appear.mapRect(item.rect).toAlignedRect().adjusted(-1, -1, 1, 1);
    return bounds;
}

void SpriteView::refreshDrawing(bool force, bool paintNow) {
    takeBackFrames();
    auto& items = nextDrawList_;
    buildDrawList(items);
    const bool changed = items != drawList_;
    // A tick paints at once: a posted update would cost the event loop another pass per frame.
    const auto repaintArea = [this, paintNow](const QRect& area) {
        if (paintNow) {
            repaint(area);
        } else {
            update(area);
        }
    };
    if (!force && !changed) return;
    QRect dirty = rect();
    if (!force) {
        // Only where the old or the new picture lies: the rest of the window stays clear, so
        // it is neither cleared nor sent to the X server again.
        dirty = drawnBounds(drawList_) | drawnBounds(items);
    }
    if (changed) drawList_.swap(items);
    // The new input shape is told before the frame is painted, so that it reaches the X server
    // in the same write as the frame's pixels rather than in one more of its own.
    if (tracksOpaqueRegion_) {
        QRegion region = computeOpaqueRegion();
        if (region != opaqueRegion_) {
            opaqueRegion_ = region;
            emit opaqueRegionChanged();
        }
    }
    if (paintNow && presenter_ && presentDirectly(dirty)) return;
    repaintArea(dirty);
}

void SpriteView::setFramePresenter(FramePresenter presenter) {
    takeBackFrames();
    presenter_ = std::move(presenter);
    presentedCurrent_ = false;
}

bool SpriteView::presentDirectly(const QRect& dirty) {
    if (!isVisible()) return false;
    QWidget* top = window();
    QWindow* handle = top->windowHandle();
    if (!handle || !handle->isExposed()) return false;
    // A new ratio is noticed by a paint through Qt, which lays the items out again.
    const double ratio = pixelRatio();
    if (devicePixelRatioF() != ratio) return false;
    if (watchedWindow_ != handle) {
        if (watchedWindow_) watchedWindow_->removeEventFilter(this);
        watchedWindow_ = handle;
        handle->installEventFilter(this);
    }
    const QSize device(int(std::lround(width() * ratio)), int(std::lround(height() * ratio)));
    if (device.isEmpty()) return false;
    if (presentedSize_ != device || presentedRatio_ != ratio) {
        presentedSize_ = device;
        presentedRatio_ = ratio;
        presentedCurrent_ = false;
    }
    // A backdrop made again (the view moved, the window changed size) is new everywhere.
    const int backdrops = backdropsMade_;
    const QImage* backdrop = backdropImage(ratio);
    if (backdrop && backdrop->size() != device) return false;
    if (backdropsMade_ != backdrops) presentedCurrent_ = false;
    const QRect logical = presentedCurrent_ ? dirty : rect();
    const QRect area = QRectF(logical.x() * ratio, logical.y() * ratio, logical.width() * ratio, logical.height() * ratio)
                           .toAlignedRect() &
                       QRect(QPoint(0, 0), device);
    // Nothing to show, as a repaint of nothing paints nothing.
    if (area.isEmpty()) return true;
    const QImage* picture = &presented_;
    if (backdrop) {
        picture = &keptFrame(*backdrop);
    } else {
        if (presented_.size() != device || presented_.devicePixelRatio() != ratio) {
            presented_ = QImage(device, QImage::Format_ARGB32_Premultiplied);
            presented_.setDevicePixelRatio(ratio);
        }
        if (presented_.isNull()) return false;
        for (int y = area.top(); y <= area.bottom(); ++y)
            std::memset(presented_.scanLine(y) + area.left() * 4, 0, size_t(area.width()) * 4);
        QPainter painter(&presented_);
        painter.setClipRect(QRectF(area.x() / ratio, area.y() / ratio, area.width() / ratio, area.height() / ratio));
        paintItems(painter);
    }
    const QPoint offset = mapTo(top, QPoint(0, 0));
    const QPoint at(int(std::lround(offset.x() * ratio)), int(std::lround(offset.y() * ratio)));
    if (!presenter_(*picture, area, at)) {
        presentedCurrent_ = false;
        return false;
    }
    presentedCurrent_ = true;
    toolkitBehind_ = true;
    ++framesPainted_;
    ++paintSerial_;
    emit framePainted();
    return true;
}

const QImage& SpriteView::keptFrame(const QImage& backdrop) {
    const QTransform appear = appearTransform();
    // The timeline last handed off holds every picture of a clip going round.
    for (const KeptFrame& kept : planned_)
        if (kept.opacity == opacity_ && kept.appear == appear && kept.items == drawList_) return kept.image;
    for (KeptFrame& kept : keptFrames_) {
        if (kept.opacity == opacity_ && kept.appear == appear && kept.items == drawList_) {
            kept.lastUsed = paintSerial_;
            return kept.image;
        }
    }
    if (keptFrames_.size() >= keptFramesLimit)
        keptFrames_.erase(std::ranges::min_element(keptFrames_, {}, &KeptFrame::lastUsed));
    keptFrames_.push_back({drawList_, opacity_, appear, composeOver(backdrop, drawList_), paintSerial_});
    return keptFrames_.back().image;
}

QImage SpriteView::composeOver(const QImage& backdrop, const std::vector<SpriteDrawItem>& items) {
    QImage image = backdrop.copy();
    image.setDevicePixelRatio(backdrop.devicePixelRatio());
    {
        QPainter painter(&image);
        paintItems(painter, items);
    }
    ++framesComposed_;
    return image;
}

void SpriteView::setFramePlayer(std::unique_ptr<FramePlayer> player) {
    takeBackFrames();
    player_ = std::move(player);
    planned_.clear();
    if (!player_) return;
    // From the player's thread, while this view still holds the player (its stop waits for
    // the call): the view draws its frames itself from then on.
    player_->onRefused = [this] {
        QMetaObject::invokeMethod(this, [this] { setFramePlayer(nullptr); }, Qt::QueuedConnection);
    };
}

bool SpriteView::handOffFrames() {
    if (!player_ || !presenter_ || !backdrop_ || !scene_ || paused_ || tracksOpaqueRegion_ || !presentedCurrent_ ||
        !lastTick_ || !timer_.isActive() || scene_->wantsEveryFramePainted())
        return false;
    QWidget* top = window();
    const QWindow* handle = top->windowHandle();
    if (!handle || !handle->isExposed()) return false;
    const double ratio = pixelRatio();
    const QImage* backdrop = backdropImage(ratio);
    if (!backdrop) return false;
    const QRect device(QPoint(0, 0), backdrop->size());
    const QTransform appear = appearTransform();
    FrameTimeline timeline;
    timeline.window = top->internalWinId();
    const QPoint offset = mapTo(top, QPoint(0, 0));
    timeline.at = QPoint(int(std::lround(offset.x() * ratio)), int(std::lround(offset.y() * ratio)));
    std::vector<KeptFrame> pictures;
    const auto pictureFor = [&](const std::vector<SpriteDrawItem>& items) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < pictures.size(); ++i)
            if (pictures[i].items == items) return i;
        if (pictures.size() >= timelinePictureLimit) return std::nullopt;
        const auto same = [&](const KeptFrame& k) { return k.opacity == opacity_ && k.appear == appear && k.items == items; };
        QImage image;
        if (auto found = std::ranges::find_if(planned_, same); found != planned_.end())
            image = found->image;
        else if (auto kept = std::ranges::find_if(keptFrames_, same); kept != keptFrames_.end())
            image = kept->image;
        else
            image = composeOver(*backdrop, items);
        timeline.pictures.push_back(image);
        pictures.push_back({items, opacity_, appear, std::move(image), 0});
        return pictures.size() - 1;
    };
    const auto deviceArea = [&](const QRect& logical) {
        return QRectF(logical.x() * ratio, logical.y() * ratio, logical.width() * ratio, logical.height() * ratio)
                   .toAlignedRect() &
               device;
    };
    // Run ahead on a copy, on the ticks the view itself would take.
    bool blocked = false;
    const auto rehearsal = scene_->root().rehearsal(&blocked);
    const double step = frameMilliseconds() / 1000.0;
    const double devicePerPoint = spriteViewFit(*this, scene_->size()).scale * ratio;
    timeline.frames.push_back({0, *pictureFor(drawList_), device});
    std::vector<SpriteDrawItem> last = drawList_, items;
    double t = 0;
    // The copy runs a microsecond ahead of its ticks, so that a change due on a tick shows on
    // it rather than, by a rounding error, on the next.
    rehearsal->advanceActions(1e-6);
    while (t < timelineHorizon) {
        const double wait = rehearsal->secondsToChange(step, timelineHorizon - t, devicePerPoint);
        const double ticks = wait > 0 ? std::max(1.0, std::ceil(wait / step - 1e-6)) : 1.0;
        t += ticks * step;
        rehearsal->advanceActions(ticks * step);
        if (blocked) break;
        buildDrawList(items, rehearsal.get());
        if (items == last) continue;
        const auto picture = pictureFor(items);
        if (!picture || timeline.frames.size() >= timelineFrameLimit) break;
        timeline.frames.push_back({t, *picture, deviceArea(drawnBounds(last) | drawnBounds(items))});
        last.swap(items);
    }
    // Not worth a hand-off: the view would be back within a frame or two.
    if (t < 3 * step) return false;
    timeline.end = t;
    const double sinceTick = std::max(0.0, frameClock_() - *lastTick_);
    const auto start = FramePlayer::Clock::now() -
                       std::chrono::duration_cast<FramePlayer::Clock::duration>(std::chrono::duration<double>(sinceTick));
    if (!player_->play(std::move(timeline), start)) return false;
    planned_ = std::move(pictures);
    offThread_ = true;
    offThreadEnd_ = t;
    ++timelinesHandedOff_;
    // Back at the end of what the player knows.
    timer_.start(std::max(1, int(std::lround((t - sinceTick) * 1000))));
    emit offThreadChanged(true);
    return true;
}

void SpriteView::takeBackFrames() {
    if (!offThread_) return;
    offThread_ = false;
    if (player_) player_->stop();
    if (scene_ && lastTick_) {
        // To the moment on screen, short of the first one the player was not given: what
        // happens then (a block) is left to the next tick.
        const double upTo = std::min(frameClock_(), *lastTick_ + offThreadEnd_ - 1e-4);
        if (upTo > *lastTick_) {
            scene_->root().catchUpActions(upTo - *lastTick_);
            lastTick_ = upTo;
            scene_->update(upTo);
        }
        buildDrawList(nextDrawList_);
        if (nextDrawList_ != drawList_) drawList_.swap(nextDrawList_);
    }
    // The screen shows the player's last frame: the next one from here goes whole.
    presentedCurrent_ = false;
    if (timer_.isActive()) timer_.start(frameMilliseconds());
    emit offThreadChanged(false);
}

bool SpriteView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_ && event->type() == QEvent::Expose) takeBackFrames();
    // Marked dirty before Qt handles the expose, so that Qt paints the current picture before
    // it flushes, rather than show its older copy until the next frame.
    if (watched == watchedWindow_ && event->type() == QEvent::Expose && toolkitBehind_ && isVisible()) {
        toolkitBehind_ = false;
        update();
    }
    return QWidget::eventFilter(watched, event);
}

namespace {

// The pixels at least this opaque take the pointer.
constexpr int kSpriteInputAlpha = 32;

// The region of a picture's pixels at least kSpriteInputAlpha opaque, built from its rows: a
// band per run of equal rows, its rectangles left to right, as QRegion keeps them itself.
QRegion spriteInputRegion(const QImage& picture) {
    const QImage source = picture.format() == QImage::Format_ARGB32 || picture.format() == QImage::Format_ARGB32_Premultiplied
                              ? picture
                              : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::vector<QRect> rects;
    std::vector<std::pair<int, int>> band, row;  // runs [left, right)
    int bandTop = 0;
    const auto closeBand = [&](int bottom) {
        for (const auto& [left, right] : band) rects.emplace_back(QPoint(left, bandTop), QPoint(right - 1, bottom - 1));
    };
    const int width = source.width();
    for (int y = 0; y < source.height(); ++y) {
        row.clear();
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < width;) {
            if (qAlpha(line[x]) < kSpriteInputAlpha) {
                ++x;
                continue;
            }
            const int left = x;
            while (x < width && qAlpha(line[x]) >= kSpriteInputAlpha) ++x;
            row.emplace_back(left, x);
        }
        if (row == band) continue;
        closeBand(y);
        band.swap(row);
        bandTop = y;
    }
    closeBand(source.height());
    QRegion region;
    region.setRects(rects.data(), int(rects.size()));
    return region;
}

// x becomes width - x, band by band, each band's rectangles again left to right.
QRegion mirroredSpriteRegion(const QRegion& region, int width) {
    std::vector<QRect> rects(region.begin(), region.end());
    for (auto first = rects.begin(); first != rects.end();) {
        auto last = std::find_if(first, rects.end(), [&](const QRect& r) { return r.top() != first->top(); });
        for (auto it = first; it != last; ++it) it->moveLeft(width - it->left() - it->width());
        std::reverse(first, last);
        first = last;
    }
    QRegion mirrored;
    mirrored.setRects(rects.data(), int(rects.size()));
    return mirrored;
}

}  // namespace

SpriteView::Mask& SpriteView::maskFor(const SpriteTexture& texture) const {
    auto found = masks_.find(texture.get());
    if (found != masks_.end() && found->second.texture == texture) return found->second;
    if (masks_.size() > 256) masks_.clear();
    auto& slot = masks_[texture.get()];
    slot = {texture, spriteInputRegion(*texture), std::nullopt, std::nullopt, false, {}};
    return slot;
}

QRegion SpriteView::computeOpaqueRegion() const {
    QRegion region;
    if (opacity_ <= 0) return region;
    for (const auto& item : drawList_) {
        if (!item.takesInput || item.texture->width() <= 0 || item.texture->height() <= 0) continue;
        QTransform t;
        t.translate(item.rect.left(), item.rect.top());
        t.scale(item.rect.width() / item.texture->width(), item.rect.height() / item.texture->height());
        if (item.mirroredY) {
            t.translate(0, item.texture->height());
            t.scale(1, -1);
        }
        const QTransform placement = t * appearTransform();
        Mask& mask = maskFor(item.texture);
        if (mask.placedBy != placement || mask.placedMirrored != item.mirroredX) {
            if (item.mirroredX && !mask.mirrored) mask.mirrored = mirroredSpriteRegion(mask.region, item.texture->width());
            mask.placed = placement.map(item.mirroredX ? *mask.mirrored : mask.region);
            mask.placedBy = placement;
            mask.placedMirrored = item.mirroredX;
        }
        region += mask.placed;
    }
    return region;
}

namespace {

// The picture's shape in one colour, keeping its alpha. A plain loop: a painter's fill of a
// tall picture goes through Qt's threaded span painting.
QImage makeSpriteSilhouette(const QImage& texture, QColor color) {
    const QImage source = texture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out(source.size(), QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(source.devicePixelRatio());
    const QRgb c = qPremultiply(color.rgba());
    const auto scale = [](uint channel, uint alpha) { return (channel * alpha + 127) / 255; };
    const int width = source.width();
    for (int y = 0; y < source.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Most of a frame is clear or opaque: no multiply for those.
            const uint a = qAlpha(from[x]);
            to[x] = a == 0     ? 0
                    : a == 255 ? c
                               : qRgba(scale(qRed(c), a), scale(qGreen(c), a), scale(qBlue(c), a), scale(qAlpha(c), a));
        }
    }
    return out;
}

}  // namespace

const QImage& SpriteView::silhouetteFor(const SpriteTexture& texture, QColor color) {
    for (const auto& s : silhouettes_)
        if (s.color == color.rgba() && s.texture.lock() == texture) return s.image;
    if (silhouettes_.size() > 128) {
        std::erase_if(silhouettes_, [](const Silhouette& s) { return s.texture.expired(); });
        if (silhouettes_.size() > 128) silhouettes_.clear();
    }
    silhouettes_.push_back({texture, color.rgba(), makeSpriteSilhouette(*texture, color)});
    return silhouettes_.back().image;
}

namespace {

// Bytes of composed pictures kept; past it the least recently drawn go. A looping clip's
// frames fit many times over; the one-off sizes of a squash or a stretch are not worth keeping.
constexpr std::int64_t kSpriteComposedBudget = 6ll * 1024 * 1024;

// Copies of one picture placed a fraction of a pixel apart (the cat's outline) round to sizes a
// pixel apart; they still compose, each drawn at the group's lead size.
bool spriteItemsCompose(const SpriteDrawItem& a, const SpriteDrawItem& b, double ratio) {
    return a.texture == b.texture && std::abs(a.rect.width() - b.rect.width()) * ratio < 1.01 &&
           std::abs(a.rect.height() - b.rect.height()) * ratio < 1.01 && !a.mirroredY && !b.mirroredY;
}

// The group's picture itself, not a copy tinted behind it, sets the size all are drawn at: the
// picture stays exact, a faint copy may move by a pixel.
const SpriteDrawItem& spriteGroupLead(const std::vector<SpriteDrawItem>& items, std::size_t first, std::size_t last) {
    for (std::size_t i = first; i < last; ++i)
        if (!items[i].silhouette.isValid()) return items[i];
    return items[first];
}

// Smooth sampling only where pixels are resampled: with the hint on, Qt's raster engine leaves
// its plain blit for a textured fill that it spreads over worker threads, even for a 1:1 copy.
void setSpriteSmoothing(QPainter& painter, bool on) {
    if (painter.testRenderHint(QPainter::SmoothPixmapTransform) != on) painter.setRenderHint(QPainter::SmoothPixmapTransform, on);
}

void drawSpriteItem(QPainter& painter, const QRectF& rect, const QImage& image, bool mirroredX, bool mirroredY,
                    double ratio = 0, bool transformed = false) {
    if (!mirroredX && !mirroredY) {
        // A picture made for this size (a shadow whose rounded edges lost a pixel) is copied,
        // not resampled on every paint.
        if (ratio > 0 && std::abs(rect.width() * ratio - image.width()) < 1.01 &&
            std::abs(rect.height() * ratio - image.height()) < 1.01) {
            setSpriteSmoothing(painter, transformed);
            painter.drawImage(QRectF(rect.topLeft(), QSizeF(image.width() / ratio, image.height() / ratio)), image);
            return;
        }
        setSpriteSmoothing(painter, true);
        painter.drawImage(rect, image);
        return;
    }
    // A mirror at one picture pixel per device pixel moves whole pixels: nothing to resample.
    const bool exact = ratio > 0 && !transformed && std::abs(rect.width() * ratio - image.width()) < 0.01 &&
                       std::abs(rect.height() * ratio - image.height()) < 0.01;
    setSpriteSmoothing(painter, !exact);
    painter.save();
    painter.translate(rect.center());
    painter.scale(mirroredX ? -1 : 1, mirroredY ? -1 : 1);
    painter.translate(-rect.center());
    painter.drawImage(rect, image);
    painter.restore();
}

}  // namespace

void SpriteView::pruneComposed() {
    composedCount_ = 0;
    composedBytes_ = 0;
    for (auto it = composed_.begin(); it != composed_.end();) {
        std::erase_if(it->second, [](const Composed& c) { return c.texture.expired(); });
        for (const auto& c : it->second) composedBytes_ += c.image.sizeInBytes();
        composedCount_ += it->second.size();
        it = it->second.empty() ? composed_.erase(it) : std::next(it);
    }
    while (composedBytes_ > kSpriteComposedBudget && composedCount_ > 1) {
        std::vector<Composed>* oldestList = nullptr;
        std::size_t oldestIndex = 0;
        quint64 oldest = ~quint64(0);
        for (auto& [key, list] : composed_)
            for (std::size_t i = 0; i < list.size(); ++i)
                if (list[i].lastUsed < oldest) {
                    oldest = list[i].lastUsed;
                    oldestList = &list;
                    oldestIndex = i;
                }
        if (!oldestList) break;
        composedBytes_ -= (*oldestList)[oldestIndex].image.sizeInBytes();
        oldestList->erase(oldestList->begin() + std::ptrdiff_t(oldestIndex));
        --composedCount_;
    }
    std::erase_if(composed_, [](const auto& entry) { return entry.second.empty(); });
}

const QImage& SpriteView::composedFor(const std::vector<SpriteDrawItem>& items, std::size_t first, std::size_t last,
                                      const QRectF& bounds, double ratio) {
    const SpriteDrawItem& lead = spriteGroupLead(items, first, last);
    std::vector<ComposedPart> parts;
    parts.reserve(last - first);
    for (std::size_t i = first; i < last; ++i) {
        const auto& item = items[i];
        parts.push_back({item.rect.topLeft() - bounds.topLeft(), item.silhouette, item.alpha, item.mirroredX});
    }
    auto& list = composed_[lead.texture.get()];
    for (auto& c : list) {
        if (c.itemSize == lead.rect.size() && c.bounds == bounds.size() && c.ratio == ratio && c.parts == parts &&
            c.texture.lock() == lead.texture) {
            c.lastUsed = paintSerial_;
            return c.image;
        }
    }
    QImage image(std::max(1, int(std::lround(bounds.width() * ratio))), std::max(1, int(std::lround(bounds.height() * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        // The frame is resampled once to the group's size; the frame and its outline copies
        // are then plain copies of it. Resampling every copy, and filling full-size
        // silhouettes, sent each composition through Qt's threaded span painting.
        const QSize device(std::max(1, int(std::lround(lead.rect.width() * ratio))),
                           std::max(1, int(std::lround(lead.rect.height() * ratio))));
        QImage sized = lead.texture->scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                           .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        sized.setDevicePixelRatio(ratio);
        std::optional<QImage> mirrored;
        struct Tint {
            QRgb color;
            bool mirrored;
            QImage image;
        };
        std::vector<Tint> tints;
        QPainter p(&image);
        for (std::size_t i = first; i < last; ++i) {
            const auto& item = items[i];
            const QImage* source = &sized;
            if (item.mirroredX) {
                if (!mirrored) {
                    mirrored = sized.mirrored(true, false);
                    mirrored->setDevicePixelRatio(ratio);
                }
                source = &*mirrored;
            }
            if (item.silhouette.isValid()) {
                const QRgb color = item.silhouette.rgba();
                auto found = std::ranges::find_if(
                    tints, [&](const Tint& t) { return t.color == color && t.mirrored == item.mirroredX; });
                if (found == tints.end()) {
                    tints.push_back({color, item.mirroredX, makeSpriteSilhouette(*source, item.silhouette)});
                    found = tints.end() - 1;
                }
                source = &found->image;
            }
            p.setOpacity(item.alpha);
            p.drawImage(item.rect.topLeft() - bounds.topLeft(), *source);
        }
    }
    ++compositionsMade_;
    list.push_back({lead.texture, lead.rect.size(), bounds.size(), ratio, std::move(parts), std::move(image), paintSerial_});
    auto& made = list.back();
    composedBytes_ += made.image.sizeInBytes();
    ++composedCount_;
    if (composedBytes_ > kSpriteComposedBudget || composedCount_ % 64 == 0) {
        // The pictures of textures nobody holds any more go first.
        const QImage kept = made.image;
        const auto* key = lead.texture.get();
        pruneComposed();
        for (auto& c : composed_[key])
            if (c.image.cacheKey() == kept.cacheKey()) return c.image;
        // Pruned away at once (a budget smaller than the picture): keep it for this paint.
        composed_[key].push_back({lead.texture, lead.rect.size(), bounds.size(), ratio, {}, kept, paintSerial_});
        return composed_[key].back().image;
    }
    return made.image;
}

double SpriteView::pixelRatio() {
    if (!(ratio_ > 0)) ratio_ = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1.0;
    return ratio_;
}

void SpriteView::paintEvent(QPaintEvent* event) {
    // Qt paints this area now: the player must not put an older frame over it afterwards.
    takeBackFrames();
    ++framesPainted_;
    ++paintSerial_;
    // Asking the screen on every tick shows in a profile; a new ratio always brings a paint,
    // which notices it and lays the items out again.
    const double actual = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1.0;
    if (actual != pixelRatio()) {
        ratio_ = actual;
        QMetaObject::invokeMethod(this, [this] { refreshDrawing(true); }, Qt::QueuedConnection);
    }
    QPainter painter(this);
    if (const QImage* backdrop = backdropImage(actual)) painter.drawImage(QPointF(0, 0), *backdrop);
    paintItems(painter);
    // What Qt painted is what shows now; the presented copy no longer is.
    presentedCurrent_ = false;
    if ((QRegion(rect()) - event->region()).isEmpty()) toolkitBehind_ = false;
    emit framePainted();
}

void SpriteView::setBackdrop(Backdrop backdrop) {
    takeBackFrames();
    backdrop_ = std::move(backdrop);
    backdropImage_ = QImage();
    backdropCurrent_ = false;
    keptFrames_.clear();
    planned_.clear();
    // Opaque: Qt paints nothing behind the view when only the view changed.
    setAttribute(Qt::WA_OpaquePaintEvent, bool(backdrop_));
    presentedCurrent_ = false;
    update();
}

void SpriteView::invalidateBackdrop() {
    if (!backdrop_) return;
    takeBackFrames();
    backdropCurrent_ = false;
    presentedCurrent_ = false;
    update();
}

const QImage* SpriteView::backdropImage(double ratio) {
    if (!backdrop_) return nullptr;
    const QWidget* top = window();
    const QPoint at = mapTo(top, QPoint(0, 0));
    const QSize device(std::max(1, int(std::lround(width() * ratio))), std::max(1, int(std::lround(height() * ratio))));
    if (!backdropCurrent_ || backdropImage_.size() != device || backdropImage_.devicePixelRatio() != ratio ||
        at != backdropAt_ || top->size() != backdropWindowSize_) {
        backdropImage_ = QImage(device, QImage::Format_ARGB32_Premultiplied);
        backdropImage_.setDevicePixelRatio(ratio);
        backdropImage_.fill(Qt::transparent);
        {
            QPainter painter(&backdropImage_);
            backdrop_(painter);
        }
        backdropAt_ = at;
        backdropWindowSize_ = top->size();
        backdropCurrent_ = true;
        ++backdropsMade_;
        keptFrames_.clear();
        planned_.clear();
    }
    return &backdropImage_;
}

void SpriteView::paintItems(QPainter& painter, const std::vector<SpriteDrawItem>& items) {
    const double ratio = ratio_;
    const QTransform appear = appearTransform();
    const bool transformed = !appear.isIdentity();
    painter.setTransform(appear);
    for (std::size_t i = 0; i < items.size();) {
        std::size_t end = i + 1;
        while (end < items.size() && spriteItemsCompose(items[i], items[end], ratio)) ++end;
        if (end - i >= 2) {
            // A frame and its outline copies: one picture made once, then one draw a paint.
            const QSizeF size = spriteGroupLead(items, i, end).rect.size();
            QRectF bounds;
            for (std::size_t k = i; k < end; ++k) bounds |= QRectF(items[k].rect.topLeft(), size);
            painter.setOpacity(opacity_);
            setSpriteSmoothing(painter, transformed);
            painter.drawImage(bounds.topLeft(), composedFor(items, i, end, bounds, ratio));
            i = end;
            continue;
        }
        const auto& item = items[i];
        const QImage& image = item.silhouette.isValid() ? silhouetteFor(item.texture, item.silhouette) : *item.texture;
        painter.setOpacity(opacity_ * item.alpha);
        drawSpriteItem(painter, item.rect, image, item.mirroredX, item.mirroredY, ratio, transformed);
        ++i;
    }
}

void SpriteView::mousePressEvent(QMouseEvent* event) {
    if (scene_) scene_->mousePressed(event);
}

void SpriteView::mouseMoveEvent(QMouseEvent* event) {
    if (scene_) scene_->mouseMoved(event);
}

void SpriteView::mouseReleaseEvent(QMouseEvent* event) {
    if (scene_) scene_->mouseReleased(event);
}

void SpriteView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ratio_ = 0;
    refreshDrawing(true);
}

void SpriteView::moveEvent(QMoveEvent* event) {
    // The player's frames are placed for where the view was in its window.
    if (!isWindow()) takeBackFrames();
    QWidget::moveEvent(event);
}

void SpriteView::hideEvent(QHideEvent* event) {
    takeBackFrames();
    QWidget::hideEvent(event);
}

}  // namespace whiskerly
