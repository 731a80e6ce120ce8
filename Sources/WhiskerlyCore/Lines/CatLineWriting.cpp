/*
 * Gives each write error a fixed lower-case name; a value that matches no case gives an empty
 * string.
 */
#include "Lines/CatLineWriting.h"

namespace whiskerly {

QString toString(LineWriteError error) {
    switch (error) {
    case LineWriteError::failed: return QStringLiteral("failed");
    case LineWriteError::cancelled: return QStringLiteral("cancelled");
    case LineWriteError::timeout: return QStringLiteral("timeout");
    }
    return {};
}

}  // namespace whiskerly
