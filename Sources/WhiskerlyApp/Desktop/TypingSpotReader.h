#pragma once

#include "Desktop/ScreenRect.h"
#include "Desktop/TypingEvidence.h"
#include "Platform/AccessibilityProbe.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <functional>
#include <optional>
#include <vector>

namespace whiskerly {

class ClickTracker;

// Gathers where the user types (the caret and focused element of another program, and the
// clicks) and the controls under a rectangle, in bottom-left points. Answers come later: the
// accessibility tree is asked over the bus. Main thread only.
class TypingSpotReader : public QObject {
    Q_OBJECT
public:
    // The probe is not owned and may be null (clicks only, no controls).
    explicit TypingSpotReader(AccessibilityProbe* probe, QObject* parent = nullptr);

    // Whether this application is frontmost; by default, whether it has the active window.
    std::function<bool()> isAppActive;
    // The process of the active window, when known.
    std::function<std::optional<qint64>()> frontmostPid = [] { return std::nullopt; };
    // Qt's geometry of the primary screen; none when there is no screen. By default the
    // application's primary screen.
    std::function<std::optional<QRectF>()> primaryScreen;

    bool isTrusted() const { return probe_ && probe_->isTrusted(); }

    // Empty while this application is frontmost; the clicks alone without accessibility.
    void evidence(const ClickTracker& clicks, std::function<void(TypingEvidence)> done);
    // The frontmost program's controls under nine points of the rectangle, each once.
    void controls(const ScreenRect& under, std::function<void(std::vector<ScreenRect>)> done);

private:
    bool appActive() const;
    std::optional<QRectF> primary() const;

    QPointer<AccessibilityProbe> probe_;
};

}  // namespace whiskerly
