#pragma once

#include <QString>
#include <QStringList>

namespace whiskerly {

// Starts the program again once this process has gone. A start that finds the instance lock
// still held only asks the running copy to reopen and exits, and quitting may take the cat's
// whole exit, so a fixed delay can lose the relaunch: a detached shell waits for our process
// instead, checking every 0.1 s, and starts the program at the latest after `waitSteps` checks.
namespace Relauncher {

inline constexpr int standardWaitSteps = 100;  // 10 s

// The shell's arguments: the command, then the program as `$0` and the process id as `$1`;
// neither is ever part of the command text.
QStringList arguments(const QString& program, qint64 pid, int waitSteps = standardWaitSteps);

// Starts "/bin/sh" detached with those arguments; false when it could not start.
bool relaunchAfterExit(const QString& program, qint64 pid, int waitSteps = standardWaitSteps);

}  // namespace Relauncher

}  // namespace whiskerly
