#pragma once

#include "Platform/FramePlayer.h"
#include "Platform/Sprite/SpriteScene.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QRegion>
#include <QTimer>
#include <QTransform>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace whiskerly {

// What one textured node puts on screen, in the view's logical pixels.
struct SpriteDrawItem {
    SpriteTexture texture;
    QRectF rect;  // edges on whole device pixels
    double alpha = 1;
    bool mirroredX = false;
    bool mirroredY = false;
    QColor silhouette;  // invalid: the texture itself
    bool takesInput = true;
    bool operator==(const SpriteDrawItem& other) const {
        return texture == other.texture && rect == other.rect && alpha == other.alpha &&
               mirroredX == other.mirroredX && mirroredY == other.mirroredY && silhouette == other.silhouette &&
               takesInput == other.takesInput;
    }
};

// Shows a sprite scene, aspect-fit, flipped once from the scene's y-up space. Its one timer runs
// at the preferred rate while not paused; a tick advances the actions on the frame clock, runs the
// scene's update and repaints only when what is drawn changed. A scene that skips idle ticks has
// the timer sleep, on the same grid, until its actions next change something (at most
// `longestIdleSleep`). Main thread only.
class SpriteView : public QWidget {
    Q_OBJECT
public:
    explicit SpriteView(QWidget* parent = nullptr);
    ~SpriteView() override;

    void presentScene(std::shared_ptr<SpriteScene> scene);
    SpriteScene* scene() const { return scene_.get(); }

    int preferredFramesPerSecond() const { return fps_; }
    void setPreferredFramesPerSecond(int fps);
    bool isPaused() const { return paused_; }
    // Paused time does not count towards the actions.
    void setPaused(bool paused);

    double opacity() const { return opacity_; }
    void setOpacity(double opacity);
    // Scales the drawing about the view's bottom centre, then lifts it by `lift` × the height.
    void setAppearTransform(double scaleX, double scaleY, double lift);
    double appearScaleX() const { return appearScaleX_; }
    double appearScaleY() const { return appearScaleY_; }
    double appearLift() const { return appearLift_; }

    // The pixels (alpha 32 or more) of nodes that take input, in view coordinates; kept up to
    // date only while tracked.
    void setTracksOpaqueRegion(bool on);
    QRegion opaqueRegion() const { return opaqueRegion_; }

    // Seconds on a monotonic clock; tests set their own.
    void setFrameClock(std::function<double()> clock);
    // One tick now, as the timer would.
    void advanceFrame();
    // Draws the scene as it stands, without advancing time: for changes made while paused.
    void redisplay();

    static constexpr double longestIdleSleep = 1.0;
    // Ends an idle sleep: the next tick comes one frame from now.
    void wakeTicking();

    bool isTicking() const { return timer_.isActive(); }
    // Milliseconds to the next tick while ticking: one frame, or more while idle.
    int tickInterval() const { return timer_.interval(); }
    // Puts the view's freshly drawn device pixels on screen past Qt's backing store: `pixels`
    // holds the whole view, `area` what changed in it, `at` the view's place in its window,
    // both in device pixels. False when it cannot; the frame is then painted through Qt.
    using FramePresenter = std::function<bool(const QImage& pixels, const QRect& area, QPoint at)>;
    // Ticks then go to the presenter; other repaints (and ticks it refuses) still go through Qt.
    void setFramePresenter(FramePresenter presenter);

    // Paints what lies behind the view, in the view's coordinates. With one set the view is
    // opaque: each frame starts from a copy of the backdrop made once, so the widgets behind are
    // not painted again for every frame. The copy is remade when the view moves in its window,
    // the window is resized or the ratio changes, and after invalidateBackdrop().
    using Backdrop = std::function<void(QPainter&)>;
    void setBackdrop(Backdrop backdrop);
    void invalidateBackdrop();
    int backdropsMade() const { return backdropsMade_; }
    // Over a backdrop, the presenter's pictures are kept (a clip comes round to the same frames
    // again and again): a frame seen before is handed over as it is, neither copied nor painted.
    // They go with the backdrop's copy.
    static constexpr std::size_t keptFramesLimit = 32;
    int framesComposed() const { return framesComposed_; }
    std::size_t framesKept() const { return keptFrames_.size(); }

    // With a player, over a backdrop and with frames going straight to the window: after a
    // tick, the frames of the next seconds are worked out on a copy of the scene, composed (each
    // picture once) and handed to the player, which shows them off the main thread while the
    // view sleeps, up to the first moment it could not foresee (a block to run, or the
    // horizon). A change to the scene, a pause, a paint through Qt, an expose, a move or a hide
    // takes the frames back first, and the scene goes on from the moment on screen.
    void setFramePlayer(std::unique_ptr<FramePlayer> player);
    bool isPlayingOffThread() const { return offThread_; }
    int timelinesHandedOff() const { return timelinesHandedOff_; }
    static constexpr double timelineHorizon = 30;
    static constexpr std::size_t timelinePictureLimit = 64;
    static constexpr std::size_t timelineFrameLimit = 2048;

    int framesPainted() const { return framesPainted_; }
    // Pictures made once and reused: a texture drawn together with its silhouette copies
    // (the cat's frame with its outline) becomes one image per texture and layout.
    int compositionsMade() const { return compositionsMade_; }
    const std::vector<SpriteDrawItem>& drawList() const { return drawList_; }

    // An item with what orders it: z, then its place in the tree.
    struct OrderedItem {
        double z;
        std::size_t order;
        SpriteDrawItem item;
    };

signals:
    void opaqueRegionChanged();
    void framePainted();
    // The frames went to the player, or came back from it.
    void offThreadChanged(bool playing);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void syncTimer();
    int frameMilliseconds() const;
    void scheduleNextTick();
    void buildDrawList(std::vector<SpriteDrawItem>& items) { buildDrawList(items, scene_ ? &scene_->root() : nullptr); }
    void buildDrawList(std::vector<SpriteDrawItem>& items, const SpriteNode* root);
    void refreshDrawing(bool force, bool paintNow = false);
    void paintItems(QPainter& painter) { paintItems(painter, drawList_); }
    void paintItems(QPainter& painter, const std::vector<SpriteDrawItem>& items);
    // After a tick that went straight to the window: the coming frames to the player.
    bool handOffFrames();
    void takeBackFrames();
    // The tick's frame drawn into presented_ and handed to the presenter; false: not shown.
    bool presentDirectly(const QRect& dirty);
    // The view pixels the items cover, whole pixels with a pixel to spare.
    QRect drawnBounds(const std::vector<SpriteDrawItem>& items) const;
    // The backdrop's copy at this ratio, made when missing or out of date; null without one.
    const QImage* backdropImage(double ratio);
    QRegion computeOpaqueRegion() const;
    QTransform appearTransform() const;
    // The device pixel ratio the items are laid out for.
    double pixelRatio();
    const QImage& silhouetteFor(const SpriteTexture& texture, QColor color);
    // Items [first, last) share one texture and size: the image of them drawn together.
    const QImage& composedFor(const std::vector<SpriteDrawItem>& items, std::size_t first, std::size_t last,
                              const QRectF& bounds, double ratio);
    void pruneComposed();

    std::shared_ptr<SpriteScene> scene_;
    QTimer timer_;
    int fps_ = 30;
    bool paused_ = false;
    double opacity_ = 1;
    double appearScaleX_ = 1;
    double appearScaleY_ = 1;
    double appearLift_ = 0;
    bool tracksOpaqueRegion_ = false;
    QRegion opaqueRegion_;
    std::function<double()> frameClock_;
    QElapsedTimer monotonic_;
    std::optional<double> lastTick_;
    std::vector<SpriteDrawItem> drawList_;
    std::vector<SpriteDrawItem> nextDrawList_;
    std::vector<OrderedItem> ordered_;
    int framesPainted_ = 0;
    double ratio_ = 0;  // 0: ask the screen
    struct Silhouette {
        std::weak_ptr<const QImage> texture;
        QRgb color;
        QImage image;
    };
    std::vector<Silhouette> silhouettes_;
    struct ComposedPart {
        QPointF offset;  // from the group's top left, logical pixels
        QColor silhouette;
        double alpha = 1;
        bool mirroredX = false;
        bool operator==(const ComposedPart&) const = default;
    };
    struct Composed {
        std::weak_ptr<const QImage> texture;
        QSizeF itemSize;
        QSizeF bounds;
        double ratio = 1;
        std::vector<ComposedPart> parts;
        QImage image;
        quint64 lastUsed = 0;
    };
    std::map<const QImage*, std::vector<Composed>> composed_;
    std::size_t composedCount_ = 0;
    std::int64_t composedBytes_ = 0;
    quint64 paintSerial_ = 0;
    FramePresenter presenter_;
    // The view's pixels as last presented; not current once Qt painted the view itself.
    QImage presented_;
    // The size and ratio the screen's copy was presented at.
    QSize presentedSize_;
    double presentedRatio_ = 0;
    bool presentedCurrent_ = false;
    // Qt's own copy of the picture is behind what is on screen: the next expose, which Qt
    // would answer from that copy, repaints through Qt instead.
    bool toolkitBehind_ = false;
    QPointer<QWindow> watchedWindow_;
    int compositionsMade_ = 0;
    Backdrop backdrop_;
    QImage backdropImage_;
    // Where the copy was made for: the view's place in its window and the window's size.
    QPoint backdropAt_;
    QSize backdropWindowSize_;
    bool backdropCurrent_ = false;
    int backdropsMade_ = 0;
    // A whole picture over the backdrop's copy, and what it shows.
    struct KeptFrame {
        std::vector<SpriteDrawItem> items;
        double opacity = 1;
        QTransform appear;
        QImage image;
        quint64 lastUsed = 0;
    };
    std::vector<KeptFrame> keptFrames_;
    int framesComposed_ = 0;
    // The picture of what is drawn now over the backdrop's copy, made when not kept.
    const QImage& keptFrame(const QImage& backdrop);
    QImage composeOver(const QImage& backdrop, const std::vector<SpriteDrawItem>& items);
    std::unique_ptr<FramePlayer> player_;
    bool offThread_ = false;
    // Seconds after the last tick up to which the player's frames were foreseen.
    double offThreadEnd_ = 0;
    // The pictures of the timeline last handed off, for the next one.
    std::vector<KeptFrame> planned_;
    int timelinesHandedOff_ = 0;
    struct Mask {
        SpriteTexture texture;
        QRegion region;  // texture pixels
        // The same, mirrored left to right, made when first asked for: a mirroring transform
        // takes Qt's slow path, which unites the region's rectangles one by one.
        std::optional<QRegion> mirrored;
        // The last placement asked for and the region it gave: a cat standing still places
        // each of its frames the same way every time round, and mapping a region is not cheap.
        std::optional<QTransform> placedBy;
        bool placedMirrored = false;
        QRegion placed;
    };
    Mask& maskFor(const SpriteTexture& texture) const;
    mutable std::map<const QImage*, Mask> masks_;
};

}  // namespace whiskerly
