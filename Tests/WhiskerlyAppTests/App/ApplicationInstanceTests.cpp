#include "App/InstanceLock.h"
#include "AppTestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <map>

using namespace whiskerly;

namespace {

// The real program against throw-away XDG folders, offscreen and with no bus to reach.
class MewtideHome {
public:
    QString configFolder() const { return temp.filePath(QStringLiteral("config/Whiskerly")); }
    QString dataFolder() const { return temp.filePath(QStringLiteral("data/Whiskerly")); }
    QString runtimeFolder() const {
        const QString folder = temp.filePath(QStringLiteral("runtime"));
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return folder;
    }
    QString logFile() const { return QDir(dataFolder()).filePath(QStringLiteral("mewtide.log")); }

    std::unique_ptr<QProcess> start() const {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), temp.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), temp.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), temp.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), temp.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const QString noBus = QStringLiteral("unix:path=") + temp.filePath(QStringLiteral("no-bus"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), noBus);
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), noBus);
        process->setProcessEnvironment(env);
        process->start(QStringLiteral(WHISKERLY_MEWTIDE_PATH), {});
        return process;
    }

    int startsLogged() const { return int(logged().count("starting on")); }
    QByteArray logged() const {
        QFile file(logFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Every file of the program's folders with its bytes and modification time.
    std::map<QString, QString> snapshot() const {
        std::map<QString, QString> files;
        for (const QString& root : {configFolder(), dataFolder()}) {
            QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                QFile file(path);
                const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
                files[path] = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()) +
                              QStringLiteral(" ") + QString::number(it.fileInfo().lastModified().toMSecsSinceEpoch());
            }
        }
        return files;
    }

    QTemporaryDir temp;
};

void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("left behind");
}

TEST(ApplicationInstance, TheLockHolderRemovesLeftoversASecondStartChangesNothingAKilledFirstFreesTheLock) {
    MewtideHome home;
    ASSERT_TRUE(home.temp.isValid());
    // What writes cut short by a kill leave, and files of other names beside them.
    const QDir config(home.configFolder()), data(home.dataFolder());
    const QStringList leftovers = {config.filePath("Mewtide.json.AbC123"), data.filePath("history.json.xYz789"),
                                   data.filePath(".partial-6F1C2A9E-0000-4000-8000-000000000001")};
    const QStringList others = {config.filePath("Mewtide.json.bak"), data.filePath("notes.txt.abcdef")};
    for (const auto& path : leftovers + others) touch(path);

    auto first = home.start();
    ASSERT_TRUE(first->waitForStarted(30000));
    // The settings file is there from the start (the finished welcome is seeded): the clean-up's
    // own lines, one per folder, tell that the launch got past it.
    ASSERT_TRUE(whiskerly::testing::waitUntil(
        [&] { return home.startsLogged() == 1 && home.logged().count("left by an interrupted write") == 2; }, 60000));
    EXPECT_TRUE(QFile::exists(QDir(home.dataFolder()).filePath(InstanceLock::fileName)));
    for (const auto& path : leftovers) EXPECT_FALSE(QFile::exists(path)) << "removed at launch: " << path.toStdString();
    for (const auto& path : others) EXPECT_TRUE(QFile::exists(path)) << "not ours: " << path.toStdString();

    // The first stays still, so any change to the files would be the second's; a leftover is
    // only removed by the copy that holds the lock.
    ::kill(pid_t(first->processId()), SIGSTOP);
    touch(data.filePath("focus-history.json.QwErTy"));
    const auto before = home.snapshot();
    auto second = home.start();
    ASSERT_TRUE(second->waitForFinished(60000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    const QByteArray refused = second->readAllStandardError();
    EXPECT_TRUE(refused.contains("Mewtide is already running for this user.\n")) << refused.toStdString();
    EXPECT_FALSE(refused.contains("Whiskerly.")) << "nothing was logged: the launch never began";
    EXPECT_EQ(home.snapshot(), before);

    // A hard kill runs no clean-up; the kernel frees the lock and the next start takes it.
    first->kill();
    ASSERT_TRUE(first->waitForFinished(30000));
    auto third = home.start();
    ASSERT_TRUE(whiskerly::testing::waitUntil([&] { return home.startsLogged() == 2; }, 60000))
        << third->readAllStandardError().toStdString();
    EXPECT_EQ(third->state(), QProcess::Running);
    const auto taken = InstanceLock::acquire(home.dataFolder());
    ASSERT_FALSE(taken.has_value());
    EXPECT_EQ(taken.error(), InstanceLockError::heldElsewhere);
    third->kill();
    ASSERT_TRUE(third->waitForFinished(30000));
    EXPECT_FALSE(third->readAllStandardError().contains("already running"));
}

}  // namespace
