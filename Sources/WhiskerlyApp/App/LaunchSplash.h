#pragma once

#include <QPointer>
#include <QWidget>


namespace whiskerly {

class ArtSlot;

// The splash's content: the cat's art, "Getting Mewtide ready…" and a small spinner over the
// theme's backdrop; 300 points wide at its natural height.
class LaunchSplashView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int splashWidth = 300;
    static inline const QString text = QStringLiteral("Getting Mewtide ready…");

    explicit LaunchSplashView(QWidget* parent = nullptr);

    ArtSlot* artSlot() const { return art_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    ArtSlot* art_ = nullptr;
};

// The one splash window of a launch, shown when getting ready takes more than a second. It
// floats above other windows without taking focus and never returns once closed. Main thread.
class LaunchSplash {
public:
    static inline const QString windowName = QStringLiteral("qa.splash");

    LaunchSplash() = default;
    LaunchSplash(const LaunchSplash&) = delete;
    LaunchSplash& operator=(const LaunchSplash&) = delete;
    ~LaunchSplash();

    // Shows the window centred on the primary screen, unless one was already shown.
    void show();
    // Closes the window if there is one.
    void close();

    // The window while it is shown.
    QWidget* window() const { return window_; }
    bool wasShown() const { return shown_; }

private:
    QPointer<QWidget> window_;
    bool shown_ = false;
};

}  // namespace whiskerly
