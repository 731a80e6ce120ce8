#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace whiskerly::testing {

// A dbus-daemon of our own for one test suite. Its configuration names no service folders, so
// nothing installed on the machine is ever started on it: only the fakes a test puts there run.
class PrivateBus {
public:
    PrivateBus() {
        const QString config = dir_.filePath(QStringLiteral("bus.conf"));
        const QString socket = dir_.filePath(QStringLiteral("bus"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly)) return;
        file.write(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=)" + socket.toUtf8() + R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)");
        file.close();
        // Its output goes to files: a pipe nobody reads would fill up and stall the daemon.
        // The address it prints is the sign that it listens; the socket file exists a moment
        // earlier, and a connection made then is refused.
        const QString printed = dir_.filePath(QStringLiteral("address"));
        daemon_.setStandardOutputFile(printed);
        daemon_.setStandardErrorFile(dir_.filePath(QStringLiteral("bus.log")));
        daemon_.setProgram(QStringLiteral("dbus-daemon"));
        daemon_.setArguments({QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                              QStringLiteral("--config-file=") + config});
        daemon_.start();
        if (!daemon_.waitForStarted(30000)) return;
        const auto listening = [&] {
            QFile file(printed);
            return file.open(QIODevice::ReadOnly) && file.readAll().endsWith('\n');
        };
        QElapsedTimer waited;
        waited.start();
        while (!listening() && daemon_.state() == QProcess::Running && waited.elapsed() < 30000) QThread::msleep(10);
        if (listening()) address_ = QStringLiteral("unix:path=") + socket;
    }

    // What the daemon said, for a failing test's message.
    QString log() const {
        QFile file(dir_.filePath(QStringLiteral("bus.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    ~PrivateBus() {
        for (const QString& name : names_) QDBusConnection::disconnectFromBus(name);
        daemon_.terminate();
        daemon_.waitForFinished(3000);
    }

    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool isRunning() const { return !address_.isEmpty(); }
    const QString& address() const { return address_; }

    // A new connection of its own (its own unique name on the bus).
    QDBusConnection connect() {
        const QString name = QStringLiteral("private-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        names_.push_back(name);
        return QDBusConnection::connectToBus(address_, name);
    }
    // Closes a connection made by connect(); its names are released.
    static void close(const QDBusConnection& connection) { QDBusConnection::disconnectFromBus(connection.name()); }

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
    std::vector<QString> names_;
};

// A test suite that shares one private bus among its tests: started before the first test,
// stopped after the last. Each suite gets its own bus (the static lives in the template).
template <typename Suite>
class PrivateBusSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() { bus = new PrivateBus; }
    static void TearDownTestSuite() {
        delete bus;
        bus = nullptr;
    }
    static inline PrivateBus* bus = nullptr;
};

}  // namespace whiskerly::testing
