/*
 * Drives the logger through its file, its in-memory ring and standard error, and checks what each
 * of them shows. Private values travel inside the message between markers, and the whole span must
 * become a fixed placeholder however Qt has quoted or escaped it. The logger, Qt's filter rules
 * and the environment are process-wide, so tests that install the logger uninstall it again. The
 * last two tests cover a log file that cannot be opened and a log folder that cannot be created.
 */
#include "Platform/Log.h"

#include "Platform/FailingWrites.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace whiskerly;

namespace {

// Sends what the process writes to standard error into a file while it lives.
class StderrCapture {
public:
    explicit StderrCapture(const QString& path) : path_(path) {
        // Text still buffered belongs to the old target, so it is flushed before the descriptor is
        // switched.
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "w");
        ::dup2(::fileno(file), STDERR_FILENO);
        // Descriptor 2 is a duplicate and keeps the file open after this close.
        std::fclose(file);
    }
    ~StderrCapture() { restore(); }
    QString text() {
        // The file is complete only once stderr has been flushed and put back. Capturing therefore
        // ends with the first call, and later output goes to the real console.
        restore();
        QFile file(path_);
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    }

private:
    void restore() {
        // Both text() and the destructor come here; -1 marks the work as done, so the second call
        // does nothing.
        if (saved_ < 0) return;
        // Must come before the switch, or buffered text would land on the console instead of in
        // the file.
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }
    QString path_;
    int saved_ = -1;
};

// A private path with the characters QDebug escapes when it quotes: a quote, a backslash and the
// text of the closing escape itself.
const QString privatePath = QStringLiteral(R"(/home/o"brien/.config/Whiskerly/Mew\uE001tide.json.corrupt-1)");

class LogRedaction : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Debug lines are off in some distributions' logging rules.
        QLoggingCategory::setFilterRules(QStringLiteral("Whiskerly.*=true"));
    }
    // Runs even after a failed assertion, so the private-output variable and the filter rules
    // cannot leak into the next test.
    void TearDown() override {
        Log::uninstall();
        QLoggingCategory::setFilterRules(QString());
        qunsetenv("WHISKERLY_LOG_PRIVATE");
    }
    QString file() const { return QDir(dir.path()).filePath(QStringLiteral("mewtide.log")); }
    QString stderrFile() const { return QDir(dir.path()).filePath(QStringLiteral("stderr.txt")); }

    QTemporaryDir dir;
};

// In the path, brien follows the quote and corrupt follows the escape-like text, so a redaction
// that ends early at either one leaves a trace. The other checks look for the markers themselves:
// as escaped code points, as the escaped first byte of their UTF-8 form (U+E000 is EE 80 80), and
// raw.
void expectNoPrivateTrace(const QString& text) {
    EXPECT_FALSE(text.contains(QStringLiteral("brien"))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("corrupt"))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("\\uE0"))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("\\xEE"))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QChar(0xE000)) || text.contains(QChar(0xE001)));
}

TEST_F(LogRedaction, EveryWayOfStreamingAPrivateValueLeavesOnlyPrivate) {
    struct Case {
        const char* rule;
        std::function<void()> log;
        const char* expected;
    };
    const QString path = privatePath;
    const Case cases[] = {
        {"QDebug quotes the value and escapes its markers",
         [&] { qCWarning(Log::preferences) << "moved aside to" << Log::priv(path); },
         R"(warning Whiskerly.preferences: moved aside to "<private>")"},
        {"noquote() keeps the markers raw",
         [&] { qCInfo(Log::preferences).noquote() << "moved aside to" << Log::priv(path); },
         "info Whiskerly.preferences: moved aside to <private>"},
        {"QString::arg, not quoted",
         [&] { qCDebug(Log::history).noquote() << QStringLiteral("moved %1 aside").arg(Log::priv(path)); },
         "debug Whiskerly.history: moved <private> aside"},
        {"QString::arg, quoted",
         [&] { qCWarning(Log::history) << QStringLiteral("moved %1 aside").arg(Log::priv(path)); },
         R"(warning Whiskerly.history: "moved <private> aside")"},
        {"two private values in one quoted string stay two spans",
         [&] {
             qCInfo(Log::history) << QStringLiteral("%1 and %2 to %3")
                                         .arg(Log::priv(path), Log::priv(path), Log::pub(QStringLiteral("trash")));
         },
         R"(info Whiskerly.history: "<private> and <private> to trash")"},
        {"a list of private values",
         [&] { qCDebug(Log::assets) << QStringList{Log::priv(path), Log::priv(qint64(42))}; },
         R"(debug Whiskerly.assets: QList("<private>", "<private>"))"},
        {"the value's bytes, which QDebug escapes byte by byte",
         [&] { qCInfo(Log::assets) << "read" << Log::priv(path).toUtf8() << "bytes"; },
         R"(info Whiskerly.assets: read "<private>" bytes)"},
        {"a private number",
         [&] { qCWarning(Log::reminders) << "snoozed" << Log::priv(qint64(17)) << "times"; },
         R"(warning Whiskerly.reminders: snoozed "<private>" times)"},
        {"a public value stays visible",
         [&] { qCWarning(Log::preferences) << "read" << Log::pub(QStringLiteral("Mewtide.json")); },
         R"(warning Whiskerly.preferences: read "Mewtide.json")"},
    };

    Log::install(file());
    StderrCapture console(stderrFile());
    for (const auto& c : cases) c.log();
    const QString consoleText = console.text();
    const QStringList ring = Log::recentLines();
    const QStringList fromFile = Log::readLogFile(file());

    // Each case logs one line, in order, so ring[i] belongs to cases[i].
    ASSERT_EQ(ring.size(), qsizetype(std::size(cases)));
    ASSERT_EQ(fromFile, ring);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].rule);
        // Only the end is compared, which leaves open whatever precedes the level.
        EXPECT_TRUE(ring[i].endsWith(QString::fromUtf8(cases[i].expected))) << qPrintable(ring[i]);
    }
    expectNoPrivateTrace(fromFile.join(QLatin1Char('\n')));
    expectNoPrivateTrace(consoleText);
    // An empty capture would pass the trace check above, so this shows that console text was
    // really collected.
    EXPECT_TRUE(consoleText.contains(QStringLiteral("moved aside to <private>")));
}

TEST_F(LogRedaction, PrivateOutputShowsTheValueOnTheConsoleOnly) {
    qputenv("WHISKERLY_LOG_PRIVATE", "1");
    Log::install(file());
    StderrCapture console(stderrFile());
    qCWarning(Log::preferences) << "moved aside to" << Log::priv(QStringLiteral("/home/mochi/a.json"));
    qCInfo(Log::preferences).noquote() << "moved aside to" << Log::priv(QStringLiteral("/home/mochi/b.json"));
    const QString consoleText = console.text();

    EXPECT_TRUE(consoleText.contains(QStringLiteral(R"(moved aside to "/home/mochi/a.json")"))) << qPrintable(consoleText);
    EXPECT_TRUE(consoleText.contains(QStringLiteral("moved aside to /home/mochi/b.json")));
    // The markers must go even where the value itself is shown.
    EXPECT_FALSE(consoleText.contains(QStringLiteral("\\uE0")));
    EXPECT_FALSE(consoleText.contains(QChar(0xE000)));
    const QString fromFile = Log::readLogFile(file()).join(QLatin1Char('\n'));
    // One hidden value in each of the two lines.
    EXPECT_EQ(fromFile.count(QStringLiteral("<private>")), 2);
    EXPECT_FALSE(fromFile.contains(QStringLiteral("mochi")));
}

TEST(Log, AValueCutOffBeforeItsEndStaysHidden) {
    // Cutting at 8 characters keeps the opening marker and the start of the path but drops the
    // closing marker. Everything from the opening marker to the end must then be hidden.
    const QString cut = Log::priv(QStringLiteral("/home/mochi/secret")).left(8);
    EXPECT_EQ(Log::redact(QStringLiteral("path ") + cut), QStringLiteral("path <private>"));
    // The same cut after QDebug has quoted: the raw literal holds the escape as plain text, and
    // the opening quote before it stays.
    EXPECT_EQ(Log::redact(QStringLiteral(R"(path "\uE000/home/mo)")), QStringLiteral(R"(path "<private>)"));
}

TEST(Log, TheRingIsBoundedAndHoldsOnlyOurCategories) {
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("mewtide.log"));
    // The ring keeps three lines, while the file has no such bound. Four of the five messages
    // count, since qInfo() logs to Qt's default category; the ring thus loses the first and the
    // file holds all four.
    Log::install(file, 3);
    qCInfo(Log::reminders).noquote() << "first";
    qInfo() << "not one of ours";
    qCInfo(Log::history) << "second";
    qCInfo(Log::history) << "third";
    qCInfo(Log::history) << "fourth";
    const QStringList ring = Log::recentLines();
    const QStringList fromFile = Log::readLogFile(file);
    Log::uninstall();

    ASSERT_EQ(ring.size(), 3);  // bounded
    EXPECT_TRUE(ring.last().endsWith(QStringLiteral("Whiskerly.history: fourth")));
    ASSERT_EQ(fromFile.size(), 4);
    EXPECT_TRUE(fromFile.first().endsWith(QStringLiteral("Whiskerly.reminders: first")));
}

TEST(Log, NamesEveryArea) {
    EXPECT_EQ(Log::areaNames().size(), 25);
    // Category names share no one spelling, hyphenated here and camel case below, so filter rules
    // must use these exact texts.
    EXPECT_STREQ(Log::focusHistory().categoryName(), "Whiskerly.focus-history");
    EXPECT_STREQ(Log::outOfTheWay().categoryName(), "Whiskerly.outOfTheWay");
}

TEST(Log, ALogFileThatCannotBeOpenedIsReportedOnceAndTheRingGoesOn) {
    QTemporaryDir dir;
    // A folder in the file's place cannot be opened for appending, even by root.
    const QString file = QDir(dir.path()).filePath(QStringLiteral("mewtide.log"));
    ASSERT_TRUE(QDir().mkpath(file));
    const QString notice = QStringLiteral("Mewtide cannot open its log file");

    Log::install(file, 10);
    ::testing::internal::CaptureStderr();
    // Three lines fail to reach the file, but together they may give only one notice.
    for (int n = 1; n <= 3; ++n) qCInfo(Log::history) << "line" << n;
    // With the folder gone the next line can create the file, and that success arms the notice
    // again.
    ASSERT_TRUE(QDir(file).removeRecursively());
    qCInfo(Log::history) << "written";
    // A handle kept open would still accept text after the removal, so the second notice shows
    // that the path is opened anew.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkpath(file));
    qCInfo(Log::history) << "lost again";
    const QString console = QString::fromStdString(::testing::internal::GetCapturedStderr());
    const QStringList ring = Log::recentLines();
    Log::uninstall();

    // Three numbered lines, then two more: the ring takes each one whether or not the file did,
    // and its bound of 10 is not reached.
    EXPECT_EQ(ring.size(), 5);
    EXPECT_EQ(console.count(notice), 2) << "once, and again only after the file was written in between:\n"
                                        << console.toStdString();
    EXPECT_TRUE(console.contains(QStringLiteral("line 3")));
}

TEST(Log, ALogFolderThatCannotBeMadeIsReportedWithItsOwnCause) {
    // The data folder's parent is read-only. Root writes anywhere, so the child that logs runs
    // as nobody when the tests run as root.
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                      QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                      QFileDevice::ReadOther | QFileDevice::ExeOther));
    const QString file = QDir(dir.path()).filePath(QStringLiteral("Whiskerly/mewtide.log"));
    // The infinite limit adds no restriction here; the call is used for its fork. Dropping root
    // cannot be undone, so it must happen in a child. The captured text comes back as the answer,
    // because checks made in the child would not reach this process.
    const std::string console = whiskerly::testing::inChildWithFileSizeLimit(RLIM_INFINITY, [&] {
        // The group goes first: once the user is no longer root, setgid would be refused.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return std::string("<still root>");
        // The console is caught in a pipe: nobody may not reach the temporary folder that
        // gtest's capture writes to (a chroot whose root only root may enter).
        int pipeEnds[2];
        // Nothing reads this pipe until logging is over, so the output must fit in its buffer, as
        // a few short lines do.
        if (::pipe(pipeEnds) != 0) return std::string("<no pipe>");
        std::fflush(stderr);
        const int console = ::dup(STDERR_FILENO);
        ::dup2(pipeEnds[1], STDERR_FILENO);
        ::close(pipeEnds[1]);
        Log::install(file, 10);
        qCInfo(Log::history) << "first";
        qCInfo(Log::history) << "second";
        Log::uninstall();
        // The flush sends buffered text into the pipe, and putting descriptor 2 back then closes
        // the last write end. Without that, the read loop below would wait forever for the end of
        // the data.
        std::fflush(stderr);
        ::dup2(console, STDERR_FILENO);
        ::close(console);
        std::string text;
        char chunk[4096];
        for (ssize_t n; (n = ::read(pipeEnds[0], chunk, sizeof chunk)) > 0;) text.append(chunk, std::size_t(n));
        ::close(pipeEnds[0]);
        return text;
    });
    const QString text = QString::fromStdString(console);
    // Creating the folder fails with EACCES. Opening a file in the absent folder would fail with
    // ENOENT, and reporting that instead would hide the real reason.
    const QString cause = QString::fromLocal8Bit(std::strerror(EACCES));
    // Two lines were logged, yet the notice may appear only once.
    EXPECT_EQ(text.count(QStringLiteral("Mewtide cannot create its log folder (%1)").arg(cause)), 1) << console;
    EXPECT_FALSE(text.contains(QString::fromLocal8Bit(std::strerror(ENOENT)))) << "the missing file is no cause";
    EXPECT_TRUE(text.contains(QStringLiteral("second"))) << "the console goes on";
    EXPECT_FALSE(QFileInfo::exists(file));
}

}  // namespace
