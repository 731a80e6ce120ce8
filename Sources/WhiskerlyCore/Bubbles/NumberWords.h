#pragma once

#include <QString>

namespace whiskerly {

// Counted number words ("three", "twenty-one") written as digits.
namespace NumberWords {

// Replaces each ASCII word (optionally one hyphenated pair) that names a number from 0 to 99
// with its digits; everything else stays character for character. "one" stays when it is
// plainly not a count ("the one that", "one of them", "no one", "one," at a sentence's end).
QString digits(const QString& text);

}  // namespace NumberWords
}  // namespace whiskerly
