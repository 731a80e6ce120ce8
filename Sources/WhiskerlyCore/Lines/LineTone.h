#pragma once

#include <QString>
#include <array>
#include <optional>

namespace whiskerly {

// How the cat talks to the user.
enum class LineTone { calm, friendly, buddy, bestie };

namespace LineTones {
inline constexpr std::array<LineTone, 4> allCases{LineTone::calm, LineTone::friendly, LineTone::buddy,
                                                  LineTone::bestie};
}

QString toString(LineTone tone);  // the stored name
std::optional<LineTone> lineToneFromString(const QString& text);
QString displayName(LineTone tone);
// The sentence that tells the line writer how to sound. `firstName` is tested for emptiness as
// given (callers pass it trimmed).
QString instruction(LineTone tone, const QString& firstName);
// The tone's preview: "{hey}, what's up? I'm right here." voiced with the trimmed first name,
// always naming, and the system generator.
QString sample(LineTone tone, const QString& firstName);

}  // namespace whiskerly
