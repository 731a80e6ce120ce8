#pragma once

#include <QString>

namespace whiskerly::FatalSignalHandler {

// Everything the handler touches is prepared here: the folder's name, the version, the buffers and
// an alternate stack (so a stack overflow can still be recorded). Idempotent; false when the
// folder name is too long or the stack cannot be made.
bool install(const QString& folder, const QString& appVersion);
// True on the thread that runs the handler, from its first instruction.
bool isHandling();

}  // namespace whiskerly::FatalSignalHandler
