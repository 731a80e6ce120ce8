#pragma once

#include "CatPacks/AppearStyle.h"
#include "CatPacks/CatPack.h"
#include "CatPacks/CatState.h"
#include "Platform/Date.h"
#include "Platform/Sprite/SpriteView.h"

#include <QPointer>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QWindow;

namespace whiskerly {

class CatRenderer;
class CatScene;
class Clock;
class PuffFrames;

// The animated cat that windows embed: shows a look, can cycle through poses, play one pose
// once, mirror a given pose and show off the appear styles with the puff cloud. It draws only
// while it can be seen (and, on request, only while its window is active), nudges itself when
// drawing stalls, and never takes the pointer. Main thread only.
class CatPreviewView : public SpriteView {
    Q_OBJECT
public:
    struct Properties {
        std::optional<CatPack> pack;  // none keeps whatever is shown
        bool animating = false;       // a new pose every 3 seconds
        double size = 140;            // the square cat box in points; the layout size
        QString catDisplayName;
        std::optional<CatState> preview;  // a pose to play once
        std::function<void()> onPreviewDone;
        std::optional<CatState> pose;  // a pose to mirror
        bool onlyWhileKey = false;     // draw only while the window is active
        bool still = false;            // draw once, then stay paused
        bool showsShadow = true;
        bool puffOnAppear = false;
        bool puffOnSwitch = false;
        bool puffSound = false;
        AppearStyle appearStyle = AppearStyle::puff;
    };

    static constexpr std::array<CatState, 7> poses{CatState::idle,  CatState::walk,    CatState::sit,  CatState::groom,
                                                   CatState::sleep, CatState::stretch, CatState::drink};

    // Without a clock the system clock stamps the frames.
    explicit CatPreviewView(QWidget* parent = nullptr, const Clock* clock = nullptr);
    ~CatPreviewView() override;

    // The puff cloud's pictures, shared with the desktop cat; none or too few: no cloud.
    void setPuffFrames(std::shared_ptr<const PuffFrames> puff) { puff_ = std::move(puff); }
    // Plays the user's puff sound; unset, the cloud is silent.
    std::function<void()> onPuffSound;

    // The first call builds the scene and the renderer; later calls apply what changed.
    void apply(const Properties& properties);
    // Dismantles the preview: paused for good, no timers, no observers.
    void stop();

    QSize sizeHint() const override;

    // Seconds a one-shot preview of the pose lasts with the given look.
    static double previewDuration(const std::optional<CatPack>& pack, CatState state);

    CatRenderer* renderer() const { return renderer_.get(); }
    CatScene* catScene() const { return catScene_.get(); }
    bool isOnScreen() const;
    bool hasDrawnCat() const { return hasDrawnCat_; }
    int poseIndex() const { return poseIndex_; }
    int stallKicks() const { return stallKicks_; }
    bool isStopped() const { return stopped_; }
    std::optional<CatState> previewState() const { return previewState_; }
    bool isPoseCycleRunning() const { return poseTimer_.isActive(); }
    bool isStallWatchRunning() const { return stallTimer_.isActive(); }
    // When the watchdog looks next, while it runs.
    Date stallCheckDue() const { return stallCheckDue_; }
    // One stall check now, as the watchdog's timer would.
    void checkForStall();
    // Seconds without a frame update that count as a stall at the current rate.
    double stallLimit() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void make(const Properties& properties);
    void setCat(const std::optional<CatPack>& pack);
    void applyCat();
    void setPose(std::optional<CatState> pose);
    void setAppearStyle(AppearStyle style);
    void setPreview(std::optional<CatState> preview, std::function<void()> onDone);
    void playPuff(std::function<void()> atPeak);
    void jumpSwap(std::function<void()> apply);
    void reveal();
    void applyFrameRate();
    void updateRunning();
    void watchForStall(bool visible, bool resumed);
    void armStallCheck(double seconds);
    Date now() const;
    void frameUpdated();
    void attachWindow();
    double backingScale() const;

    const Clock* clock_;
    std::shared_ptr<CatScene> catScene_;
    std::unique_ptr<CatRenderer> renderer_;
    std::optional<CatPack> pack_;
    bool made_ = false;
    bool animating_ = false;
    int poseIndex_ = 0;
    QTimer poseTimer_;
    bool stopped_ = false;
    bool hasDrawnCat_ = false;
    bool onlyWhileKey_ = false;
    QPointer<QWindow> watchedWindow_;
    QMetaObject::Connection screenConnection_;
    QMetaObject::Connection activeConnection_;
    QTimer stallTimer_;
    // When the armed check falls due.
    Date stallCheckDue_;
    int stallKicks_ = 0;
    bool puffOnAppear_ = false;
    bool puffOnSwitch_ = false;
    bool puffSound_ = false;
    AppearStyle appearStyle_ = AppearStyle::puff;
    std::shared_ptr<SpriteNode> puffNode_;
    std::shared_ptr<const PuffFrames> puff_;
    bool still_ = false;
    std::optional<CatState> previewState_;
    QTimer previewTimer_;
    std::optional<CatState> pose_;
    double size_ = 140;
};

}  // namespace whiskerly
