#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QScrollArea>
class QVariantAnimation;
class QWidget;

namespace whiskerly {

class CoordinatorTimer;
class MainWindowRouter;

// Brings the router's spotlight into view on a scrolling page: 0.25 s after the value is set,
// the page scrolls in 0.4 s so that the target is centred; 3 s later the value is cleared if
// it is still the same. A new value ends the waits of the runs before it at once (they still
// scroll to their own target, and clear nothing) and starts its own run; writing the same
// value again starts nothing. Main thread only.
class SpotlightSequence final : public QObject {
    Q_OBJECT
public:
    using TimerFactory = std::function<std::unique_ptr<CoordinatorTimer>()>;

    static constexpr double scrollDelay = 0.25;
    static constexpr int scrollMs = 400;
    static constexpr double clearDelay = 3;

    // Starts a run for the router's current value. Qt's timers when `makeTimer` is unset.
    SpotlightSequence(MainWindowRouter& router, QScrollArea& area, TimerFactory makeTimer = {},
                      QObject* parent = nullptr);
    ~SpotlightSequence() override;

    // A SettingsSection with that id, else a widget whose "spotlightID" property is that text.
    static QWidget* target(QWidget* root, const QString& id);
    // The scroll position that centres `target` in the area, within the scroll bar's range.
    static int centredPosition(const QScrollArea& area, const QWidget& target);

    QVariantAnimation* scrollAnimation() const { return animation_; }
    int runningCount() const { return int(runs_.size()); }

private:
    struct Run;
    void spotlightChanged();
    void start(const QString& id);
    void scroll(const QString& id);
    void step(Run* run);
    void finish(Run* run);

    MainWindowRouter& router_;
    QPointer<QScrollArea> area_;
    TimerFactory makeTimer_;
    std::optional<QString> lastValue_;
    std::vector<std::unique_ptr<Run>> runs_;
    QVariantAnimation* animation_ = nullptr;
};

}  // namespace whiskerly
