#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QWidget>
#include <functional>

class QLabel;
class QSlider;
class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace whiskerly {

// The cat's sound volume: a mute button, a slider, a speaker symbol and a percentage. It holds
// no volume of its own: the owner sets it, hears every change through onVolumeChanged, saves
// on onCommit (a drag's end, or at once for a change made without a drag) and toggles muting
// on onToggleMute.
class VolumeControl : public QWidget {
    Q_OBJECT
public:
    static constexpr int sliderSteps = 1000;

    VolumeControl(double volume, bool muted, bool compact, QWidget* parent = nullptr);

    std::function<void(double)> onVolumeChanged;
    std::function<void()> onCommit;
    std::function<void()> onToggleMute;

    double volume() const { return volume_; }
    void setVolume(double volume);
    bool isMuted() const { return muted_; }
    void setMuted(bool muted);

    // Whole percent, rounded to the nearest.
    static int percent(double volume);
    QString labelText() const;
    QString muteToolTip() const;
    QString sliderValueText() const;

    QAbstractButton* muteButton() const { return mute_; }
    QSlider* slider() const { return slider_; }
    QLabel* label() const { return label_; }
    bool isHoveringMute() const { return hovering_; }

protected:
    bool event(QEvent* event) override;

private:
    void refresh();
    void setHovering(bool hovering);
    void setLabelColor(const QColor& color);

    double volume_;
    bool muted_;
    bool compact_;
    bool hovering_ = false;
    bool settingSlider_ = false;
    QAbstractButton* mute_;
    QSlider* slider_;
    QLabel* label_;
    QGraphicsOpacityEffect* sliderOpacity_;
    QVariantAnimation* labelFade_;
    QColor labelColor_;
    bool animateLabel_ = false;

    friend class VolumeMuteButton;
};

}  // namespace whiskerly
