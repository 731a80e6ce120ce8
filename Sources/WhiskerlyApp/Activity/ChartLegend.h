#pragma once

#include "Reminders/ReminderKind.h"

#include <QWidget>
#include <array>
#include <map>

namespace whiskerly {

// The break chart's key: a rounded colour square and the name of each kind, all three whatever
// the settings, 18 points apart. Each item reads as the name and the range's count ("Water 4").
class ChartLegend final : public QWidget {
    Q_OBJECT
public:
    explicit ChartLegend(QWidget* parent = nullptr);

    void setCounts(const std::map<ReminderKind, qint64>& counts);
    QWidget* item(ReminderKind kind) const;

private:
    std::array<QWidget*, 3> items_{};
};

}  // namespace whiskerly
