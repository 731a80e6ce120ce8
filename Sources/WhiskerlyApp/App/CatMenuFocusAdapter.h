#pragma once

#include "Desktop/CatMenuFocus.h"

#include <QPointer>

namespace whiskerly {

class FocusController;

// The focus controller as the cat's menu reads and drives it; every published change the menu
// shows becomes one `changed()`. Does nothing once the controller is gone. Main thread only.
class CatMenuFocusAdapter final : public CatMenuFocus {
    Q_OBJECT
public:
    explicit CatMenuFocusAdapter(FocusController& focus, QObject* parent = nullptr);

    FocusPhase phase() const override;
    bool isPaused() const override;
    double remaining() const override;
    double progress() const override;
    int streak() const override;
    void refreshToday() override;
    void start() override;
    void pauseOrResume() override;
    void skipBreak() override;

private:
    QPointer<FocusController> focus_;
};

}  // namespace whiskerly
