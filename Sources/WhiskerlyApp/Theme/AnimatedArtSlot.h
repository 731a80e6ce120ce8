#pragma once

#include "Theme/ArtSlot.h"

#include <QImage>
#include <QPixmap>
#include <QSizeF>
#include <QWidget>
#include <memory>
#include <vector>

class QTimer;

namespace whiskerly {

class Clock;

// A frame sequence from the art library, played `passes` times when first shown, on as long
// as the pointer rests on it, and once more when the pointer comes back after it stopped; a
// stopped animation shows frame 0. With Reduce Motion, without frames, or at a rate that is not
// positive it is the still slot of the same name. Decorative.
//
// Its timer runs only while it plays and is visible, and it repaints only when the frame
// changes; time comes from a steady clock (the caller's, for tests).
class AnimatedArtSlot : public QWidget {
    Q_OBJECT
public:
    AnimatedArtSlot(QString name, QImage fallback, QSizeF size, double fps, int passes,
                    ArtSlot::FallbackPlacement placement = ArtSlot::FallbackPlacement::asIs, QWidget* parent = nullptr,
                    const Clock* clock = nullptr);
    ~AnimatedArtSlot() override;

    bool isAnimated() const;
    bool isPlaying() const { return playing_; }
    bool isTimerActive() const;
    int frameIndex() const { return shownFrame_; }
    int frameCount() const { return int(frames_.size()); }
    ArtSlot* stillSlot() const { return still_; }

    // Reads the clock and moves to the frame it gives; ends the playback when its time is up
    // and the pointer is away. The timer calls it; tests may too.
    void tick();

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void arrange();
    void startPlayback();
    void stopPlayback();
    double now() const;

    QString name_;
    QSizeF size_;
    double fps_;
    int passes_;
    const Clock* clock_;
    std::unique_ptr<Clock> ownClock_;
    ArtSlot* still_ = nullptr;
    QTimer* timer_ = nullptr;

    std::vector<QImage> frames_;
    std::vector<QPixmap> scaled_;
    bool playing_ = false;
    bool hovering_ = false;
    int playID_ = 0;
    double startedAt_ = 0;
    double endsAt_ = 0;
    int shownFrame_ = 0;
};

}  // namespace whiskerly
