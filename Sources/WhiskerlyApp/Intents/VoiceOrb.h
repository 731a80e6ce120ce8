#pragma once

#include "Platform/FramePlayer.h"
#include "Theme/FramePresenter.h"

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QWindow;

namespace whiskerly {

// The small microphone of the voice-commands tip: a ring of five colours seen through the
// "mic.fill" symbol, turning at 12 frames a second while it is on screen. No timer runs while
// it is hidden, its window is minimised or Reduce Motion is on. Decorative.
//
// A tick repaints nothing behind it: it paints opaque, over a copy of what lies behind it made
// once and checked after each whole turn (so a new picture behind shows within one turn), and
// whenever it moves, its window changes size or appearance, or its holder says its look
// changed. While the copy is out of date it paints over its parents like any widget.
//
// With a frame presenter, a tick over a current copy hands the presenter the frame over that
// copy, kept per frame of the turn, and Qt repaints and flushes nothing; Qt still paints it when
// the presenter refuses, while the copy is being made and when the window is exposed.
//
// With a frame player as well, such a tick hands the player the rest of the turn (every frame
// over the same copy, at 12 a second), and the orb's timer sleeps until the turn's end, where
// the copy is checked and the next whole turn goes to the player. Anything that would repaint
// the orb or renew its copy, and a move of it or of what holds it, takes the frames back first.
class VoiceOrb final : public QWidget {
    Q_OBJECT
public:
    static constexpr int framesPerSecond = 12;
    static constexpr double degreesPerFrame = 6;
    static constexpr int framesPerTurn = 60;
    // Room for the soft shadow around the glyph, on each side.
    static constexpr int shadowMargin = 2;

    using FramePresenter = whiskerly::FramePresenter;

    explicit VoiceOrb(double size, QWidget* parent = nullptr);
    ~VoiceOrb() override;

    double side() const { return size_; }
    bool isTurning() const { return timer_.isActive(); }
    // Degrees the colours have turned so far.
    double angle() const { return angle_; }
    // Moves the colours on by one frame (what each tick does).
    void advance();
    // What lies behind has changed: paint over the parents again, then copy them anew.
    void invalidateBackdrop();
    bool paintsOpaque() const { return testAttribute(Qt::WA_OpaquePaintEvent); }
    int backdropsMade() const { return backdropsMade_; }
    void setFramePresenter(FramePresenter presenter);
    // Ticks handed to the presenter, and pictures of a frame over the backdrop's copy made.
    int framesPresented() const { return framesPresented_; }
    int framesComposed() const { return framesComposed_; }
    // Stopped before each take-back returns; a player that refuses a frame is let go.
    void setFramePlayer(std::unique_ptr<FramePlayer> player);
    bool isPlayingOffThread() const { return offThread_; }
    int turnsHandedOff() const { return turnsHandedOff_; }
    int tickInterval() const { return timer_.interval(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateTurning();
    void watchWindow();
    void prepareMask(double devicePixelRatio);
    const QImage& frame(int index);
    bool backdropCurrent() const;
    void scheduleBackdrop();
    void makeBackdrop();
    QImage captureBackdrop();
    // After each whole turn: what lies behind may have changed unannounced.
    void renewBackdrop();
    bool presentDirectly();
    const QImage& presentedFrame(int index);
    QPoint presentedAt() const;
    bool handOffTurn();
    // The player stops, and the orb stands at the frame it had got to and ticks itself again.
    void takeBackFrames();
    void watchHolders(bool on);

    double size_;
    double angle_ = 0;
    // The frame shown now, of the 60 of a turn.
    int index_ = 0;
    QTimer timer_;
    QPointer<QWidget> watchedWindow_;
    QImage mask_;
    QImage shadow_;
    double maskRatio_ = 0;
    // Each frame of a turn, drawn the first time it is shown and kept: a tick only copies one.
    std::vector<QImage> frames_;
    QImage backdrop_;
    QPoint backdropAt_;
    QSize backdropWindowSize_;
    bool capturing_ = false;
    bool scheduled_ = false;
    int backdropsMade_ = 0;
    FramePresenter presenter_;
    // Each frame over the backdrop's copy, as handed to the presenter; they go with the copy.
    std::vector<QImage> presentedFrames_;
    PresentedWindow presentedWindow_;
    // The screen shows a frame Qt's copy of the window lacks: an expose must repaint it first.
    bool toolkitBehind_ = false;
    int framesPresented_ = 0;
    int framesComposed_ = 0;
    std::unique_ptr<FramePlayer> player_;
    bool offThread_ = false;
    int handedOffAt_ = 0;
    FramePlayer::Clock::time_point handedOffWhen_;
    int turnsHandedOff_ = 0;
    // What holds the orb, up to its window, watched for moves while the player shows its frames.
    std::vector<QPointer<QWidget>> holders_;
};

}  // namespace whiskerly
