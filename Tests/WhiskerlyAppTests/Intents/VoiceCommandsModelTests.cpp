/*
 * Tests the voice-commands model in two ways. With a scripted tool, the tests fix what each
 * listing returns and when, to check the order of signals and completions, failures, and results
 * that come back after the model is destroyed. With the real folder tool, they check what counts
 * as a command, which modes new files get, what is left untouched, and that an added command
 * really starts the program. Listings run on another thread and their results arrive through the
 * event loop, so tests wait on a condition, and hold back the loop where a result must stay
 * undelivered.
 */
#include "Intents/VoiceCommandsModel.h"

#include "AppTestSupport.h"
#include "CatPacks/LogCapture.h"
#include "Platform/CommandsFolderTool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSemaphore>
#include <QTemporaryDir>
#include <atomic>
#include <deque>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace whiskerly;
using whiskerly::testing::LogCapture;
using whiskerly::testing::spin;
using whiskerly::testing::waitUntil;

namespace {

// Answers "list" from a script, one answer a run, in order; a run can be held at a gate.
class ScriptedListTool final : public ShortcutsTool {
public:
    // Shared between the test and the tool, which belongs to the model, so the test can still read
    // it after the model is gone. The lock guards only the queue; the rest is atomic or a
    // semaphore, as run works on another thread.
    struct Script {
        QMutex lock;
        std::deque<std::optional<ToolRun>> answers;
        std::atomic<int> runs = 0;
        std::atomic<bool> held = false;
        std::atomic<bool> entered = false;
        std::atomic<bool> answered = false;
        QSemaphore gate;
    };

    explicit ScriptedListTool(std::shared_ptr<Script> script) : script_(std::move(script)) {}

    // Notes its arrival, waits at the gate if held, then takes the front answer; with the queue
    // empty it answers a good, empty listing.
    std::optional<ToolRun> run(const QStringList& arguments, std::stop_token stop) override {
        EXPECT_EQ(arguments, QStringList{QStringLiteral("list")});
        ++script_->runs;
        script_->entered = true;
        // Waits in steps of 5 ms so that a stop request ends the wait even if nobody releases the
        // gate; without that a held run would never end once its model is gone.
        if (script_->held)
            while (!script_->gate.tryAcquire(1, 5) && !stop.stop_requested()) {
            }
        QMutexLocker guard(&script_->lock);
        std::optional<ToolRun> answer = ToolRun{0, {}, false};
        if (!script_->answers.empty()) {
            answer = script_->answers.front();
            script_->answers.pop_front();
        }
        // Stays false for a run that was told to stop, so a test can tell a finished run from an
        // abandoned one.
        script_->answered = !stop.stop_requested();
        return answer;
    }
    std::optional<QString> install(const QString&, const QString&) override { return std::nullopt; }

private:
    std::shared_ptr<Script> script_;
};

ToolRun listing(const char* text) { return ToolRun{0, QString::fromUtf8(text), false}; }

std::set<QString> phrases(std::initializer_list<const char*> list) {
    std::set<QString> out;
    for (const char* phrase : list) out.insert(QString::fromUtf8(phrase));
    return out;
}

const VoiceCommands::Command& command(const char* phrase) {
    const auto* found = VoiceCommands::command(QString::fromUtf8(phrase));
    EXPECT_NE(found, nullptr);
    return *found;
}

class VoiceCommandsModelTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    std::shared_ptr<ScriptedListTool::Script> script = std::make_shared<ScriptedListTool::Script>();
    std::unique_ptr<VoiceCommandsModel> model;
    std::vector<QString> events;

    void SetUp() override { ASSERT_TRUE(root.isValid()); }

    void makeScripted() {
        VoiceCommandsModel::Environment environment;
        environment.tool = std::make_unique<ScriptedListTool>(script);
        environment.folder = root.filePath(QStringLiteral("Shortcuts"));
        model = std::make_unique<VoiceCommandsModel>(std::move(environment));
        // Signals are recorded by name in one list, so a test can compare their order with each
        // other and with a completion.
        QObject::connect(model.get(), &VoiceCommandsModel::installedChanged, [this] { events.push_back("installed"); });
        QObject::connect(model.get(), &VoiceCommandsModel::listFailedChanged, [this] { events.push_back("failed"); });
    }

    void answer(std::initializer_list<std::optional<ToolRun>> answers) {
        QMutexLocker guard(&script->lock);
        for (const auto& answer : answers) script->answers.push_back(answer);
    }

    // Refreshes and waits for the completion.
    void refreshed() {
        bool done = false;
        model->refresh([&] { done = true; });
        ASSERT_TRUE(waitUntil([&] { return done; }));
    }
};

TEST_F(VoiceCommandsModelTest, ARefreshPublishesBeforeItsCompletion) {
    makeScripted();
    // Surrounding spaces are dropped and a name that isn't one of the app's phrases is left out,
    // so three lines give a count of 2.
    answer({listing("Show my cat\nMy own thing\n  Hide my cat\n")});
    EXPECT_EQ(model->addedCount(), 0) << "nothing known before the first listing";
    bool done = false;
    model->refresh([&] {
        events.push_back("done");
        done = true;
        EXPECT_EQ(model->installed(), phrases({"Show my cat", "Hide my cat"}));
    });
    // The completion needs the event loop, which has not run since refresh was called.
    EXPECT_FALSE(done) << "refresh returns before the listing comes back";
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(events, (std::vector<QString>{"installed", "done"}));
    EXPECT_EQ(model->addedCount(), 2);
    EXPECT_FALSE(model->listFailed());
}

TEST_F(VoiceCommandsModelTest, AFailedListingKeepsWhatWasFoundAndHidesTheCount) {
    struct Case {
        const char* rule;
        std::optional<ToolRun> failure;
    };
    // Even output that names a command counts for nothing when the exit status is not 0: Start cat
    // focus must not turn up in the set.
    const Case cases[] = {
        {"nothing could be started", std::nullopt},
        {"a non-zero exit status, even with output", ToolRun{1, QStringLiteral("Start cat focus"), false}},
        {"a time-out", ToolRun{-1, {}, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        makeScripted();
        // Good, failed, good: the three refreshes below use up the three answers, so the shared
        // script is empty again for the next case.
        answer({listing("Show my cat\nStop cat focus"), c.failure, listing("Hide my cat")});
        refreshed();
        // Drops the signal from the first listing, so what follows shows that a failure raises
        // only its own.
        events.clear();
        LogCapture log;
        refreshed();
        EXPECT_TRUE(model->listFailed());
        // No value means unknown, which is not the same as 0 added.
        EXPECT_EQ(model->addedCount(), std::nullopt);
        EXPECT_EQ(model->installed(), phrases({"Show my cat", "Stop cat focus"}));
        EXPECT_EQ(events, std::vector<QString>{"failed"});
        EXPECT_TRUE(log.contains(QStringLiteral("Voice commands: commands list failed")));

        refreshed();
        EXPECT_FALSE(model->listFailed()) << "the next good listing clears the failure";
        // The new listing replaces the set instead of adding to it: 2 phrases before, 1 now.
        EXPECT_EQ(model->addedCount(), 1);
    }
}

TEST_F(VoiceCommandsModelTest, QuickRefreshesEachListInOrderAndTheLaterStays) {
    makeScripted();
    answer({listing("Show my cat"), listing("Hide my cat\nStart cat focus")});
    std::vector<std::set<QString>> seen;
    int done = 0;
    model->refresh([&] {
        seen.push_back(model->installed());
        ++done;
    });
    model->refresh([&] {
        seen.push_back(model->installed());
        ++done;
    });
    ASSERT_TRUE(waitUntil([&] { return done == 2; }));
    EXPECT_EQ(script->runs, 2) << "refreshes are not merged";
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], phrases({"Show my cat"}));
    EXPECT_EQ(seen[1], phrases({"Hide my cat", "Start cat focus"}));
    EXPECT_EQ(model->installed(), seen[1]);
}

TEST_F(VoiceCommandsModelTest, AResultArrivingAfterTheModelIsGoneIsDropped) {
    // Still listing when the model goes: the run is told to stop and its result goes nowhere.
    makeScripted();
    // Holds the run inside the tool, so the model is surely destroyed while it is listing.
    script->held = true;
    answer({listing("Show my cat")});
    bool called = false;
    model->refresh([&] { called = true; });
    ASSERT_TRUE(waitUntil([&] { return script->entered.load(); }));
    model.reset();
    spin(50);
    EXPECT_FALSE(called);

    // Listed, with its answer waiting in the event queue when the model goes: the run is let
    // go while this thread handles no events.
    script->entered = false;
    // held is still set, so this run also waits at the gate; entered was cleared to tell it from
    // the first.
    makeScripted();
    model->refresh([&] { called = true; });
    ASSERT_TRUE(waitUntil([&] { return script->entered.load(); }));
    script->gate.release();
    // Sleeps instead of spinning: a spin would deliver the result that has to stay in the queue.
    // It gives up after 500 x 2 ms, about a second.
    for (int i = 0; i < 500 && !script->answered; ++i) QThread::msleep(2);
    ASSERT_TRUE(script->answered);
    // answered is set just before run returns, so the worker needs a moment more to post the
    // result.
    QThread::msleep(20);
    model.reset();
    spin(50);
    EXPECT_FALSE(called);
}

// The model over the real commands folder.
class VoiceCommandsFolderTest : public VoiceCommandsModelTest {
protected:
    QString folder;
    QString program;

    void SetUp() override {
        VoiceCommandsModelTest::SetUp();
        folder = root.filePath(QStringLiteral("data/Whiskerly/Shortcuts"));
        program = root.filePath(QStringLiteral("bin/mewtide"));
    }

    void make(std::optional<ResourceBundle> resources = std::nullopt, QString programPath = {},
              std::function<bool(const QUrl&)> openUrl = {}) {
        if (!resources) {
            auto bundle = ResourceBundle::locate();
            ASSERT_TRUE(bundle.has_value());
            resources = *bundle;
        }
        VoiceCommandsModel::Environment environment;
        environment.folder = folder;
        environment.tool = std::make_unique<CommandsFolderTool>(folder);
        environment.resources = std::move(resources);
        environment.programPath = programPath.isNull() ? program : programPath;
        environment.openUrl = std::move(openUrl);
        model = std::make_unique<VoiceCommandsModel>(std::move(environment));
    }

    QString write(const QString& name, const QByteArray& content, QFile::Permissions mode) {
        QDir().mkpath(folder);
        QFile file(folder + u'/' + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        // Changed after the file is written, and not subject to the umask, so the mode is exactly
        // the one asked for.
        file.setPermissions(mode);
        return file.fileName();
    }

    static int modeOf(const QString& path) {
        struct stat status {};
        EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << qPrintable(path);
        // Masks off the file type: 07777 keeps the permission bits with set-id and sticky, so the
        // result compares to 0700 directly. lstat looks at a link itself, not its target.
        return int(status.st_mode & 07777);
    }

    // A program that writes its own path and each argument into numbered files `record`.N.
    static void writeRecorder(const QString& path) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // One file per value, since a path may itself hold a line break. For a call with --notify
        // show-cat, record.0 gets the path, record.1 --notify and record.2 show-cat.
        file.write("#!/bin/sh\n"
                   "i=0\n"
                   "for a in \"$0\" \"$@\"; do printf '%s' \"$a\" > \"$RECORD.$i\"; i=$((i + 1)); done\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Runs the added command with `shell`; what the program it reached was called with, its
    // own path first.
    QStringList runAdded(const QString& phrase, const QString& shell = QStringLiteral("sh"), QString path = {}) {
        const QString record = root.filePath(QStringLiteral("record"));
        // Old records go first, so a command that reaches no program returns an empty list instead
        // of the last run's.
        for (int i = 0; i < 8; ++i) QFile::remove(record + u'.' + QString::number(i));
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("RECORD"), record);
        environment.insert(QStringLiteral("PATH"), path.isNull() ? QStringLiteral("/usr/bin:/bin") : path);
        process.setProcessEnvironment(environment);
        // The file is handed to the shell as an argument, so the chosen shell reads it whatever
        // its first line says.
        process.start(shell, {folder + u'/' + phrase});
        EXPECT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
        QStringList recorded;
        for (int i = 0;; ++i) {
            QFile part(record + u'.' + QString::number(i));
            if (!part.open(QIODevice::ReadOnly)) break;
            recorded << QString::fromUtf8(part.readAll());
        }
        return recorded;
    }
};

TEST_F(VoiceCommandsFolderTest, AMissingFolderListsNoneAndAFolderOthersCanWriteFails) {
    make();
    refreshed();
    EXPECT_FALSE(model->listFailed());
    EXPECT_EQ(model->addedCount(), 0);

    // Names that only look like a phrase once split at a line break, or are not commands.
    write(QStringLiteral("Stop cat focus\nShow my cat"), "#!/bin/sh\n", QFile::ReadOwner | QFile::ExeOwner);
    write(QStringLiteral("Hide my cat"), "#!/bin/sh\n", QFile::ReadOwner | QFile::WriteOwner);
    write(QStringLiteral("Start cat focus"), "#!/bin/sh\n", QFile::ReadOwner | QFile::ExeOwner);
    refreshed();
    // The first entry is one file whose name has a line break, the second lacks the execute bit;
    // the third needs no write bit to count.
    EXPECT_EQ(model->installed(), phrases({"Start cat focus"}));

    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    refreshed();
    EXPECT_TRUE(model->listFailed());
    EXPECT_EQ(model->addedCount(), std::nullopt);
}

TEST_F(VoiceCommandsFolderTest, AddWritesTheCommandNamedThePhraseForTheUserAlone) {
    make();
    const auto added = model->add(command("Show my cat"));
    ASSERT_TRUE(added.has_value());
    EXPECT_EQ(modeOf(folder), 0700) << "the folder is made for the user alone";
    const QString file = folder + QStringLiteral("/Show my cat");
    EXPECT_EQ(modeOf(file), 0700);
    // Hidden is included so that a left-over under a dot name would show up.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Show my cat")})
        << "no partial file is left beside it";
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray content = written.readAll();
    EXPECT_FALSE(content.contains("@MEWTIDE@"));
    // The template's placeholder gives way to the program's path in single quotes, where the shell
    // expands nothing.
    EXPECT_TRUE(content.contains("MEWTIDE='" + QFile::encodeName(program) + "'\n"));

    // Added, then listed without being asked.
    ASSERT_TRUE(waitUntil([&] { return model->isInstalled(QStringLiteral("Show my cat")); }));
    EXPECT_EQ(model->addedCount(), 1);
}

TEST_F(VoiceCommandsFolderTest, TheRecordedPathIsQuotedWholeAndPathStandsInWhenItIsGone) {
    // A single quote would end a quoted shell string early, a line break would split a line, and
    // $( ) or backticks would run as commands if the path were left open to expansion.
    const QString awkward[] = {
        root.filePath(QStringLiteral("it's a folder/my mewtide")),
        root.filePath(QStringLiteral("line\nbreak/mewtide")),
        root.filePath(QStringLiteral("$(touch pwned) `x` \"q\" ;/mewtide")),
    };
    for (const QString& path : awkward) {
        SCOPED_TRACE(qPrintable(path));
        // add keeps a command that is already there, so the last round's file has to go for the
        // new path to be recorded.
        QDir(folder).removeRecursively();
        writeRecorder(path);
        make(std::nullopt, path);
        ASSERT_TRUE(model->add(command("Show my cat")).has_value());
        EXPECT_EQ(runAdded(QStringLiteral("Show my cat")),
                  (QStringList{path, QStringLiteral("--notify"), QStringLiteral("show-cat")}));
        // The name is relative, so a touch that had run would have left its file in the working
        // directory.
        EXPECT_FALSE(QFile::exists(QStringLiteral("pwned")));
        model.reset();
    }

    // The program has moved: the one on PATH answers.
    const QString path = awkward[0];
    QFile::remove(path);
    const QString bin = root.filePath(QStringLiteral("elsewhere"));
    writeRecorder(bin + QStringLiteral("/mewtide"));
    QDir(folder).removeRecursively();
    make(std::nullopt, path);
    ASSERT_TRUE(model->add(command("Show my cat")).has_value());
    // The directory comes first on PATH, so its mewtide is the one found.
    EXPECT_EQ(runAdded(QStringLiteral("Show my cat"), QStringLiteral("sh"), bin + QStringLiteral(":/usr/bin:/bin")),
              (QStringList{bin + QStringLiteral("/mewtide"), QStringLiteral("--notify"), QStringLiteral("show-cat")}));
}

TEST_F(VoiceCommandsFolderTest, EachAddedCommandRunsItsSubcommandUnderDash) {
    writeRecorder(program);
    make();
    for (const auto& each : VoiceCommands::all()) {
        SCOPED_TRACE(qPrintable(each.phrase));
        ASSERT_TRUE(model->add(each).has_value());
        // dash has few extensions beyond the POSIX shell, so a command written for a richer one
        // would fail here.
        EXPECT_EQ(runAdded(each.phrase, QStringLiteral("dash")),
                  (QStringList{program, QStringLiteral("--notify"), each.subcommand}));
    }
    ASSERT_TRUE(waitUntil([&] { return model->addedCount() == VoiceCommands::total; }));
}

TEST_F(VoiceCommandsFolderTest, AnEntryInTheWayIsLeftAlone) {
    const QString name = QStringLiteral("Show my cat");
    const QString path = folder + u'/' + name;
    struct Case {
        const char* rule;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"not executable", [&] { write(name, "mine", QFile::ReadOwner | QFile::WriteOwner); }},
        {"writable by others", [&] {
             write(name, "mine", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
             ::chmod(QFile::encodeName(path).constData(), 0777);
         }},
        {"a folder", [&] { QDir().mkpath(path); }},
        {"a dangling link", [&] {
             // The link's target doesn't exist, so a check that follows links would take the name
             // as free.
             QDir().mkpath(folder);
             QFile::link(root.filePath(QStringLiteral("nowhere")), path);
         }},
        {"not the user's", [&] {
             write(name, "mine", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
             // Changing the owner takes root. Without it the case falls back to 0600, a file
             // without the execute bit as in the first case.
             if (::geteuid() == 0) ::chown(QFile::encodeName(path).constData(), 65534, 65534);
             else ::chmod(QFile::encodeName(path).constData(), 0600);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        QDir(folder).removeRecursively();
        c.make();
        // Taken before the add; the same inode, mode and modification time afterwards show the
        // entry was neither replaced nor rewritten.
        struct stat before {};
        ::lstat(QFile::encodeName(path).constData(), &before);
        make();
        LogCapture log;
        EXPECT_EQ(model->add(command("Show my cat")), std::unexpected(VoiceCommandAddError::inTheWay));
        EXPECT_TRUE(log.contains(QStringLiteral("Voice commands: Show my cat is in the way")));
        struct stat after {};
        ::lstat(QFile::encodeName(path).constData(), &after);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        // System makes the list include the dangling link, which QDir otherwise leaves out.
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{name});
    }

    // A command of that name is there already: kept as it is, and listed.
    QDir(folder).removeRecursively();
    write(name, "#!/bin/sh\n# my own\n", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    make();
    EXPECT_TRUE(model->add(command("Show my cat")).has_value());
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("#!/bin/sh\n# my own\n"));
    ASSERT_TRUE(waitUntil([&] { return model->isInstalled(name); }));
}

TEST_F(VoiceCommandsFolderTest, AMissingTemplateOrAFailedWriteIsLoggedAndAddsNothing) {
    QTemporaryDir empty;
    // A bundle over an empty directory has no template to copy.
    make(ResourceBundle({empty.path()}));
    {
        LogCapture log;
        EXPECT_EQ(model->add(command("Hide my cat")), std::unexpected(VoiceCommandAddError::notInApp));
        EXPECT_TRUE(log.contains(QStringLiteral("Voice commands: Hide my cat not in the app")));
        // The template is looked up before the folder is made, so a failure leaves nothing behind.
        EXPECT_FALSE(QFileInfo::exists(folder));
    }

    // The folder cannot be made: it would be below a file.
    QFile blocker(root.filePath(QStringLiteral("data")));
    // folder lies below data, and data is now a plain file.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    make();
    {
        LogCapture log;
        EXPECT_EQ(model->add(command("Hide my cat")), std::unexpected(VoiceCommandAddError::writeFailed));
        EXPECT_TRUE(log.contains(QStringLiteral("Voice commands: could not add Hide my cat: ")));
    }

    // A folder nothing can be written into (procfs refuses new files, even to root).
    folder = QStringLiteral("/proc/self");
    // make copies folder into the environment, so a changed folder needs a new model.
    make();
    {
        LogCapture log;
        EXPECT_EQ(model->add(command("Hide my cat")), std::unexpected(VoiceCommandAddError::writeFailed));
        EXPECT_TRUE(log.contains(QStringLiteral("Voice commands: could not add Hide my cat: ")));
    }
    spin(50);
    EXPECT_FALSE(model->isInstalled(QStringLiteral("Hide my cat")));
    EXPECT_EQ(model->addedCount(), 0) << "a failed write starts no listing and changes nothing";
}

TEST_F(VoiceCommandsFolderTest, OpeningTheFolderMakesItFirstAndLogsAFailure) {
    std::vector<QUrl> opened;
    bool answer = true;
    // Takes answer by reference, so the same model can be made to succeed first and fail later.
    make(std::nullopt, {}, [&](const QUrl& url) {
        opened.push_back(url);
        EXPECT_TRUE(QFileInfo(url.toLocalFile()).isDir()) << "made before it is opened";
        return answer;
    });
    LogCapture log;
    model->openShortcuts();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(folder));
    EXPECT_EQ(modeOf(folder), 0700);
    EXPECT_FALSE(log.contains(QStringLiteral("nothing opened")));
    answer = false;
    model->openShortcuts();
    EXPECT_TRUE(log.contains(QStringLiteral("Voice commands: nothing opened the commands folder")));
}

}  // namespace
