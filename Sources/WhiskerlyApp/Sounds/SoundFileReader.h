#pragma once

#include "Sounds/SoundBuffer.h"

#include <QString>
#include <expected>

namespace whiskerly {

enum class SoundFileError { cannotOpen, noChannels, unsupportedRate, tooLong, readFailed, resampleFailed };

QString toString(SoundFileError error);

// Reads a whole sound file (any format libsndfile knows) as floats at 48 kHz, resampling other
// rates once. Files come from the resources, which users may replace: anything odd is an error.
namespace SoundFileReader {

inline constexpr int lowestRate = 8000;
inline constexpr int highestRate = 192000;

// Keeps the file's channels. Non-finite samples become 0.
[[nodiscard]] std::expected<SoundBuffer, SoundFileError> read(const QString& path);

}  // namespace SoundFileReader

}  // namespace whiskerly
