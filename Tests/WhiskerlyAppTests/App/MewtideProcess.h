#pragma once

#include "App/WelcomeSeed.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <memory>

namespace whiskerly::testing {

// The real program in throw-away XDG folders, offscreen unless an X display is named. Its
// session bus is the given address (none: an address where no bus listens); it never reaches a
// system bus.
class MewtideProcess {
public:
    // `configFolder` shares the settings (and launch markers) of another process when given,
    // `dataHome` its data folder (and so its instance lock).
    explicit MewtideProcess(QString sessionBus = {}, QString configFolder = {}, QString dataHome = {})
        : sessionBus_(std::move(sessionBus)), configHome_(std::move(configFolder)), dataHome_(std::move(dataHome)) {
        if (configHome_.isEmpty()) configHome_ = temp.filePath(QStringLiteral("config"));
        if (dataHome_.isEmpty()) dataHome_ = temp.filePath(QStringLiteral("data"));
    }

    QString configFolder() const { return QDir(configHome_).filePath(QStringLiteral("Whiskerly")); }
    QString configHome() const { return configHome_; }
    QString dataHome() const { return dataHome_; }
    QString dataFolder() const { return QDir(dataHome_).filePath(QStringLiteral("Whiskerly")); }
    QString logFile() const { return QDir(dataFolder()).filePath(QStringLiteral("mewtide.log")); }
    QByteArray log() const {
        QFile file(logFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QProcess& start() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), temp.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome_);
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome_);
        env.insert(QStringLiteral("XDG_CACHE_HOME"), temp.filePath(QStringLiteral("cache")));
        const QString runtime = temp.filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        if (display.isEmpty()) {
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        } else {
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            env.insert(QStringLiteral("DISPLAY"), QString::fromUtf8(display));
        }
        const QString noBus = QStringLiteral("unix:path=") + temp.filePath(QStringLiteral("no-bus"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionBus_.isEmpty() ? noBus : sessionBus_);
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), noBus);
        // A shared folder keeps the other process's settings.
        if (seedsWelcomeCompleted) seedWelcomeCompleted(configFolder());
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(WHISKERLY_MEWTIDE_PATH), {});
        return process;
    }

    ~MewtideProcess() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(10000);
        }
    }

    QTemporaryDir temp;
    QProcess process;
    // The X display to run on; empty: offscreen.
    QByteArray display;
    // False starts on empty settings, where the welcome opens.
    bool seedsWelcomeCompleted = true;

private:
    QString sessionBus_;
    QString configHome_;
    QString dataHome_;
};

}  // namespace whiskerly::testing
