#pragma once

#include "Sounds/SoundBuffer.h"

#include <QString>
#include <cstddef>
#include <expected>
#include <stop_token>

namespace whiskerly {

enum class SoundFileError { cannotOpen, noChannels, unsupportedRate, tooLong, readFailed, resampleFailed, stopped };

// A few words for the log, e.g. "too long".
QString toString(SoundFileError error);

// Reads a whole sound file (any format libsndfile knows) as floats at 48 kHz, resampling other
// rates once. Files come from the resources, which users may replace: anything odd is an error,
// and no file makes it decode or allocate more than a cat's sound needs.
namespace SoundFileReader {

inline constexpr int lowestRate = 8000;
inline constexpr int highestRate = 192000;
// A sound longer than this, or whose floats (at the file's rate or at 48 kHz) would take more
// than `largestBytes`, is `tooLong`. Checked against the header before anything is allocated,
// and again as the stream is decoded, which stops at the bound.
inline constexpr double longestSeconds = 30.0;
inline constexpr std::size_t largestBytes = std::size_t(64) << 20;

// Keeps the file's channels. Non-finite samples become 0. A stop request ends the work within a
// few milliseconds with `stopped`: the longest sound takes seconds to resample.
[[nodiscard]] std::expected<SoundBuffer, SoundFileError> read(const QString& path, std::stop_token stop = {});

}  // namespace SoundFileReader

}  // namespace whiskerly
