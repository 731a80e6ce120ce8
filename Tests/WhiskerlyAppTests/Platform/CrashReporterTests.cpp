/*
 * Runs a separate probe program that crashes, stalls or idles in a chosen mode, then checks what
 * it left behind in a temporary folder. Each test starts the probe with a mode and a folder, waits
 * for it to end, lists the stored payloads through CrashPayloads and reads their JSON back. The
 * probe is a child process because a fatal signal raised here would take the test runner down with
 * it.
 */
#include "Diagnostics/CrashPayloads.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

struct ProbeRun {
    QProcess::ExitStatus status;
    int code;
    QByteArray out;
};

// Blocks for up to 20 seconds. A timeout marks the test as failed but does not stop it, so the
// values returned then belong to a process that had not ended; the QProcess destructor kills it on
// the way out.
ProbeRun runProbe(const char* mode, const QString& folder) {
    QProcess probe;
    probe.start(QStringLiteral(WHISKERLY_CRASH_PROBE), {QString::fromLatin1(mode), folder});
    EXPECT_TRUE(probe.waitForFinished(20000));
    return {probe.exitStatus(), probe.exitCode(), probe.readAllStandardOutput()};
}

// Takes the first entry of the array named by kind and returns its diagnosticMetaData. An
// unreadable file, invalid JSON or a missing key all give an empty object, so the failure shows up
// in the value the caller compares.
QJsonObject metadataOf(const QString& path, const char* kind) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    return root.value(QLatin1String(kind)).toArray().first().toObject().value(QStringLiteral("diagnosticMetaData")).toObject();
}

TEST(CrashReporterChild, FatalSignalsLeaveOnePayloadAndStillKill) {
    struct Case {
        const char* mode;
        int signal;
        const char* type;
        bool inOurCode;  // abort stops inside the C library, where no offset of ours applies
    };
    const Case cases[] = {{"segv", 11, "SIGSEGV", true}, {"overflow", 11, "SIGSEGV", true}, {"abort", 6, "SIGABRT", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        QTemporaryDir folder;
        const ProbeRun run = runProbe(c.mode, folder.path());
        // Dies by the signal; 77 would mean the handler called malloc.
        EXPECT_EQ(run.status, QProcess::CrashExit);
        EXPECT_NE(run.code, 77);
        const QStringList files = CrashPayloads::storedFiles(folder.path());
        ASSERT_EQ(files.size(), 1);
        EXPECT_EQ(QFileInfo(files[0]).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
        const QJsonObject meta = metadataOf(files[0], "crashDiagnostics");
        EXPECT_EQ(meta.value(QStringLiteral("signal")).toInt(), c.signal);
        EXPECT_EQ(meta.value(QStringLiteral("exceptionType")).toString(), QString::fromLatin1(c.type));
        EXPECT_EQ(meta.value(QStringLiteral("appVersion")).toString(), QStringLiteral("9.9"));
        const QString offset = meta.value(QStringLiteral("programCounterOffset")).toString();
        if (c.inOurCode) {
            // Dropping the first two characters removes the 0x, and the rest is read in base 16:
            // 0x1a2b gives 6699, far below the limit of 256 << 20, which is 268435456.
            bool ok = false;
            // Within the image itself: a few MiB at most, never a library's distance from it.
            EXPECT_LT(offset.mid(2).toULongLong(&ok, 16), 256ull << 20) << offset.toStdString();
            // Text that does not parse yields 0, which would pass the limit above, so the prefix
            // and ok have to be checked too.
            EXPECT_TRUE(offset.startsWith(QStringLiteral("0x")) && ok) << offset.toStdString();
        } else {
            EXPECT_FALSE(meta.contains(QStringLiteral("programCounterOffset"))) << offset.toStdString();
        }
        // No half-written file stays behind, and nothing names the machine's paths.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
        QFile raw(files[0]);
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
        EXPECT_FALSE(raw.readAll().contains('/'));
    }
}

TEST(CrashReporterChild, TwoCrashesInOneSecondKeepBothFiles) {
    QTemporaryDir folder;
    QProcess a, b;
    a.start(QStringLiteral(WHISKERLY_CRASH_PROBE), {QStringLiteral("segv"), folder.path()});
    // Both probes are started before either is waited for, so that their crashes fall close
    // together in the same folder. A file name that clashed would leave one payload where two are
    // expected.
    b.start(QStringLiteral(WHISKERLY_CRASH_PROBE), {QStringLiteral("segv"), folder.path()});
    ASSERT_TRUE(a.waitForFinished(20000));
    ASSERT_TRUE(b.waitForFinished(20000));
    const QStringList files = CrashPayloads::storedFiles(folder.path());
    ASSERT_EQ(files.size(), 2);
    for (const QString& file : files) EXPECT_EQ(metadataOf(file, "crashDiagnostics").value(QStringLiteral("signal")).toInt(), 11);
    const auto section = CrashPayloads::reportSection(folder.path(), {});
    EXPECT_EQ(section.lines.filter(QStringLiteral(" · crash · exceptionType SIGSEGV")).size(), 2);
}

TEST(CrashReporterChild, WatchdogOnARealLoop) {
    {
        SCOPED_TRACE("a 2.5 s stall in a slot is one hang of about 2.5 s");
        QTemporaryDir folder;
        const ProbeRun run = runProbe("hang", folder.path());
        EXPECT_EQ(run.code, 0);
        const QStringList files = CrashPayloads::storedFiles(folder.path());
        ASSERT_EQ(files.size(), 1);
        const QString duration = metadataOf(files[0], "hangDiagnostics").value(QStringLiteral("hangDuration")).toString();
        ASSERT_TRUE(duration.endsWith(QStringLiteral(" s")));
        // Cuts the " s" off, so "2.5 s" becomes 2.5. The limits leave 0.1 s below and 0.5 s above
        // the stall for timing.
        const double seconds = duration.chopped(2).toDouble();
        EXPECT_GE(seconds, 2.4);
        EXPECT_LE(seconds, 3.0);
    }
    {
        SCOPED_TRACE("a chain of 0 ms timers for 5 s is busy, not stuck");
        QTemporaryDir folder;
        EXPECT_EQ(runProbe("chain", folder.path()).code, 0);
        EXPECT_TRUE(CrashPayloads::storedFiles(folder.path()).isEmpty());
    }
    {
        SCOPED_TRACE("an idle loop never wakes the watchdog");
        QTemporaryDir folder;
        const ProbeRun run = runProbe("idle", folder.path());
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.out.trimmed(), QByteArray("wakes 0"));
        EXPECT_TRUE(CrashPayloads::storedFiles(folder.path()).isEmpty());
    }
}

}  // namespace
