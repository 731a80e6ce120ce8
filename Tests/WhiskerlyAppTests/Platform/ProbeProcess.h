#pragma once

#include "AppTestSupport.h"
#include "Platform/X11Desktop.h"

#include <QProcess>
#include <QStringList>
#include <utility>

namespace whiskerly::testing {

// A probe program on a private desktop that talks in lines: commands on its standard input,
// answers on its standard output. Ended with "quit" when it reads commands, else terminated.
class ProbeProcess {
public:
    enum class Ending { quitCommand, terminate };

    ProbeProcess(const X11Desktop& desktop, const QString& program, const QStringList& arguments, Ending ending)
        : ending_(ending) {
        process_.setProcessEnvironment(desktop.environment());
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.setStandardErrorFile(QProcess::nullDevice());
        QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] {
            while (process_.canReadLine()) lines_ << QString::fromUtf8(process_.readLine()).trimmed();
        });
        process_.start(program, arguments);
    }
    ~ProbeProcess() {
        if (process_.state() == QProcess::NotRunning) return;
        if (ending_ == Ending::quitCommand)
            process_.write("quit\n");
        else
            process_.terminate();
        if (!process_.waitForFinished(3000)) process_.kill();
        process_.waitForFinished(1000);
    }
    ProbeProcess(const ProbeProcess&) = delete;
    ProbeProcess& operator=(const ProbeProcess&) = delete;

    // Sends a command and waits for the line it answers with.
    QString ask(const QString& command, const QString& answer) {
        process_.write((command + u'\n').toUtf8());
        return await(answer);
    }
    // The next line starting with `prefix` (earlier other lines are dropped); empty on time-out
    // or when the probe ended.
    QString await(const QString& prefix, int timeoutMs = 5000) {
        QString found;
        waitUntil(
            [&] {
                while (!lines_.isEmpty()) {
                    const QString line = lines_.takeFirst();
                    if (line.startsWith(prefix)) {
                        found = line;
                        return true;
                    }
                }
                return process_.state() == QProcess::NotRunning;
            },
            timeoutMs);
        return found;
    }
    // The lines that arrive within `ms`, and those not read yet.
    QStringList takeLines(int ms) {
        spin(ms);
        return std::exchange(lines_, {});
    }

private:
    Ending ending_;
    QProcess process_;
    QStringList lines_;
};

}  // namespace whiskerly::testing
