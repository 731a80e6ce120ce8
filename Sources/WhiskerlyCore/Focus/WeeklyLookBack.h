#pragma once

#include <QString>

namespace whiskerly::WeeklyLookBack {

// The activity page's one-sentence look back on the week.
QString line(int focusSessions, int balancedDays);

}  // namespace whiskerly::WeeklyLookBack
