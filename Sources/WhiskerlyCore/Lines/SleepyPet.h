#pragma once

#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace whiskerly {

// The drowsy lines of a cat woken from its sleep, and whether it dozes off again.
namespace SleepyPet {

// The chance that petting a sleeping cat gives a sleepy line.
inline constexpr double chance = 0.5;

// Templates, in order; "{, pal}" is filled by the user's voice.
const std::array<QString, 8>& lines();
// The two templates after which the cat keeps sleeping.
const std::array<QString, 2>& dozyLines();

// Receives the number of candidates; returns an index below it.
using Roll = std::function<int(int count)>;
// Uniform from the system generator.
Roll systemRoll();

// Any line but `previous` (all eight when there is none or it is not one of them).
QString line(const std::optional<QString>& previous, const Roll& roll = systemRoll());
// Compares the unvoiced template.
bool staysAsleep(const QString& line);

}  // namespace SleepyPet

}  // namespace whiskerly
