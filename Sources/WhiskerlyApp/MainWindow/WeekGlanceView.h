#pragma once

#include "Dashboard/WeekGlance.h"
#include "Platform/Calendar.h"
#include "Theme/Theme.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

class QHBoxLayout;
class QVBoxLayout;

namespace whiskerly {

class ThemeLabel;

// The home page's week card: a heading (with an optional accessory at its end, the share
// button), a line of day letters, one row of day marks per habit, and up to two lines of text.
// Today's column is tinted from its letter down to the last row. Draws only what it is given.
class WeekGlanceView : public QWidget {
    Q_OBJECT
public:
    struct Content {
        QString title;
        WeekGlance glance;
        std::optional<QString> encouragement;
        std::optional<QString> lastWeek;
        // The calendar the glance's days were built in: letters and tooltips name its days.
        Calendar calendar;
        bool operator==(const Content&) const = default;
    };

    static constexpr double nameWidth = 66;
    static constexpr double countWidth = 92;
    static constexpr double cellWidth = 20;
    static constexpr double rowHeight = 26;
    static constexpr double letterHeight = 20;
    static constexpr double markSize = 12;
    static constexpr double headingWithAccessory = 298;
    static constexpr double todayTint = 0.14;

    explicit WeekGlanceView(Content content, QWidget* parent = nullptr);

    const Content& content() const { return content_; }
    // Rebuilds only on a change.
    void setContent(Content content);
    // Placed at the end of the heading line, which is then 298 points wide; null removes it.
    void setAccessory(QWidget* accessory);
    QWidget* accessory() const { return accessory_; }

    static ThemeColor habitColor(const WeekGlance::Habit& habit);

    // For tests and the look.
    ThemeLabel* titleLabel() const { return title_; }
    QWidget* headingLine() const { return heading_; }
    QWidget* letters() const { return letters_; }
    const std::vector<QWidget*>& rows() const { return rows_; }
    ThemeLabel* encouragementLabel() const { return encouragement_; }
    ThemeLabel* lastWeekLabel() const { return lastWeek_; }

private:
    void rebuild();

    Content content_;
    QVBoxLayout* column_;
    QWidget* heading_;
    QHBoxLayout* headingRow_;
    ThemeLabel* title_;
    QPointer<QWidget> accessory_;
    QWidget* letters_;
    QVBoxLayout* grid_;
    std::vector<QWidget*> rows_;
    ThemeLabel* encouragement_;
    ThemeLabel* lastWeek_;
};

}  // namespace whiskerly
