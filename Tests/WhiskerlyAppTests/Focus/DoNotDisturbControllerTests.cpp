/*
 * Checks the controller that switches Do Not Disturb by running user commands through a shortcuts
 * tool. Most tests use a fake tool whose shared state sets the answers and records the calls; the
 * last one uses a real commands folder. A test first refreshes, so that the controller learns
 * which commands exist, then switches, then calls settle() before looking at the runs. Listings
 * and runs go through one queue in order, and settle() and the quitting tests depend on that.
 */
#include "Focus/DoNotDisturbController.h"

#include "AppTestSupport.h"
#include "Platform/CommandsFolderTool.h"
#include "Platform/FakeShortcutsTool.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

using namespace whiskerly;
using whiskerly::testing::FakeShortcutsTool;
using whiskerly::testing::waitUntil;

namespace {

const QString focusCommand = QStringLiteral("Mewtide Focus");

class DoNotDisturbControllerTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    // Shared with the fake tool, so the test can still read the recorded calls after the
    // controller and its tool are destroyed.
    std::shared_ptr<FakeShortcutsTool::State> tool;
    std::unique_ptr<DoNotDisturbController> dnd;

    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        make();
    }

    // Replaces the controller and the tool state together, so earlier names, answers and calls are
    // gone and install() must be called again. A null runtime means the temporary root; pass a
    // path to use another folder.
    void make(std::optional<ResourceBundle> resources = std::nullopt, QString runtime = {}) {
        auto fake = std::make_unique<FakeShortcutsTool>();
        // The state has to be taken before the fake is moved into the environment below.
        tool = fake->state();
        DoNotDisturbController::Environment environment;
        environment.tool = std::move(fake);
        environment.resources = std::move(resources);
        environment.runtimeFolder = runtime.isNull() ? root.path() : runtime;
        dnd = std::make_unique<DoNotDisturbController>(std::move(environment));
    }

    void install(std::vector<QString> names) {
        // The lock is needed because the controller calls the tool from another thread.
        QMutexLocker guard(&tool->lock);
        tool->installed = std::move(names);
    }
    // The listing answers `answer` instead of the installed names.
    void answerList(std::optional<ToolRun> answer) {
        QMutexLocker guard(&tool->lock);
        // emplace() fills the outer optional even when the answer itself is nullopt. That keeps
        // "the tool could not be started" apart from "no answer set", which is what reset() in
        // listInstalled() restores.
        tool->listAnswer.emplace(answer);
    }
    void listInstalled() {
        QMutexLocker guard(&tool->lock);
        tool->listAnswer.reset();
    }
    void answerRuns(std::optional<ToolRun> answer) {
        QMutexLocker guard(&tool->lock);
        // The answer is captured by value because the function is kept and called for later runs,
        // after this helper has returned.
        tool->runAnswer = [answer](const QStringList&) { return answer; };
    }

    // Refreshes and waits for the completion; answers its readiness.
    bool refresh() {
        std::optional<bool> answered;
        dnd->refresh([&](bool ready) { answered = ready; });
        EXPECT_TRUE(waitUntil([&] { return answered.has_value(); }));
        // If no completion came in time this answers false, and the expectation above has already
        // marked the test as failed.
        return answered.value_or(false);
    }
    // Waits until everything queued so far has run and its results are published.
    void settle() {
        bool done = false;
        // A refresh is queued behind the earlier switches, so its completion shows that they are
        // finished.
        dnd->refresh([&](bool) { done = true; });
        EXPECT_TRUE(waitUntil([&] { return done; }));
    }
    // The runs since the last call, as name and input ("" for none).
    std::vector<std::pair<QString, QString>> takeRuns() {
        QMutexLocker guard(&tool->lock);
        std::vector<std::pair<QString, QString>> runs;
        // Listings are recorded as calls too, so only those whose first argument is "run" count.
        // The log is then emptied completely, listings included.
        for (const auto& call : tool->calls)
            if (call.arguments.value(0) == u"run") runs.emplace_back(call.arguments.value(1), call.input);
        tool->calls.clear();
        return runs;
    }
};

using DndRuns = std::vector<std::pair<QString, QString>>;

TEST_F(DoNotDisturbControllerTest, WhatEachListingAllows) {
    struct Case {
        const char* rule;
        std::vector<QString> installed;
        bool ready;
        bool needsUpdate;
        QString mode;
        DndRuns onAndOff;  // what turnOn(keep) then turnOff() run
    };
    const QString pair = QStringLiteral("On/Off pair (always switches)");
    // Pairs get no input, hence the null strings, and they ask for an update although they are
    // ready; a Focus command takes "start" and "end" and asks for none. Halves of different pairs
    // do not combine. The last case is one installed string holding three names: it must split at
    // the CR LF and at U+2028, and lose its leading blank and its tab.
    const Case cases[] = {
        {"a Focus command wins over pairs",
         {focusCommand, QStringLiteral("Mewtide DND On"), QStringLiteral("Mewtide DND Off")}, true, false,
         QStringLiteral("\"Mewtide Focus\" (keeps your Focus)"),
         {{focusCommand, QStringLiteral("start")}, {focusCommand, QStringLiteral("end")}}},
        {"only a numbered copy: runs use its full name", {QStringLiteral("Mewtide Focus 2")}, true, false,
         QStringLiteral("\"Mewtide Focus 2\" (keeps your Focus)"),
         {{QStringLiteral("Mewtide Focus 2"), QStringLiteral("start")}, {QStringLiteral("Mewtide Focus 2"), QStringLiteral("end")}}},
        {"the current pair", {QStringLiteral("Mewtide DND Off"), QStringLiteral("Mewtide DND On")}, true, true, pair,
         {{QStringLiteral("Mewtide DND On"), QString()}, {QStringLiteral("Mewtide DND Off"), QString()}}},
        {"the legacy pair", {QStringLiteral("Whiskerly DND On"), QStringLiteral("Whiskerly DND Off")}, true, true, pair,
         {{QStringLiteral("Whiskerly DND On"), QString()}, {QStringLiteral("Whiskerly DND Off"), QString()}}},
        {"both pairs: the current one",
         {QStringLiteral("Whiskerly DND On"), QStringLiteral("Whiskerly DND Off"), QStringLiteral("Mewtide DND On"),
          QStringLiteral("Mewtide DND Off")},
         true, true, pair, {{QStringLiteral("Mewtide DND On"), QString()}, {QStringLiteral("Mewtide DND Off"), QString()}}},
        {"halves of two pairs are no pair", {QStringLiteral("Mewtide DND On"), QStringLiteral("Whiskerly DND Off")}, false,
         false, QStringLiteral("not set up"), {}},
        {"an empty listing is a listing with nothing in it", {}, false, false, QStringLiteral("not set up"), {}},
        {"names are trimmed of blanks and tabs, every line break splits",
         {QStringLiteral(" Mewtide DND On\t\r\nMewtide DND Off\u2028Other")}, true, true, pair,
         {{QStringLiteral("Mewtide DND On"), QString()}, {QStringLiteral("Mewtide DND Off"), QString()}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        make();
        install(c.installed);
        EXPECT_EQ(refresh(), c.ready);
        EXPECT_EQ(dnd->isReady(), c.ready);
        EXPECT_EQ(dnd->needsUpdate(), c.needsUpdate);
        EXPECT_FALSE(dnd->listFailed());
        EXPECT_EQ(dnd->modeDescription(), c.mode);
        takeRuns();
        if (c.ready) {
            // Both switches are asked for before either has run, so turnOff() must count the
            // switch-on that is still queued as one to undo.
            dnd->turnOn(CurrentFocus::keep);
            dnd->turnOff();
            settle();
            EXPECT_EQ(takeRuns(), c.onAndOff);
        }
    }
}

TEST_F(DoNotDisturbControllerTest, AFailedListingLeavesReadinessUnknownAndKeepsTheRest) {
    struct Case {
        const char* rule;
        std::optional<ToolRun> answer;
    };
    // The second case prints a valid command name along with status 1, so it also shows that the
    // output of a failed listing is not used.
    const Case cases[] = {
        {"nothing could be started", std::nullopt},
        {"a non-zero status", ToolRun{1, focusCommand, false}},
        {"a timeout", ToolRun{-1, {}, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        make();
        install({focusCommand});
        ASSERT_TRUE(refresh());
        // A second good listing replaces the first, so what must survive the failure is the pair
        // with its update flag, not the Focus command from before.
        install({QStringLiteral("Mewtide DND On"), QStringLiteral("Mewtide DND Off")});
        listInstalled();
        ASSERT_TRUE(refresh());
        ASSERT_TRUE(dnd->needsUpdate());

        // Created after the good refreshes, so it counts only signals from the failed one.
        QSignalSpy errors(dnd.get(), &DoNotDisturbController::lastErrorChanged);
        answerList(c.answer);
        EXPECT_FALSE(refresh());
        EXPECT_TRUE(dnd->listFailed());
        EXPECT_FALSE(dnd->isReady());
        EXPECT_TRUE(dnd->needsUpdate()) << "kept from the last good listing";
        EXPECT_EQ(dnd->modeDescription(), QStringLiteral("not set up"));
        EXPECT_EQ(dnd->lastError(), std::nullopt) << "a failed listing sets no message";
        EXPECT_EQ(errors.count(), 0);
    }
    // The Focus command of the last good listing is still named.
    make();
    install({focusCommand});
    ASSERT_TRUE(refresh());
    answerList(ToolRun{-1, {}, true});
    EXPECT_FALSE(refresh());
    EXPECT_EQ(dnd->modeDescription(), QStringLiteral("\"Mewtide Focus\" (keeps your Focus)"));
    EXPECT_EQ(dnd->focusShortcut(), focusCommand);
}

TEST_F(DoNotDisturbControllerTest, SwitchingOnAsksToKeepOrReplaceTheCurrentFocus) {
    install({focusCommand});
    ASSERT_TRUE(refresh());
    // Keeping the current focus sends "start" and replacing it sends "always"; both are ended by
    // the same "end".
    dnd->turnOn(CurrentFocus::keep);
    dnd->turnOff();
    dnd->turnOn(CurrentFocus::replace);
    dnd->turnOff();
    settle();
    EXPECT_EQ(takeRuns(), (DndRuns{{focusCommand, QStringLiteral("start")}, {focusCommand, QStringLiteral("end")},
                               {focusCommand, QStringLiteral("always")}, {focusCommand, QStringLiteral("end")}}));
    EXPECT_FALSE(dnd->turnedOnByApp());
}

TEST_F(DoNotDisturbControllerTest, EachInputIsAFileOfTheUsersAloneThatGoesAfterTheRun) {
    install({focusCommand});
    ASSERT_TRUE(refresh());
    // Two switch-ons in a row both run, which gives two input files to compare.
    dnd->turnOn(CurrentFocus::keep);
    dnd->turnOn(CurrentFocus::keep);
    settle();
    const auto calls = tool->snapshot();
    std::vector<QString> paths;
    for (const auto& call : calls) {
        if (call.arguments.value(0) != u"run") continue;
        // The four arguments are "run", the command name, "--input-path" and the path of the file.
        EXPECT_EQ(call.arguments.size(), 4);
        EXPECT_EQ(call.arguments.value(2), QStringLiteral("--input-path"));
        EXPECT_TRUE(call.inputPath.startsWith(root.path() + u'/')) << "in the runtime folder";
        // Qt reports the owner's rights a second time as those of the current user, so these four
        // flags together mean mode 0600, with nothing for group or others.
        EXPECT_EQ(call.inputPermissions, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        EXPECT_FALSE(QFile::exists(call.inputPath)) << "removed after its run";
        paths.push_back(call.inputPath);
    }
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_NE(paths[0], paths[1]) << "a new file each run";
}

TEST_F(DoNotDisturbControllerTest, WithoutARuntimeFolderTheInputGoesIntoAPrivateFolder) {
    const QString privateFolder = root.path() + QStringLiteral("/cache/Whiskerly/dnd");
    auto fake = std::make_unique<FakeShortcutsTool>();
    tool = fake->state();
    // Built by hand because make() always sets a runtime folder, and this case needs it left
    // unset.
    DoNotDisturbController::Environment environment;
    environment.tool = std::move(fake);
    environment.privateFolder = privateFolder;
    dnd = std::make_unique<DoNotDisturbController>(std::move(environment));
    install({focusCommand});
    ASSERT_TRUE(refresh());
    dnd->turnOn(CurrentFocus::replace);
    settle();
    const auto calls = tool->snapshot();
    // The refresh above has already recorded a listing, so the run is searched for by its first
    // argument instead of taken from the front.
    const auto run = std::ranges::find(calls, QStringLiteral("run"), [](const auto& call) { return call.arguments.value(0); });
    ASSERT_NE(run, calls.end());
    EXPECT_TRUE(run->inputPath.startsWith(privateFolder + u'/'));
    EXPECT_EQ(run->input, QStringLiteral("always"));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(privateFolder).constData(), &status), 0);
    // The mask keeps the set-user, set-group and sticky bits in the comparison, so the mode must
    // be exactly 0700.
    EXPECT_EQ(status.st_mode & 07777, 0700u);
}

TEST_F(DoNotDisturbControllerTest, MessagesOfFailedRuns) {
    struct Case {
        const char* rule;
        std::optional<ToolRun> answer;
        QString message;
        bool turnedOn;  // whether a switch-off is still owed
    };
    // After a timeout the command may already have switched the focus on, so the mark stays and a
    // switch-off is owed. A run that never started or that returned an error leaves no mark.
    const Case cases[] = {
        {"nothing could be started", std::nullopt, QStringLiteral("Could not run the \"Mewtide Focus\" shortcut."), false},
        {"a timeout", ToolRun{-1, {}, true}, QStringLiteral("The \"Mewtide Focus\" shortcut took too long."), true},
        {"the command's bad-input status",
         ToolRun{2, {}, false},
         QStringLiteral("Do Not Disturb could not be switched. Check the \"Mewtide Focus\" shortcut in your commands folder."),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        make();
        install({focusCommand});
        ASSERT_TRUE(refresh());
        answerRuns(c.answer);
        dnd->turnOn(CurrentFocus::keep);
        settle();
        EXPECT_EQ(dnd->lastError(), c.message);
        EXPECT_EQ(dnd->turnedOnByApp(), c.turnedOn);
        // Drops the failed run from the log, so that front() below is the first run of the next
        // round.
        takeRuns();

        // A successful run clears the message.
        answerRuns(ToolRun{0, {}, false});
        // After a timeout this pair of calls runs "end" and then "start". In the other cases
        // turnOff() has nothing to undo, so "start" comes first.
        dnd->turnOff();
        dnd->turnOn(CurrentFocus::keep);
        settle();
        EXPECT_EQ(takeRuns().front(), (std::pair{focusCommand, c.turnedOn ? QStringLiteral("end") : QStringLiteral("start")}))
            << "a timed-out switch-on is switched off; a failed one leaves nothing to switch off";
        EXPECT_EQ(dnd->lastError(), std::nullopt);
    }
}

TEST_F(DoNotDisturbControllerTest, NoFolderForTheInputIsMessageOne) {
    // The folder named here does not exist. The controller must report that and not run the
    // command without its input.
    make(std::nullopt, root.path() + QStringLiteral("/no-runtime"));
    install({focusCommand});
    ASSERT_TRUE(refresh());
    dnd->turnOn(CurrentFocus::keep);
    settle();
    EXPECT_EQ(dnd->lastError(), QStringLiteral("Could not prepare the \"Mewtide Focus\" shortcut."));
    EXPECT_TRUE(takeRuns().empty());
    EXPECT_FALSE(dnd->turnedOnByApp());
}

TEST_F(DoNotDisturbControllerTest, OnlyWhatTheAppSwitchedOnIsSwitchedOff) {
    install({focusCommand});
    ASSERT_TRUE(refresh());
    dnd->turnOff();
    settle();
    EXPECT_TRUE(takeRuns().empty()) << "not ours: no run";
    EXPECT_EQ(dnd->lastError(), std::nullopt);

    answerRuns(ToolRun{1, {}, false});
    dnd->turnOn(CurrentFocus::keep);
    settle();
    ASSERT_TRUE(dnd->lastError().has_value());
    // Kept to show that a turnOff() with nothing to do leaves the earlier message alone; only a
    // run that succeeds clears it.
    const auto message = dnd->lastError();
    takeRuns();
    dnd->turnOff();
    settle();
    EXPECT_TRUE(takeRuns().empty()) << "a failed switch-on leaves nothing to switch off";
    EXPECT_EQ(dnd->lastError(), message);

    answerRuns(ToolRun{0, {}, false});
    dnd->turnOn(CurrentFocus::keep);
    settle();
    answerRuns(ToolRun{1, {}, false});
    dnd->turnOff();
    settle();
    EXPECT_TRUE(dnd->turnedOnByApp()) << "a failed switch-off keeps the mark for the next try";
    answerRuns(ToolRun{0, {}, false});
    dnd->turnOff();
    settle();
    EXPECT_FALSE(dnd->turnedOnByApp());
    // The three are the good switch-on, the failed switch-off and its successful repeat. The
    // failed switch-on before them was already taken from the log.
    EXPECT_EQ(takeRuns().size(), 3u);
}

TEST_F(DoNotDisturbControllerTest, QuittingSwitchesOffOnceAndThenNothingMore) {
    install({focusCommand});
    ASSERT_TRUE(refresh());
    dnd->turnOn(CurrentFocus::keep);
    settle();
    dnd->prepareForQuit();
    // Read without settle(), because prepareForQuit() returns only after the switch-off has run.
    EXPECT_EQ(takeRuns(), (DndRuns{{focusCommand, QStringLiteral("start")}, {focusCommand, QStringLiteral("end")}}));
    dnd->turnOn(CurrentFocus::keep);
    dnd->turnOff();
    settle();
    EXPECT_TRUE(takeRuns().empty()) << "after quitting began nothing is switched";
}

TEST_F(DoNotDisturbControllerTest, ASwitchOnNotYetStartedWhenQuittingBeginsIsSkipped) {
    install({focusCommand});
    ASSERT_TRUE(refresh());
    // The hanging listing blocks the queue, so the switch-on asked for next is certain not to have
    // started when quitting begins.
    tool->setHang(true);
    dnd->refresh();
    ASSERT_TRUE(waitUntil([&] { return tool->hangingRuns() == 1; }));
    dnd->turnOn(CurrentFocus::keep);
    // The main thread is blocked inside prepareForQuit(), so another thread has to release the
    // tool. It holds its own reference to the shared state.
    std::thread releaser([state = tool] {
        QThread::msleep(100);
        state->setHang(false);
    });
    dnd->prepareForQuit();
    releaser.join();
    EXPECT_TRUE(takeRuns().empty()) << "nothing to switch off either";
}

TEST_F(DoNotDisturbControllerTest, QuittingWhileASwitchOnRunsWaitsForBothWithinItsTime) {
    install({focusCommand});
    ASSERT_TRUE(refresh());
    tool->setHang(true);
    dnd->turnOn(CurrentFocus::keep);
    ASSERT_TRUE(waitUntil([&] { return tool->hangingRuns() == 1; }));
    QElapsedTimer clock;
    clock.start();
    // The main thread waits in prepareForQuit(): the run ends from another thread.
    std::thread releaser([state = tool] {
        QThread::msleep(300);
        state->setHang(false);
    });
    dnd->prepareForQuit();
    releaser.join();
    // The run is released after about 300 ms, and quitting must then still wait for the "end" run.
    // The limit lies well below the two seconds after which quitting gives up.
    EXPECT_LT(clock.elapsed(), 1500);
    EXPECT_EQ(takeRuns(), (DndRuns{{focusCommand, QStringLiteral("start")}, {focusCommand, QStringLiteral("end")}}));
    EXPECT_FALSE(dnd->turnedOnByApp());
}

TEST_F(DoNotDisturbControllerTest, QuittingWithAHungRunReturnsAfterTwoSecondsAndGoingAwayKillsIt) {
    install({focusCommand});
    ASSERT_TRUE(refresh());
    tool->setHang(true);
    dnd->turnOn(CurrentFocus::keep);
    // Queued behind the hung switch-on, so it must never reach the tool; the single run counted at
    // the end shows that.
    dnd->turnOff();
    ASSERT_TRUE(waitUntil([&] { return tool->hangingRuns() == 1; }));
    QElapsedTimer clock;
    clock.start();
    dnd->prepareForQuit();
    // The wait is meant to be two seconds; the bounds leave 100 ms below and 500 ms above for
    // timer and scheduling spread.
    EXPECT_GE(clock.elapsed(), 1900);
    EXPECT_LT(clock.elapsed(), 2500);
    clock.restart();
    dnd.reset();
    EXPECT_LT(clock.elapsed(), 500) << "the hung run is stopped, the queued ones dropped";
    EXPECT_EQ(tool->runs().size(), 1u);
}

TEST_F(DoNotDisturbControllerTest, SetUpInstallsTheBundledCommand) {
    const auto bundle = ResourceBundle::locate();
    ASSERT_TRUE(bundle.has_value());
    make(*bundle);
    QSignalSpy installed(dnd.get(), &DoNotDisturbController::installed);
    dnd->setUp();
    // Checked straight after the call, since setUp() reports its result before it returns.
    ASSERT_EQ(installed.count(), 1);
    EXPECT_EQ(installed.front().front().toString(), focusCommand);
    ASSERT_EQ(tool->installedFrom.size(), 1u);
    EXPECT_TRUE(tool->installedFrom.front().endsWith(QStringLiteral("/Shortcuts/Mewtide Focus")));
    EXPECT_EQ(dnd->lastError(), std::nullopt);

    // From here the tool refuses the install, so the signal count must stay at 1 and a message
    // must appear.
    tool->installFails = true;
    dnd->setUp();
    EXPECT_EQ(installed.count(), 1);
    EXPECT_EQ(dnd->lastError(), QStringLiteral("Could not open Mewtide Focus."));

    // Having no bundle and having a bundle without the command file must give the same message,
    // and neither may reach the tool.
    for (auto resources : {std::optional<ResourceBundle>(), std::optional(ResourceBundle({root.path()}))}) {
        make(resources);
        QSignalSpy none(dnd.get(), &DoNotDisturbController::installed);
        dnd->setUp();
        EXPECT_EQ(none.count(), 0);
        EXPECT_EQ(dnd->lastError(), QStringLiteral("Could not find the Mewtide Focus file in the app."));
        EXPECT_TRUE(tool->installedFrom.empty());
    }
}

// The real commands folder: the set-up lands a command that the next listing finds and runs.
TEST_F(DoNotDisturbControllerTest, SetUpAndRunsOnTheRealCommandsFolder) {
    const QString folder = root.path() + QStringLiteral("/data/Whiskerly/Shortcuts");
    const QString runtime = root.path() + QStringLiteral("/runtime");
    // The runtime folder has to exist beforehand, because the controller does not create it. The
    // commands folder is left missing on purpose.
    ASSERT_TRUE(QDir().mkpath(runtime));
    const auto bundle = ResourceBundle::locate();
    ASSERT_TRUE(bundle.has_value());
    DoNotDisturbController::Environment environment;
    environment.tool = std::make_unique<CommandsFolderTool>(folder);
    environment.resources = *bundle;
    environment.runtimeFolder = runtime;
    dnd = std::make_unique<DoNotDisturbController>(std::move(environment));
    EXPECT_FALSE(refresh());
    EXPECT_FALSE(dnd->listFailed()) << "no folder yet is an empty listing";

    dnd->setUp();
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(folder + QStringLiteral("/Mewtide Focus")).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u);
    EXPECT_TRUE(refresh());
    EXPECT_EQ(dnd->focusShortcut(), focusCommand);

    // A stand-in that reports what it was handed: its input's mode and first line.
    QFile::remove(folder + QStringLiteral("/Mewtide Focus"));
    QFile standIn(folder + QStringLiteral("/Mewtide Focus"));
    ASSERT_TRUE(standIn.open(QIODevice::WriteOnly));
    const QString report = root.path() + QStringLiteral("/report");
    // Each run appends three lines: the mode of the input file, its first line and its path. Any
    // first argument other than --input-path ends with status 2, which the controller would report
    // as an error.
    standIn.write("#!/bin/sh\n[ \"$1\" = --input-path ] || exit 2\n{ stat -c %a \"$2\"; head -n 1 \"$2\"; echo \"$2\"; } >> '" +
                  QFile::encodeName(report) + "'\n");
    // Closing writes out the buffered script and gives up the write handle; Linux can refuse to
    // execute a file that is still open for writing.
    standIn.close();
    standIn.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    dnd->turnOn(CurrentFocus::replace);
    dnd->turnOff();
    settle();
    QFile reported(report);
    ASSERT_TRUE(reported.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(reported.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("600"));
    EXPECT_EQ(lines[1], QStringLiteral("always"));
    EXPECT_TRUE(lines[2].startsWith(runtime + u'/'));
    EXPECT_FALSE(QFile::exists(lines[2]));
    EXPECT_EQ(lines[4], QStringLiteral("end"));
    // Hidden entries are listed too, so a leftover file with a leading dot would also be noticed.
    EXPECT_EQ(QDir(runtime).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList())
        << "no input file is left";
    EXPECT_FALSE(dnd->turnedOnByApp());
    EXPECT_EQ(dnd->lastError(), std::nullopt);
}

}  // namespace
