#pragma once

#include "Lines/CatLineWriting.h"

#include <QString>
#include <expected>
#include <functional>
#include <stop_token>

namespace whiskerly {

using LineOperation = std::function<std::expected<QString, LineWriteError>(std::stop_token)>;

// Runs `operation` on a thread of its own and returns whichever comes first: its result, its
// error, or `LineWriteError::timeout` once `seconds` have passed (negative or NaN counts as 0).
// On a timeout stop is requested and the thread is left to finish alone, so the operation must
// own everything it touches. An exception thrown by the operation counts as `failed`.
std::expected<QString, LineWriteError> withLineTimeout(double seconds, LineOperation operation);

}  // namespace whiskerly
