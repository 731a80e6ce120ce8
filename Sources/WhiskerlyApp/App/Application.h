#pragma once

namespace whiskerly {

// Builds the application object and the composition root, and runs the event loop until quit
// (the menus, a signal, the end of the session or shutdown). Returns the process's exit code.
int runApplication(int argc, char* argv[]);

}  // namespace whiskerly
