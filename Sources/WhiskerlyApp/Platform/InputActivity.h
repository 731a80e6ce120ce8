#pragma once

#include <QObject>
#include <QPoint>
#include <QtGlobal>

namespace whiskerly {

// Running counts of the user's input, wrapping at 2^32. Counts only: no key codes, no text.
struct InputCounts {
    quint32 keyPresses = 0;
    quint32 pointerEvents = 0;  // button presses and thinned pointer moves
    bool operator==(const InputCounts&) const = default;
};

// How much the user types and moves the pointer, and where they click. Main thread only.
class InputActivity : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~InputActivity() override = default;

    // Starting twice does nothing.
    virtual void start() = 0;
    virtual void stop() = 0;
    // False where the system tells nothing (Wayland, no input extension): never busy, no typing
    // path, no clicks.
    virtual bool isAvailable() const = 0;
    // The counts so far; reading them takes in what the system has queued since the last read.
    virtual InputCounts counts() = 0;

Q_SIGNALS:
    // A left-button press outside this application's windows, in Qt's global coordinates.
    void clickedElsewhere(QPoint globalPosition);
};

}  // namespace whiskerly
