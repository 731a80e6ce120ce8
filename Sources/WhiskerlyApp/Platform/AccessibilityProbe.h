#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <functional>
#include <optional>
#include <vector>

namespace whiskerly {

// The focused text element of another program, in Qt's global coordinates. Rectangles only:
// no text is ever read.
struct FocusedText {
    std::optional<QRectF> caret;  // zero width at the end of the text
    std::optional<QRectF> frame;
    bool operator==(const FocusedText&) const = default;
};

// What the accessibility tree tells about other programs' caret and controls. Answers come
// from any program: a field that cannot be read, or reads wrongly, is left out. Main thread.
class AccessibilityProbe : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~AccessibilityProbe() override = default;

    virtual void start() = 0;
    virtual void stop() = 0;
    // The accessibility bus is on.
    virtual bool isTrusted() const = 0;
    // The focused element's caret and frame, unless it belongs to this process. `done` runs
    // once, perhaps before this returns; a newer call replaces an unfinished one, whose `done`
    // never runs.
    virtual void readFocused(std::function<void(FocusedText)> done) = 0;
    // The controls of the frontmost program (by process id) under each point, in the order
    // found, each once. Same rules for `done` as readFocused.
    virtual void controlsAt(std::vector<QPointF> points, qint64 frontmostPid,
                            std::function<void(std::vector<QRectF>)> done) = 0;

Q_SIGNALS:
    void trustChanged(bool trusted);
};

}  // namespace whiskerly
