#pragma once

#include "Lines/AILineAvailability.h"

#include <QString>
#include <expected>
#include <stop_token>

namespace whiskerly {

// Why a line could not be written.
enum class LineWriteError { failed, cancelled, timeout };

QString toString(LineWriteError error);

// A writer of cat lines. `write` blocks and may be called from any thread, several calls at
// once; it returns the raw text (not trimmed, not checked). It should give up soon after `stop`
// is requested; whatever it returns then is ignored.
class CatLineWriting {
public:
    virtual ~CatLineWriting() = default;
    // Asked afresh on every call, so it follows the system's state.
    virtual AILineAvailability availability() const = 0;
    virtual std::expected<QString, LineWriteError> write(const QString& instructions, const QString& prompt,
                                                         std::stop_token stop) = 0;
};

}  // namespace whiskerly
