#pragma once

#include "Activity/ActivityPageData.h"

#include <QWidget>

namespace whiskerly {

class Reveal;

// One by-reminder row, drawn as one element that reads as its spoken label: the kind's icon on
// a tinted square, its name and count, a tinted bar of the goal and the history line; the whole
// row at 60 % while the kind is switched off.
class ActivityReminderRowView final : public QWidget {
    Q_OBJECT
public:
    explicit ActivityReminderRowView(ReminderKind kind, QWidget* parent = nullptr);

    void setRow(const ActivityReminderRow& row);
    const ActivityReminderRow& row() const { return row_; }
    Reveal* reveal() const { return reveal_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRectF historyRect(double width) const;
    ActivityReminderRow row_;
    Reveal* reveal_;
};

// One timeline row, drawn as one element that reads as its spoken label: a dot in the kind's
// colour (the accent for focus), the name and action word or the session's text, and the time.
class ActivityTimelineRowView final : public QWidget {
    Q_OBJECT
public:
    explicit ActivityTimelineRowView(const ActivityTimelineEntry& entry, QWidget* parent = nullptr);

    const ActivityTimelineEntry& entry() const { return entry_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {120, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    ActivityTimelineEntry entry_;
};

}  // namespace whiskerly
