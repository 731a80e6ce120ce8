#pragma once

#include "Activity/ActivityPageData.h"

#include <QWidget>
#include <array>

class QAbstractButton;

namespace whiskerly {

// The activity page's Day / Week switch: one 90-point capsule per range on a faint capsule,
// the selected one filled and semibold.
class RangeSwitch final : public QWidget {
    Q_OBJECT
public:
    explicit RangeSwitch(QWidget* parent = nullptr);

    ActivityRange selection() const { return selection_; }
    // Changes the look only; no signal.
    void setSelection(ActivityRange range);
    QAbstractButton* button(ActivityRange range) const;

Q_SIGNALS:
    // A click chose another range.
    void selectionChanged(whiskerly::ActivityRange range);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    ActivityRange selection_ = ActivityRange::day;
    std::array<QAbstractButton*, 2> buttons_{};
};

}  // namespace whiskerly
