/*
 * Builds a small shell command that outlives this process, waits for it to go and then becomes the
 * program, and starts that command detached.
 */
#include "Platform/Relauncher.h"

#include "Platform/Log.h"

#include <QProcess>

namespace whiskerly::Relauncher {

QStringList arguments(const QString& program, qint64 pid, int waitSteps) {
    // `kill -0` sends no signal and only tests that the process exists. With 100 steps the loop
    // sleeps for about 10 s at most; 0 or a negative count starts the program at once.
    const QString command = QStringLiteral(
                                "i=0; while kill -0 \"$1\" 2>/dev/null && [ $i -lt %1 ]; do sleep 0.1; i=$((i+1)); done; "
                                "exec \"$0\"")
                                .arg(qMax(0, waitSteps));
    return {QStringLiteral("-c"), command, program, QString::number(pid)};
}

bool relaunchAfterExit(const QString& program, qint64 pid, int waitSteps) {
    QProcess process;
    process.setProgram(QStringLiteral("/bin/sh"));
    process.setArguments(arguments(program, pid, waitSteps));
    process.setStandardInputFile(QProcess::nullDevice());
    if (!process.startDetached()) {
        qCWarning(Log::selfcheck) << "Could not start the relaunch";
        return false;
    }
    return true;
}

}  // namespace whiskerly::Relauncher
