#pragma once

#include "Dashboard/HomeScene.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <optional>

class QVariantAnimation;

namespace whiskerly {

// The scene picture behind the top of the home page. The picture is composed once per size,
// scene and appearance (scaled to fill, dimmed by 38 % in the dark appearance by day, a
// gradient from the top, faded out towards the sides and the lower part) into one pixmap that
// paint events copy by rectangle, so repainting a clock over it costs only the clock's
// rectangle. A new scene cross-fades over 2 s between two composed pixmaps (at once under
// Reduce Motion). Without a picture it draws nothing. Decorative.
class HomeSceneView : public QWidget {
    Q_OBJECT
public:
    static constexpr double dimOpacity = 0.38;
    static constexpr double topGradientOpacity = 0.75;
    static constexpr int fadeMs = 2000;

    explicit HomeSceneView(QWidget* parent = nullptr);

    // Loads the scene's picture when the scene differs; cross-fades from the old one when both
    // exist and motion is allowed. Returns whether the scene has a picture.
    bool setScene(HomeScene scene);
    std::optional<HomeScene> scene() const { return scene_; }
    bool hasArt() const { return !image_.isNull(); }
    // Width over height of the picture; none without one.
    std::optional<double> aspect() const;
    bool isFading() const { return fade_ != nullptr; }
    // How many times a picture was composed (for tests and benchmarks).
    int compositions() const { return compositions_; }

    // The composed picture for a size, appearance and night flag.
    static QImage compose(const QImage& image, QSize size, double devicePixelRatio, bool dark, bool night,
                          const QColor& backgroundTop);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Key {
        QSize size;
        double ratio = 1;
        bool dark = false;
        std::optional<HomeScene> scene;
        bool operator==(const Key&) const = default;
    };
    Key currentKey() const;
    const QPixmap& composed();
    void stopFade();

    std::optional<HomeScene> scene_;
    QImage image_;
    QPixmap pixmap_;
    Key key_;
    QPixmap previous_;
    QVariantAnimation* fade_ = nullptr;
    double fadeValue_ = 1;
    int compositions_ = 0;
};

}  // namespace whiskerly
