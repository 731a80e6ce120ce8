#pragma once

#include "Dashboard/BuddyStatus.h"
#include "Theme/Theme.h"

#include <QWidget>

namespace whiskerly {

// The small dot before the cat's status: filled in the tone's colour, or a 1.5-point ring
// inside its edge while a focus session is paused. Decorative.
class BuddyStatusDot final : public QWidget {
    Q_OBJECT
public:
    static constexpr double ringWidth = 1.5;

    explicit BuddyStatusDot(BuddyStatus status = {}, double size = 8, QWidget* parent = nullptr);

    void setStatus(const BuddyStatus& status);
    const BuddyStatus& status() const { return status_; }
    // The tone's colour, following the appearance.
    static ThemeColor color(BuddyStatus::Tone tone);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BuddyStatus status_;
    double size_;
};

}  // namespace whiskerly
