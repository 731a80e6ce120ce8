#pragma once

#include <QString>
#include <array>
#include <utility>

namespace whiskerly {

// Mends the singular of counted words in written lines ("1 sips" -> "1 sip").
namespace CatLineGrammar {

// Plural -> singular.
inline constexpr std::array<std::pair<const char*, const char*>, 4> singulars{{
    {"focus sessions", "focus session"},
    {"stand-ups", "stand-up"},
    {"stretches", "stretch"},
    {"sips", "sip"},
}};

// A lone "1 " before a plural becomes "1 " and the singular; "11 sips" stays.
QString mendCounts(const QString& line);

}  // namespace CatLineGrammar

}  // namespace whiskerly
