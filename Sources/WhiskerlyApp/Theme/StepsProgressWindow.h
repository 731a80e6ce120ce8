#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

class QLabel;
class QTimer;

namespace whiskerly {

class FullScreenWatch;
class PillButton;

// The window's content: the cat, the title, one row per step (done, in progress, to come) and
// a Close button that counts down the seconds left.
class StepsProgressView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int viewWidth = 340;

    StepsProgressView(const QString& title, const QStringList& steps, QWidget* parent = nullptr);

    std::function<void()> onClose;

    void setCurrent(int current);
    void setSecondsLeft(int seconds);
    PillButton* closeButton() const { return close_; }
    // What the row of step `index` shows: "done", "current" or "later".
    QString stateOf(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::vector<class StepRow*> rows_;
    PillButton* close_ = nullptr;
};

// A small window that tells what a slow operation of several steps is doing, and closes itself
// 60 seconds after it was shown at the latest. At most one is on screen: showing another closes
// it. A shown one stays alive until it closes, even when its maker lets go of it. The window's
// own close button only hides it; the countdown still ends it. Main thread only.
class StepsProgressWindow final : public QObject, public std::enable_shared_from_this<StepsProgressWindow> {
    Q_OBJECT
public:
    static constexpr int countdownSeconds = 60;
    static constexpr int finishDelayMs = 700;
    static inline const QString windowName = QStringLiteral("qa.dialog");

    static std::shared_ptr<StepsProgressWindow> make(QString title, QStringList steps);
    ~StepsProgressWindow() override;

    void show();
    // The next step is in progress; never beyond the last.
    void advance();
    // Every step is done; the window closes 0.7 s later.
    void finish();
    // Safe to call again.
    void close();
    // Closes the window when a window of that WM_CLASS (its instance or class name, in any case)
    // becomes active. The watch is the caller's, or one of the window's own on $DISPLAY.
    void closeWhenActivated(const QString& windowClass, FullScreenWatch* watch = nullptr);

    int current() const { return current_; }
    int secondsLeft() const { return secondsLeft_; }
    const QStringList& steps() const { return steps_; }
    StepsProgressView* view() const { return view_; }
    bool isOpen() const { return open_; }

    static StepsProgressWindow* showing();

    // One second less on the Close button; at 0 the window closes. The timer calls it.
    void countDown();

private:
    StepsProgressWindow(QString title, QStringList steps);
    void checkActiveWindow();

    QString title_;
    QStringList steps_;
    int current_ = 0;
    int secondsLeft_ = countdownSeconds;
    bool open_ = false;
    QPointer<StepsProgressView> view_;
    QTimer* timer_ = nullptr;
    QString watchedClass_;
    QPointer<FullScreenWatch> watch_;
    std::unique_ptr<FullScreenWatch> ownWatch_;
    QMetaObject::Connection watchConnection_;
};

}  // namespace whiskerly
