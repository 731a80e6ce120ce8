#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QPixmap>
#include <QSizeF>
#include <QString>

class QLinearGradient;

namespace whiskerly {

// One screen of the display map: a laptop for a built-in panel, else a monitor on a stand,
// with the desktop picture (or the accent gradient), its name, and the cat mark when it is the
// chosen screen. A button named by its screen; checked when chosen.
class DeviceView : public QAbstractButton {
    Q_OBJECT
public:
    struct Screen {
        QString id;
        QString name;
        bool isMain = false;
        bool isBuiltIn = false;
    };

    static constexpr double nameGap = 5;

    // `face` is the drawn screen face; the device is 1.14 face widths wide.
    DeviceView(Screen screen, QSizeF face, bool chosen, QImage wallpaper, QWidget* parent = nullptr);

    const Screen& screen() const { return screen_; }
    QSizeF faceSize() const { return face_; }
    void setFaceSize(QSizeF face);
    bool isChosen() const { return isChecked(); }
    void setChosen(bool chosen);
    bool showsWallpaper() const { return !wallpaper_.isNull(); }

    // Made once and shared by every device: the laptop base and the monitor stand.
    static const QLinearGradient& silver();
    double standHeight() const { return screen_.isBuiltIn ? 6 : 11; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override {}
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    void updateTexts();
    QPixmap wallpaperFor(QSize size, double ratio);

    Screen screen_;
    QSizeF face_;
    QImage wallpaper_;
    QPixmap scaled_;  // the picture cropped to the face, kept until the size changes
};

}  // namespace whiskerly
