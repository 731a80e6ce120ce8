#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace whiskerly {

// The window that has the input focus, as the window manager names it.
struct ActiveWindowReading {
    // The names come last, so that a reading without them need not spell them out.
    ActiveWindowReading(std::optional<std::int64_t> processID = std::nullopt, bool fullScreen = false,
                        std::optional<QPoint> position = std::nullopt, QString instanceName = {}, QString className = {})
        : processID(processID), fullScreen(fullScreen), position(position), instanceName(std::move(instanceName)),
          className(std::move(className)) {}

    std::optional<std::int64_t> processID;  // none when the window does not say
    bool fullScreen = false;                 // the window manager marks it full screen
    std::optional<QPoint> position;          // its top-left corner in root pixels, when known
    // The two names of its WM_CLASS, as the window gives them; empty when it gives none.
    QString instanceName;
    QString className;
    bool operator==(const ActiveWindowReading&) const = default;
};

// One window of the window manager's stacking list that shows on the current desktop.
struct ListedWindow {
    std::int64_t processID = 0;
    int layer = 0;  // 0: a normal window; kept above the others: a higher layer
    QRect bounds;   // root pixels
    bool operator==(const ListedWindow&) const = default;
};

// What the full-screen check needs of the window system, and word when it may have changed:
// another window became active, the desktop changed, or the active window's state changed.
// Windows the window system does not share (native Wayland ones) are not seen. Main thread only.
class FullScreenWatch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~FullScreenWatch() override = default;

    // True when the window manager marks full-screen windows itself.
    virtual bool marksFullScreen() = 0;
    // None when no window is active or it cannot be read.
    virtual std::optional<ActiveWindowReading> activeWindow() = 0;
    // The process of the active window.
    std::optional<std::int64_t> activeProcessID();
    // Bottom to top; none when the list cannot be read.
    virtual std::optional<std::vector<ListedWindow>> windowList() = 0;

Q_SIGNALS:
    // At most once per event-loop turn.
    void changed();
};

}  // namespace whiskerly
