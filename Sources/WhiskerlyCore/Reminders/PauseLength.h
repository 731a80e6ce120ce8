#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

namespace whiskerly {

// The lengths, in hours, for which reminders can be paused, and their names.
namespace PauseLength {

inline constexpr std::array<qint64, 5> choices{1, 2, 3, 4, 8};

// "1 hour" for 1, else the number followed by " hours"; not compared with the choices.
QString label(qint64 hours);
// "Pause " followed by the label.
QString buttonTitle(qint64 hours);
// The largest choice not above the value; 1 below 1.
qint64 clamped(qint64 hours);

}  // namespace PauseLength
}  // namespace whiskerly
