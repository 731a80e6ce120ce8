#include "Platform/Sprite/SpriteView.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>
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

struct SpriteOrdered {
    double z;
    std::size_t order;
    SpriteDrawItem item;
};

void collectSpriteItems(const SpriteNode& node, SpriteWorld parent, const SpriteViewFit& fit, double sceneHeight,
                        double ratio, std::vector<SpriteOrdered>& out) {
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
        const double left = -node.anchorPoint.x * node.size.width;
        const double bottom = -node.anchorPoint.y * node.size.height;
        const double x0 = world.x + world.scaleX * left;
        const double x1 = world.x + world.scaleX * (left + node.size.width);
        const double y0 = world.y + world.scaleY * bottom;
        const double y1 = world.y + world.scaleY * (bottom + node.size.height);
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
    timer_.setInterval(int(std::lround(1000.0 / fps_)));
    connect(&timer_, &QTimer::timeout, this, &SpriteView::advanceFrame);
}

SpriteView::~SpriteView() {
    if (scene_) scene_->view_ = nullptr;
}

void SpriteView::presentScene(std::shared_ptr<SpriteScene> scene) {
    if (scene_) scene_->view_ = nullptr;
    scene_ = std::move(scene);
    if (scene_) scene_->view_ = this;
    lastTick_.reset();
    syncTimer();
    refreshDrawing(true);
}

void SpriteView::setPreferredFramesPerSecond(int fps) {
    fps = std::clamp(fps, 1, 120);
    if (fps == fps_) return;
    fps_ = fps;
    timer_.setInterval(int(std::lround(1000.0 / fps_)));
}

void SpriteView::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    // Time spent paused is not handed to the actions.
    lastTick_.reset();
    syncTimer();
}

void SpriteView::syncTimer() {
    if (scene_ && !paused_) {
        if (!timer_.isActive()) timer_.start();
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
    frameClock_ = std::move(clock);
    lastTick_.reset();
}

void SpriteView::advanceFrame() {
    if (!scene_) return;
    const double now = frameClock_();
    const double elapsed = lastTick_ ? std::max(0.0, now - *lastTick_) : 0.0;
    lastTick_ = now;
    scene_->root().advanceActions(elapsed);
    scene_->update(now);
    refreshDrawing(scene_->wantsEveryFramePainted());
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

std::vector<SpriteDrawItem> SpriteView::buildDrawList() const {
    std::vector<SpriteDrawItem> items;
    if (!scene_) return items;
    const auto fit = spriteViewFit(*this, scene_->size());
    const double ratio = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1.0;
    std::vector<SpriteOrdered> ordered;
    collectSpriteItems(scene_->root(), {}, fit, scene_->size().height, ratio, ordered);
    // By z only; equal z keeps the tree's order.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.z < b.z; });
    items.reserve(ordered.size());
    for (auto& entry : ordered) items.push_back(std::move(entry.item));
    return items;
}

void SpriteView::refreshDrawing(bool force) {
    auto items = buildDrawList();
    const bool changed = items != drawList_;
    if (changed) drawList_ = std::move(items);
    if (changed || force) update();
    if (tracksOpaqueRegion_ && (changed || force)) {
        QRegion region = computeOpaqueRegion();
        if (region != opaqueRegion_) {
            opaqueRegion_ = region;
            emit opaqueRegionChanged();
        }
    }
}

const QRegion& SpriteView::maskFor(const SpriteTexture& texture) const {
    auto found = masks_.find(texture.get());
    if (found != masks_.end() && found->second.first == texture) return found->second.second;
    if (masks_.size() > 256) masks_.clear();
    const QImage source = texture->convertToFormat(QImage::Format_ARGB32);
    QImage mono(source.size(), QImage::Format_MonoLSB);
    // Index 1 is the bitmap's set colour, the region's inside.
    mono.setColorCount(2);
    mono.setColor(0, qRgb(255, 255, 255));
    mono.setColor(1, qRgb(0, 0, 0));
    mono.fill(0);
    for (int y = 0; y < source.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < source.width(); ++x)
            if (qAlpha(line[x]) >= 32) mono.setPixel(x, y, 1);
    }
    auto& slot = masks_[texture.get()];
    slot = {texture, QRegion(QBitmap::fromImage(mono))};
    return slot.second;
}

QRegion SpriteView::computeOpaqueRegion() const {
    QRegion region;
    if (opacity_ <= 0) return region;
    for (const auto& item : drawList_) {
        if (!item.takesInput || item.texture->width() <= 0 || item.texture->height() <= 0) continue;
        QTransform t;
        t.translate(item.rect.left(), item.rect.top());
        t.scale(item.rect.width() / item.texture->width(), item.rect.height() / item.texture->height());
        if (item.mirroredX) {
            t.translate(item.texture->width(), 0);
            t.scale(-1, 1);
        }
        if (item.mirroredY) {
            t.translate(0, item.texture->height());
            t.scale(1, -1);
        }
        region += (t * appearTransform()).map(maskFor(item.texture));
    }
    return region;
}

const QImage& SpriteView::silhouetteFor(const SpriteTexture& texture, QColor color) {
    for (const auto& s : silhouettes_)
        if (s.texture == texture && s.color == color.rgba()) return s.image;
    if (silhouettes_.size() > 128) silhouettes_.clear();
    QImage image = texture->convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), color);
    }
    silhouettes_.push_back({texture, color.rgba(), std::move(image)});
    return silhouettes_.back().image;
}

void SpriteView::paintEvent(QPaintEvent*) {
    ++framesPainted_;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(appearTransform());
    for (const auto& item : drawList_) {
        const QImage& image = item.silhouette.isValid() ? silhouetteFor(item.texture, item.silhouette) : *item.texture;
        painter.setOpacity(opacity_ * item.alpha);
        if (!item.mirroredX && !item.mirroredY) {
            painter.drawImage(item.rect, image);
            continue;
        }
        painter.save();
        painter.translate(item.rect.center());
        painter.scale(item.mirroredX ? -1 : 1, item.mirroredY ? -1 : 1);
        painter.translate(-item.rect.center());
        painter.drawImage(item.rect, image);
        painter.restore();
    }
    emit framePainted();
}

QPointF SpriteView::mapFromScene(Point p) const {
    if (!scene_) return {};
    const auto fit = spriteViewFit(*this, scene_->size());
    return {fit.offsetX + p.x * fit.scale, fit.offsetY + (scene_->size().height - p.y) * fit.scale};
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
    refreshDrawing(true);
}

}  // namespace whiskerly
