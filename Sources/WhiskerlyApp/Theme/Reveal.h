#pragma once

#include <QObject>
#include <QPointer>

class QVariantAnimation;
class QWidget;

namespace whiskerly {

// The grow-in of rings, bars and charts: the holder multiplies what it draws by factor(),
// which grows from 0 to 1 once, the first time start() is called (ease-out over 0.9 s after
// 0.1 s), or is 1 at once under Reduce Motion. Later starts do nothing. Main thread only.
class Reveal : public QObject {
    Q_OBJECT
public:
    static constexpr int delayMs = 100;
    static constexpr int durationMs = 900;

    // `holder` is repainted as the factor changes.
    explicit Reveal(QWidget* holder);

    void start();
    bool isOn() const { return on_; }
    bool isAnimating() const;
    double factor() const;

private:
    QPointer<QWidget> holder_;
    QVariantAnimation* animation_ = nullptr;
    bool on_ = false;
    double progress_ = 0;
};

}  // namespace whiskerly
