#pragma once

#include <QString>

namespace whiskerly {

class RandomSource;

// Custom look ids: "custom-", a slug of lower-case letters and digits in groups joined by single
// hyphens, "-", six lower-case hex digits; at most 64 characters.
namespace CustomCatID {

inline constexpr qsizetype maxLength = 64;
inline constexpr qsizetype maxSlugLength = 40;

bool isValid(const QString& id);

// The maker's side: a slug of the name's ASCII letters and digits (every other character
// separates words), "cat" when none is left, and the low 24 bits of one random 32-bit value.
// Always valid.
QString mint(const QString& displayName, RandomSource& random);

}  // namespace CustomCatID
}  // namespace whiskerly
