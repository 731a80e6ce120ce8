#pragma once

#include <QImage>
#include <QWidget>

class QVBoxLayout;

namespace whiskerly {

class AnimatedArtSlot;
class Clock;

// A page header's picture: the page's frames when it has some, sized from the first frame and
// no taller than `maxHeight`, played twice; else its still art no taller than `maxHeight`; else
// nothing, taking no space. Decorative.
class PageArt : public QWidget {
    Q_OBJECT
public:
    PageArt(QString name, double maxHeight, double fps, QWidget* parent = nullptr, const Clock* clock = nullptr);

    // The animation, when the page has frames.
    AnimatedArtSlot* animation() const { return animation_; }
    // The still shown without frames, as laid out (points); empty when there is none.
    QSizeF stillSize() const { return stillSize_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    void resolveStill();

    QString name_;
    double maxHeight_;
    AnimatedArtSlot* animation_ = nullptr;
    QImage still_;
    QSizeF stillSize_;
};

}  // namespace whiskerly
