/*
 * Tests the tool against real scripts in a temporary folder, with real permissions, processes and
 * signals. The fixture gives each test an empty private folder, write() puts commands into it, and
 * run() and list() pass the tool its arguments. An empty optional means the tool refused or could
 * not do the job, while a ToolRun carries the status, output and time-out flag of a job that was
 * done. The timing tests use limits of 0.4 s, and their bounds follow from sums of these.
 */
#include "Platform/CommandsFolderTool.h"

#include "AppTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace whiskerly;

namespace {

class CommandsFolderToolTest : public ::testing::Test {
protected:
    // Short limits: the rules are the same at 10 s, 1 s and 2 s.
    static constexpr CommandRunLimits quick{0.4, 0.4, 0.4};

    // The order of these three members matters: the folder is built from the root's path and the
    // tool from the folder, and members are initialised in the order of declaration.
    QTemporaryDir root;
    QString folder = root.path() + QStringLiteral("/Shortcuts");
    CommandsFolderTool tool{folder, quick};

    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir().mkpath(folder));
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    }

    // The mode is set by chmod after the file is closed, so the umask has no say in it. Closing
    // first also matters for running: Linux refuses to execute a file that is still open for
    // writing.
    QString write(const QString& name, const QByteArray& script, mode_t mode = 0700) {
        const QString path = folder + u'/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + script + "\n");
        file.close();
        ::chmod(QFile::encodeName(path).constData(), mode);
        return path;
    }

    // The empty stop token can never be triggered, so a run started here ends by itself or at its
    // limits.
    std::optional<ToolRun> run(const QStringList& arguments) { return tool.run(arguments, {}); }
    std::optional<ToolRun> list() { return run({QStringLiteral("list")}); }

    // A missing file reads as empty text, which lets a test poll for a file that a script has yet
    // to write.
    QString readFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Gone, or a zombie waiting for its new parent.
    static bool processGone(const QString& pid) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) return true;
        const QByteArray line = stat.readAll();
        // The line reads "pid (name) state ...", and the name may itself hold a parenthesis, so
        // the last one is searched for. In "12 (a) b) Z 1" the state is two characters after it.
        const qsizetype close = line.lastIndexOf(')');
        return close > 0 && line.mid(close + 2, 1) == "Z";
    }
};

TEST_F(CommandsFolderToolTest, ListsOnlyTheUsersCommandsThatNobodyElseCanChange) {
    write(QStringLiteral("Mewtide Focus"), "exit 0");
    write(QStringLiteral("Mewtide Focus 2"), "exit 0", 0755);
    // The owner needs no write permission: 0500 can be read and run, and nobody else can change
    // it.
    write(QStringLiteral("Read Only"), "exit 0", 0500);
    write(QStringLiteral("Group Writable"), "exit 0", 0770);
    write(QStringLiteral("Others Writable"), "exit 0", 0702);
    write(QStringLiteral("Not Executable"), "exit 0", 0600);
    // The listing has one name per line, so a name with a line break in it would read as two
    // commands. The tab and the Unicode paragraph separator are left out as well.
    write(QStringLiteral("Line\nBreak"), "exit 0");
    write(QStringLiteral("Carriage\rReturn"), "exit 0");
    write(QStringLiteral("Tab\tName"), "exit 0");
    write(QStringLiteral("Paragraph\u2029Separator"), "exit 0");
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("Sub Folder")));
    ::chmod(QFile::encodeName(folder + QStringLiteral("/Sub Folder")).constData(), 0700);
    // A link is judged by what it points to: the first leads to a good command and is listed, the
    // second to one the group may write, and the third to nothing.
    QFile::link(folder + QStringLiteral("/Mewtide Focus"), folder + QStringLiteral("/Link To Command"));
    QFile::link(folder + QStringLiteral("/Group Writable"), folder + QStringLiteral("/Link To Group Writable"));
    QFile::link(folder + QStringLiteral("/Missing"), folder + QStringLiteral("/Dangling Link"));
    // Giving a file to another user takes root, so this case is added only then. The expected
    // listing is the same either way, as the file must not appear.
    if (::geteuid() == 0) {
        const QString stranger = write(QStringLiteral("Someone Elses"), "exit 0");
        ASSERT_EQ(::chown(QFile::encodeName(stranger).constData(), 65534, 65534), 0);
    }

    const auto listing = list();
    ASSERT_TRUE(listing.has_value());
    EXPECT_EQ(listing->status, 0);
    EXPECT_FALSE(listing->timedOut);
    // Sorted by name, with no line break after the last one.
    EXPECT_EQ(listing->output, QStringLiteral("Link To Command\nMewtide Focus\nMewtide Focus 2\nRead Only"));
}

TEST_F(CommandsFolderToolTest, FolderRules) {
    // A successful listing of nothing. The folder rules below turn on the difference between this
    // and an empty optional, which stands for a folder that cannot be used.
    const ToolRun empty{0, {}, false};
    EXPECT_EQ(list(), empty) << "an empty folder is an empty list";
    write(QStringLiteral("Mewtide Focus"), "exit 0");

    ::chmod(QFile::encodeName(folder).constData(), 0770);
    EXPECT_EQ(list(), (ToolRun{0, QStringLiteral("Mewtide Focus"), false})) << "the group may write the folder";
    ::chmod(QFile::encodeName(folder).constData(), 0707);
    EXPECT_EQ(list(), std::nullopt) << "others may not";
    EXPECT_EQ(run({QStringLiteral("run"), QStringLiteral("Mewtide Focus")}).has_value(), true)
        << "the folder is checked by the listing; a run checks its command";
    ::chmod(QFile::encodeName(folder).constData(), 0700);

    CommandsFolderTool missing(root.path() + QStringLiteral("/nowhere/Shortcuts"), quick);
    EXPECT_EQ(missing.run({QStringLiteral("list")}, {}), empty) << "no folder is an empty list";

    QFile file(root.path() + QStringLiteral("/a file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A plain file in the folder's place, or higher up in its path, is a failure and not an empty
    // list, unlike a folder that does not exist.
    CommandsFolderTool notAFolder(file.fileName(), quick);
    EXPECT_EQ(notAFolder.run({QStringLiteral("list")}, {}), std::nullopt);
    CommandsFolderTool belowAFile(file.fileName() + QStringLiteral("/Shortcuts"), quick);
    EXPECT_EQ(belowAFile.run({QStringLiteral("list")}, {}), std::nullopt);

    // Permission bits do not keep root from reading, so root tests with a foreign owner and other
    // users with a folder they cannot read. Both branches put the folder back for the check that
    // follows.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
        EXPECT_EQ(list(), std::nullopt) << "a folder that is not the user's";
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 0, 0), 0);
    } else {
        ::chmod(QFile::encodeName(folder).constData(), 0300);
        EXPECT_EQ(list(), std::nullopt) << "an unreadable folder";
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    }
    EXPECT_EQ(run({QStringLiteral("remove"), QStringLiteral("Mewtide Focus")}), std::nullopt) << "an unknown verb";
}

TEST_F(CommandsFolderToolTest, RunsOnlyACommandThatStillPassesTheRules) {
    // Each script leaves this file behind when it runs, so its absence shows that the refused
    // commands were not started at all.
    const QString marker = root.path() + QStringLiteral("/ran");
    const QByteArray touch = "touch '" + QFile::encodeName(marker) + "'";
    write(QStringLiteral("Good"), touch);
    write(QStringLiteral("Not Executable"), touch, 0600);
    write(QStringLiteral("Changes"), touch);
    // The command is listed as good first and becomes writable by the group afterwards, so a run
    // that relied on the earlier listing would start it.
    ASSERT_TRUE(list()->output.contains(QStringLiteral("Changes")));
    ::chmod(QFile::encodeName(folder + QStringLiteral("/Changes")).constData(), 0720);

    // The path through the parent folder leads to the good command, so it can be refused only for
    // not being a plain name.
    for (const QString& name : {QStringLiteral("Missing"), QStringLiteral("Not Executable"), QStringLiteral("Changes"),
                               QStringLiteral("../Shortcuts/Good"), QStringLiteral(""), QStringLiteral("."),
                               QStringLiteral("Go\nod")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(run({QStringLiteral("run"), name}), std::nullopt);
    }
    EXPECT_FALSE(QFile::exists(marker)) << "nothing ran";
    EXPECT_EQ(run({QStringLiteral("run"), QStringLiteral("Good")}), (ToolRun{0, {}, false}));
    EXPECT_TRUE(QFile::exists(marker));
}

TEST_F(CommandsFolderToolTest, StatusAndOutput) {
    struct Case {
        const char* rule;
        QByteArray script;
        QStringList arguments;
        ToolRun expected;
    };
    // The same 204800 bytes that the script below writes. A Linux pipe holds 64 KiB by default, so
    // the output has to be read while the command is still running, or the command would block
    // until its limit.
    const QString bigOutput(200 * 1024, u'x');
    // The octal escapes are resolved by the shell's printf: \377 is a byte that cannot occur in
    // UTF-8, and \303\251 is the two-byte form of one accented letter. In the last case signal 9
    // gives status 9.
    const Case cases[] = {
        {"a silent failure is its status, not a failure of the runner", "exit 1", {}, {1, {}, false}},
        {"arguments arrive unchanged, without a shell", "for a in \"$@\"; do printf '%s|' \"$a\"; done",
         {QStringLiteral("--input-path"), QStringLiteral("/tmp/a b/c'd"), QStringLiteral("*"), QStringLiteral("$HOME")},
         {0, QStringLiteral("--input-path|/tmp/a b/c'd|*|$HOME|"), false}},
        {"invalid UTF-8 becomes replacement characters", "printf 'a\\377b\\n'", {}, {0, QStringLiteral("a\uFFFDb\n"), false}},
        {"valid UTF-8 is decoded", "printf 'caf\\303\\251'", {}, {0, QStringLiteral("caf\u00E9"), false}},
        {"error output is discarded", "echo loud >&2; echo quiet; exit 4", {}, {4, QStringLiteral("quiet\n"), false}},
        {"more output than a pipe holds arrives whole", "head -c 204800 /dev/zero | tr '\\0' x", {}, {0, bigOutput, false}},
        {"no input: reading stdin ends at once", "cat; echo done", {}, {0, QStringLiteral("done\n"), false}},
        {"a command killed by a signal has a non-zero status", "kill -9 $$", {}, {9, {}, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        write(QStringLiteral("Command"), c.script);
        EXPECT_EQ(run(QStringList{QStringLiteral("run"), QStringLiteral("Command")} + c.arguments), c.expected);
    }
}

TEST_F(CommandsFolderToolTest, ACommandIgnoringTerminateIsKilledWithItsChildren) {
    const QString pids = root.path() + QStringLiteral("/pids");
    // An ignored signal stays ignored in child processes, so neither the shell nor its sleep
    // reacts to terminate. Both write their process ids to the file given as the first argument.
    // The word "started" is printed in time, yet a run that timed out reports no output.
    write(QStringLiteral("Stubborn"), "trap '' TERM\necho $$ > \"$1\"\nsleep 30 &\necho $! >> \"$1\"\necho started\nwait\nwait");
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(run({QStringLiteral("run"), QStringLiteral("Stubborn"), pids}), (ToolRun{-1, {}, true}));
    const qint64 took = clock.elapsed();
    // The sum is 0.4 s for the run plus 0.4 s of grace, 800 ms, and the lower bound leaves a
    // little room for timer rounding.
    EXPECT_GE(took, 750) << "terminate at the limit, kill one grace period later";
    EXPECT_LT(took, 1500);
    const QStringList started = readFile(pids).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(started.size(), 2);
    for (const QString& pid : started) {
        SCOPED_TRACE(pid.toStdString());
        EXPECT_TRUE(whiskerly::testing::waitUntil([&] { return processGone(pid); }, 2000)) << "no process is left";
    }
}

TEST_F(CommandsFolderToolTest, ACommandThatObeysTerminateEndsAtTheLimit) {
    write(QStringLiteral("Slow"), "sleep 30");
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(run({QStringLiteral("run"), QStringLiteral("Slow")}), (ToolRun{-1, {}, true}));
    // The same rounding room below the 400 ms limit. The upper bound stays under the 800 ms that a
    // run with full grace would take.
    EXPECT_GE(clock.elapsed(), 380);
    EXPECT_LT(clock.elapsed(), 750) << "no kill grace is spent on a command that ends";
}

TEST_F(CommandsFolderToolTest, AChildHoldingTheOutputLeavesTheStatusWithoutOutput) {
    const QString pid = root.path() + QStringLiteral("/pid");
    // The background sleep inherits the output pipe and keeps it open after the shell has exited
    // with 3. The end of the output therefore does not come within its limit, and even the "early"
    // already written is dropped. The run itself does not count as timed out.
    write(QStringLiteral("Leaves A Child"), "echo early\nsleep 5 &\necho $! > \"$1\"\nexit 3");
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(run({QStringLiteral("run"), QStringLiteral("Leaves A Child"), pid}), (ToolRun{3, {}, false}));
    EXPECT_GE(clock.elapsed(), 380) << "the output is awaited for its limit";
    EXPECT_LT(clock.elapsed(), 1000);
    ::kill(readFile(pid).trimmed().toInt(), SIGKILL);
}

TEST_F(CommandsFolderToolTest, AStopRequestEndsARunAtOnce) {
    CommandsFolderTool patient(folder);  // the real 10 s limit
    const QString pid = root.path() + QStringLiteral("/pid");
    // The process id is written after the trap is set, so once the file has content the script is
    // known to ignore terminate.
    write(QStringLiteral("Hangs"), "trap '' TERM\necho $$ > \"$1\"\nsleep 30");
    std::stop_source stop;
    std::optional<ToolRun> result;
    // run() blocks its thread, so it goes to a worker while the test thread makes the stop
    // request. The result is read only after the worker has been waited for.
    QThread* worker = QThread::create([&] {
        result = patient.run({QStringLiteral("run"), QStringLiteral("Hangs"), pid}, stop.get_token());
    });
    QElapsedTimer clock;
    clock.start();
    worker->start();
    ASSERT_TRUE(whiskerly::testing::waitUntil([&] { return !readFile(pid).isEmpty(); }, 3000));
    stop.request_stop();
    ASSERT_TRUE(worker->wait(3000));
    delete worker;
    // Far below the 10 s limit, so it was the request that ended the run. The result looks the
    // same as that of a time-out.
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(result, (ToolRun{-1, {}, true}));
    EXPECT_TRUE(whiskerly::testing::waitUntil([&] { return processGone(readFile(pid).trimmed()); }, 2000));
}

TEST_F(CommandsFolderToolTest, InstallsBesideWhatIsThereAndNeverOverIt) {
    const QString source = root.path() + QStringLiteral("/bundled");
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\necho bundled\n");
    }
    ::chmod(QFile::encodeName(source).constData(), 0644);
    // Takes away the folder SetUp made, so that install has to create it.
    QDir(folder).removeRecursively();

    ASSERT_EQ(tool.install(source, QStringLiteral("Mewtide Focus")), QStringLiteral("Mewtide Focus"));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &status), 0);
    // The mask drops the file type and keeps the permission bits together with the set-id and
    // sticky bits. The source is 0644, so the 0700 of the installed command checked below is not
    // copied from it.
    EXPECT_EQ(status.st_mode & 07777, 0700u) << "the folder is made for the user alone";
    ASSERT_EQ(::stat(QFile::encodeName(folder + QStringLiteral("/Mewtide Focus")).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u);
    EXPECT_EQ(run({QStringLiteral("run"), QStringLiteral("Mewtide Focus")}), (ToolRun{0, QStringLiteral("bundled\n"), false}));

    // Not executable, so it would not be listed as a command, but its name is taken all the same.
    // With the plain name and 2 both in use, the next install gets 3.
    write(QStringLiteral("Mewtide Focus 2"), "echo mine", 0600);
    EXPECT_EQ(tool.install(source, QStringLiteral("Mewtide Focus")), QStringLiteral("Mewtide Focus 3"));
    EXPECT_EQ(readFile(folder + QStringLiteral("/Mewtide Focus 2")), QStringLiteral("#!/bin/sh\necho mine\n"))
        << "a taken name is left as it was";
    // Hidden entries are included so that a leftover temporary file would show up whatever its
    // name.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("Mewtide Focus"), QStringLiteral("Mewtide Focus 2"), QStringLiteral("Mewtide Focus 3")}))
        << "no partial file is left";

    // A source that cannot be read gives no name and leaves the folder with the same three
    // entries.
    EXPECT_EQ(tool.install(root.path() + QStringLiteral("/missing"), QStringLiteral("Mewtide Focus")), std::nullopt);
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 3);
}

}  // namespace
