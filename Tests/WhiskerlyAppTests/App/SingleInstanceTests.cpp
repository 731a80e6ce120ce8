/*
 * Checks that one program per session owns a bus name and that later starts ask the owner to
 * reopen and then leave. The first tests create instances inside this process, on separate
 * connections to a private bus, and count reopen callbacks. The last two start the real program
 * twice and follow it through its bus name, logs, exit code and settings files. In those, the
 * second start must wait until the first has registered its name, or either could become the
 * owner.
 */
#include "App/SingleInstance.h"

#include "App/MewtideProcess.h"
#include "AppTestSupport.h"
#include "Platform/PrivateBus.h"
#include "Platform/UserDefaults.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <map>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// Two connections play two programs on the same bus, and the third is an outsider that calls
// methods and asks who owns the name. They have to be separate because the bus tracks name
// ownership by connection.
class SingleInstanceTest : public PrivateBusSuite<SingleInstanceTest> {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus->isRunning());
        first = bus->connect();
        second = bus->connect();
        caller = bus->connect();
    }
    void TearDown() override {
        PrivateBus::close(caller);
        PrivateBus::close(second);
        PrivateBus::close(first);
    }

    QDBusMessage callReopen(const QVariantList& arguments = {},
                            const QString& method = QStringLiteral("Reopen")) {
        // The service name also serves as the interface name.
        QDBusMessage call = QDBusMessage::createMethodCall(SingleInstance::serviceName, SingleInstance::objectPath,
                                                           SingleInstance::serviceName, method);
        call.setArguments(arguments);
        // The called object lives in this same process, so waiting must keep the event loop
        // running: with a plain blocking call the request could not be handled until the two
        // seconds were over.
        return caller.call(call, QDBus::BlockWithGui, 2000);
    }

    // QDBusConnection has no default constructor, so the members start as unconnected placeholders
    // until SetUp assigns real ones.
    QDBusConnection first{QStringLiteral("unset")};
    QDBusConnection second{QStringLiteral("unset")};
    QDBusConnection caller{QStringLiteral("unset")};
};

TEST_F(SingleInstanceTest, TheFirstOwnsTheNameALaterOneAsksItToReopenAndLeaves) {
    int reopened = 0;
    {
        // Both instances are destroyed at the end of this block while their connections stay open.
        // The name becoming free afterwards is thus due to the instance going away, not to a
        // disconnect.
        SingleInstance running(first);
        running.onReopen = [&] { ++reopened; };
        ASSERT_EQ(running.claim(), SingleInstance::Claim::claimed);
        EXPECT_EQ(caller.interface()->serviceOwner(SingleInstance::serviceName).value(), first.baseService());

        SingleInstance later(second);
        int laterReopened = 0;
        later.onReopen = [&] { ++laterReopened; };
        EXPECT_EQ(later.claim(), SingleInstance::Claim::runningElsewhere);
        // There is no waiting here: by the time the later claim returns, the running instance must
        // already have handled the request.
        EXPECT_EQ(reopened, 1);
        EXPECT_EQ(laterReopened, 0);
        EXPECT_EQ(caller.interface()->serviceOwner(SingleInstance::serviceName).value(), first.baseService())
            << "the later one never queued for the name";
    }
    // Once the first is gone the name is free again.
    SingleInstance next(second);
    EXPECT_EQ(next.claim(), SingleInstance::Claim::claimed);
}

TEST_F(SingleInstanceTest, ReopenTakesNoArgumentsAndNothingElseIsExported) {
    SingleInstance running(first);
    int reopened = 0;
    running.onReopen = [&] { ++reopened; };
    ASSERT_EQ(running.claim(), SingleInstance::Claim::claimed);

    struct Case {
        const char* rule;
        QString method;
        QVariantList arguments;
        bool answered;
    };
    // The refused calls come first and the valid one last, which also shows that the refusals left
    // the object working.
    const Case cases[] = {
        {"Reopen with an argument is no Reopen", QStringLiteral("Reopen"), {QStringLiteral("--settings")}, false},
        {"QObject's own slots stay private", QStringLiteral("deleteLater"), {}, false},
        {"claim is no bus method", QStringLiteral("claim"), {}, false},
        {"a plain Reopen from any local process", QStringLiteral("Reopen"), {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // Counting from the value before the call keeps the cases independent: a refused call must
        // add 0 and an answered one exactly 1.
        const int before = reopened;
        const QDBusMessage answer = callReopen(c.arguments, c.method);
        // Anything but a reply counts as unanswered, be it an error from the bus or a timeout.
        EXPECT_EQ(answer.type() == QDBusMessage::ReplyMessage, c.answered) << answer.errorName().toStdString();
        EXPECT_EQ(reopened - before, c.answered ? 1 : 0);
    }
}

TEST_F(SingleInstanceTest, WithoutASessionBusItRunsAlone) {
    SingleInstance alone(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                       QStringLiteral("single-instance-no-bus")));
    EXPECT_EQ(alone.claim(), SingleInstance::Claim::alone);
    // Qt keeps named connections in a registry of its own, so the name is given back there.
    QDBusConnection::disconnectFromBus(QStringLiteral("single-instance-no-bus"));
}

// Every file below a folder with its bytes and modification time. The reopened window shows
// Home, which keeps its own keys ("home.", and "siriTip." for its voice-commands tip) in the
// standard domain: those keys, and so that file's time, are left out.
std::map<std::string, std::string> singleInstanceSnapshot(const QString& root) {
    // Keyed by path, so the comparison does not depend on the order in which folders are listed,
    // and an added or removed file shows as well. A file holding "ab" last changed at millisecond
    // 1000 is stored as "ab @1000", so rewriting it with the same bytes at a later time is still
    // noticed.
    std::map<std::string, std::string> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
        QByteArray stamp = " @" + QByteArray::number(it.fileInfo().lastModified().toMSecsSinceEpoch());
        if (it.fileName() == u"Mewtide.json") {
            QJsonObject domain = QJsonDocument::fromJson(bytes).object();
            // keys() returns a separate list, so removing from the object inside the loop does not
            // disturb the iteration.
            for (const QString& key : domain.keys())
                if (key.startsWith(u"home.") || key.startsWith(u"siriTip.")) domain.remove(key);
            // The filtered object is written out again in one fixed form, so layout differences in
            // the file do not count.
            bytes = QJsonDocument(domain).toJson();
            stamp.clear();
        }
        files[path.toStdString()] = (bytes + stamp).toStdString();
    }
    return files;
}

TEST_F(SingleInstanceTest, ASecondProgramOnTheSameSessionReopensTheFirstExitsAndLeavesItsMarkersAlone) {
    // Two data folders, so the per-user file lock lets both reach the bus; one settings folder,
    // so the second start could touch the first one's launch markers.
    MewtideProcess running(bus->address());
    running.start();
    ASSERT_TRUE(running.process.waitForStarted(30000));
    ASSERT_TRUE(waitUntil([&] { return caller.interface()->isServiceRegistered(SingleInstance::serviceName).value(); },
                          60000))
        << running.process.readAllStandardError().toStdString();
    // The first launch's last writes are the cat level and the lifetime totals it builds from
    // the history once the focus statistics are read.
    FileUserDefaults markers(running.configFolder(), QStringLiteral("Mewtide"));
    ASSERT_TRUE(waitUntil([&] {
        // The settings are opened anew on each poll, because another process is writing them.
        markers = FileUserDefaults(running.configFolder(), QStringLiteral("Mewtide"));
        const auto preferences = markers.data(QStringLiteral("app.preferences.v1"));
        if (!markers.boolean(QStringLiteral("launch.inProgress")) || !preferences) return false;
        const QJsonObject stored = QJsonDocument::fromJson(*preferences).object();
        return stored.value(QStringLiteral("catLevel")).toObject().value(QStringLiteral("started")).toBool() &&
               stored.value(QStringLiteral("lifetime")).toObject().value(QStringLiteral("started")).toBool();
    }, 30000)) << running.log().toStdString();
    // Taken only after those writes: a late one from the first program would otherwise be blamed
    // on the second start.
    const auto before = singleInstanceSnapshot(running.configFolder());

    MewtideProcess later(bus->address(), running.configHome());
    // The second program gets the shared config home but its own data folder. Its start() also
    // calls seedWelcomeCompleted on the shared folder after the snapshot, so that step must leave
    // the files unchanged too.
    later.start();
    ASSERT_TRUE(later.process.waitForFinished(30000));
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    EXPECT_EQ(later.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(later.process.exitCode(), 0);
    // This wait also makes sure the first program has received the request before its files are
    // compared again.
    EXPECT_TRUE(waitUntil([&] { return running.log().contains("Reopen requested over the session bus"); }, 10000))
        << running.log().toStdString();
    EXPECT_TRUE(later.log().contains("already running; asked it to reopen")) << later.log().toStdString();
    EXPECT_EQ(singleInstanceSnapshot(running.configFolder()), before) << "launch.inProgress and the rest untouched";
    EXPECT_EQ(running.process.state(), QProcess::Running);
}

TEST_F(SingleInstanceTest, AStartRefusedByTheLockStillReopensTheRunningOne) {
    MewtideProcess running(bus->address());
    running.start();
    ASSERT_TRUE(running.process.waitForStarted(30000));
    ASSERT_TRUE(waitUntil([&] { return caller.interface()->isServiceRegistered(SingleInstance::serviceName).value(); },
                          60000))
        << running.process.readAllStandardError().toStdString();

    // The same folders: the file lock turns the second start away before it logs anything.
    MewtideProcess later(bus->address(), running.configHome(), running.dataHome());
    later.start();
    ASSERT_TRUE(later.process.waitForFinished(30000));
    EXPECT_EQ(later.process.exitCode(), 0);
    // Here both programs share a data folder, and so one log path. The log could not tell whose
    // message it holds, so the refusal is read from the second program's standard error.
    const QByteArray refused = later.process.readAllStandardError();
    EXPECT_TRUE(refused.contains("Mewtide is already running for this user.")) << refused.toStdString();
    EXPECT_FALSE(refused.contains("Whiskerly.")) << refused.toStdString();
    // Being turned away by the lock must not swallow the request: it still has to reach the
    // running program over the bus.
    EXPECT_TRUE(waitUntil([&] { return running.log().contains("Reopen requested over the session bus"); }, 10000))
        << running.log().toStdString();
    EXPECT_EQ(running.process.state(), QProcess::Running);
}

}  // namespace
