/*
 * Runs CrashCollector against a real temporary folder and a fake reporter that only records its
 * calls. Starting must tighten the folder, install both crash hooks and remove partial files,
 * while finished diagnostics stay readable for the report section. A second test checks that
 * masking hides the running user's home and name.
 */
#include "Diagnostics/CrashCollector.h"

#include "Platform/CrashReporter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace whiskerly;

namespace {

struct FakeCrashReporter : CrashReporter {
    QStringList calls;
    bool installSignalHandler(const QString& folder, const QString& version) override {
        calls << QStringLiteral("handler ") + folder + QLatin1Char(' ') + version;
        return true;
    }
    bool startWatchdog(const QString& folder, const QString& version) override {
        calls << QStringLiteral("watchdog ") + folder + QLatin1Char(' ') + version;
        // start() is still expected to return true after this.
        return false;  // an unavailable watchdog must not stop the collector
    }
};

TEST(CrashCollector, StartMakesAPrivateFolderInstallsBothAndClearsLeftovers) {
    QTemporaryDir data;
    const QString folder = data.filePath(QStringLiteral("Diagnostics"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Begins as 0705, open to others, so the later 0700 can only come from start() changing a
    // folder that already existed.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                      QFileDevice::ReadOther | QFileDevice::ExeOther);
    for (const char* name : {".partial-crash-1234", "diagnostic-2026-12-15T02-09-32Z.json"}) {
        QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"timeStampEnd":"T","crashDiagnostics":[{}]})");
    }
    auto reporter = std::make_unique<FakeCrashReporter>();
    // Taken before the move, since the collector owns the reporter afterwards; the pointer is good
    // only while the collector lives.
    FakeCrashReporter* fake = reporter.get();
    CrashCollector collector(folder, QStringLiteral("1.4"), std::move(reporter), {});
    ASSERT_TRUE(collector.start());

    struct stat info{};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(fake->calls, (QStringList{QStringLiteral("handler ") + folder + QStringLiteral(" 1.4"),
                                        QStringLiteral("watchdog ") + folder + QStringLiteral(" 1.4")}));
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral(".partial-crash-1234"))));
    EXPECT_EQ(collector.reportSection().lines.first(), QStringLiteral("T · crash"));
}

TEST(CrashCollector, UserMasksNameTheRunningUser) {
    const auto masks = CrashCollector::userMasks();
    EXPECT_EQ(masks.home, QDir::homePath());
    EXPECT_FALSE(masks.user.isEmpty());
    // The home path has to be replaced as a whole: with home /home/me and user me, masking the
    // name first would leave /home/<user>/a instead of ~/a.
    EXPECT_EQ(CrashPayloads::masked(masks.home + QStringLiteral("/a ") + masks.user, masks),
              QStringLiteral("~/a <user>"));
}

}  // namespace
