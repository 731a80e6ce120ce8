#pragma once

#include <QImage>
#include <QWidget>

class QGraphicsOpacityEffect;
class QTimer;
class QVariantAnimation;

namespace whiskerly {

class ArtSlot;

// The cat that peeks over the Reminders page's options: a quarter second after the page shows
// it rises 40 points and fades in on a spring; in place at once under Reduce Motion. Leaving
// before the rise keeps it down; each show starts it down again. Decorative.
class PeekingCat : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 96;
    static constexpr int shownHeight = 86;
    static constexpr int rise = 40;
    static constexpr int delayMs = 250;
    static constexpr double response = 0.5;
    static constexpr double damping = 0.75;
    static constexpr int durationMs = 800;

    explicit PeekingCat(QImage fallback, QWidget* parent = nullptr);

    // 0 down and clear, 1 up and opaque; the spring may pass 1 a little.
    double progress() const { return progress_; }
    bool isRising() const;
    bool isWaiting() const;
    ArtSlot* art() const { return art_; }

    // The spring's position at `seconds` after release, from 0 towards 1.
    static double spring(double seconds);

    QSize sizeHint() const override { return {side, shownHeight}; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setProgress(double progress);
    void startRise();

    ArtSlot* art_;
    QGraphicsOpacityEffect* fade_;
    QTimer* delay_;
    QVariantAnimation* animation_;
    double progress_ = 0;
};

}  // namespace whiskerly
