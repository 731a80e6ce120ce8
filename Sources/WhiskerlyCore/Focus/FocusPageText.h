#pragma once

#include <QString>
#include <optional>

namespace whiskerly::FocusPageText {

// The last two ordinary spaces become no-break spaces, so the last three words wrap together.
QString keepingLastWordsTogether(const QString& text);
// "1 session", "4 sessions".
QString sessionCount(int sessions);
// The goal row's second caption when fewer sessions fit in today's working hours than the goal.
std::optional<QString> shortDayCaption(std::optional<qint64> fitting, int goal);
// "day" for 1, else "days".
QString dayWord(int days);

}  // namespace whiskerly::FocusPageText
