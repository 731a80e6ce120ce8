#pragma once

#include "Desktop/ScreenRect.h"
#include "Desktop/TypingEvidence.h"
#include "Platform/Clock.h"
#include "Platform/InputActivity.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <functional>
#include <optional>

namespace whiskerly {

// The last left click in another application, and the last click on the cat while another
// application was frontmost: points, rectangles and times only. Main thread only.
class ClickTracker : public QObject {
    Q_OBJECT
public:
    // Neither the activity nor the clock is owned.
    ClickTracker(InputActivity* activity, const Clock& clock, QObject* parent = nullptr);
    ~ClickTracker() override;

    const std::optional<RecordedClick>& lastClick() const { return lastClick_; }
    const std::optional<RecordedCatClick>& lastCatClick() const { return lastCatClick_; }

    // Clicks on the Dock are not kept.
    std::function<bool(ScreenPoint)> isOnDock = [](ScreenPoint) { return false; };
    // Whether this application is frontmost; by default, whether it has the active window.
    std::function<bool()> isAppActive;
    // Qt's geometry of the primary screen, for the flip into bottom-left points; by default
    // the application's primary screen.
    std::function<QRectF()> primaryScreen;

    // Starting twice does nothing.
    void start();
    void stop();
    // Ignored while this application is frontmost.
    void recordCatClick(const ScreenRect& rect);

private:
    void clicked(QPoint globalPosition);

    QPointer<InputActivity> activity_;
    const Clock& clock_;
    QMetaObject::Connection connection_;
    std::optional<RecordedClick> lastClick_;
    std::optional<RecordedCatClick> lastCatClick_;
};

}  // namespace whiskerly
