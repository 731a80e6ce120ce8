#pragma once

#include "Dashboard/BuddyStatus.h"

#include <QPointer>
#include <QWidget>
#include <optional>

namespace whiskerly {

class BuddyStatusDot;
class CatMenuFocus;
class DashboardModel;
class ThemeLabel;

// The cat's one-line status under its name: the dot and the text, kept in step with the focus
// timer and the dashboard. An empty status hides the line. Either source may be null.
class BuddyStatusLine final : public QWidget {
    Q_OBJECT
public:
    BuddyStatusLine(CatMenuFocus* focus, DashboardModel* dashboard, const QFont& font,
                    std::optional<QString> offHoursText, QWidget* parent = nullptr);

    // "Day off" replaces the off-hours text on a day off.
    BuddyStatus status() const;
    const BuddyStatus& shown() const { return shown_; }
    BuddyStatusDot* dot() const { return dot_; }
    ThemeLabel* label() const { return label_; }

    // Reads the sources again.
    void update();

private:
    QPointer<CatMenuFocus> focus_;
    QPointer<DashboardModel> dashboard_;
    std::optional<QString> offHoursText_;
    BuddyStatus shown_;
    BuddyStatusDot* dot_;
    ThemeLabel* label_;
};

}  // namespace whiskerly
