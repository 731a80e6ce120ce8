/*
 * Checks the command line on two levels. Real child processes show the exit code, the output and
 * the files left behind; direct calls to CommandLine::missingDisplay and CommandLine::parse cover
 * the finer rules without starting anything. A direct parse test makes a new QCommandLineParser
 * for each case, lets describe fill it and then hands it to parse with the program name in front.
 * No bus is served here, so commands for a running Mewtide are only parsed and not sent.
 */
#include "App/CommandLine.h"
#include "Platform/BuildConfiguration.h"

#include <QCommandLineParser>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// As long as nothing is filled in, this counts as a crashed run. A child killed after the timeout
// shows up as CrashExit as well, so the status has to be checked along with the exit code.
struct Finished {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString out;
    QString err;
};

// Runs the built program in a session without any display, with its folders in `home`.
Finished runMewtide(const QStringList& arguments, const QString& home) {
    // Starts from the test's own environment, so that settings the child may need to load at all,
    // such as a library path, stay in place. Only what decides about displays and folders is
    // changed.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // An inherited QT_QPA_PLATFORM=offscreen would count as needing no display, and the case
    // without arguments would then start the program instead of getting the message.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home).filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QDir(home).filePath(QStringLiteral("data")));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(WHISKERLY_MEWTIDE_PATH), arguments);
    // A blocking wait is enough here, as the child asks nothing of this process and no event loop
    // has to turn for it.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
    }
    return {process.exitCode(), process.exitStatus(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

TEST(CommandLine, AnswersWithoutADisplayAsARealProcess) {
    // One home serves every run of this test, so the look at the data folder at the end speaks for
    // all of them.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString noDisplay =
        QStringLiteral("Mewtide needs a graphical session: neither DISPLAY nor WAYLAND_DISPLAY is set.\n");
    // A text left out of a case matches any output, because every string contains the empty one.
    // Which stream must stay empty is decided by the exit code in the loop.
    struct Case {
        const char* rule;
        QStringList arguments;
        int exitCode;
        QString outContains;
        QString errContains;
    };
    const Case cases[] = {
        {"--help prints the usage and exits 0", {QStringLiteral("--help")}, 0, QStringLiteral("--version"), {}},
        {"-h is --help", {QStringLiteral("-h")}, 0, QStringLiteral("Usage: "), {}},
        {"--version prints name and version", {QStringLiteral("--version")}, 0,
         QStringLiteral("Mewtide ") + BuildConfiguration::version() + QLatin1Char('\n'), {}},
        {"an unknown option prints the usage on standard error and exits 2", {QStringLiteral("--purr")}, 2, {},
         QStringLiteral("Unknown option 'purr'.")},
        {"an unexpected argument is a usage error too", {QStringLiteral("nap")}, 2, {},
         QStringLiteral("Unexpected argument 'nap'.")},
        {"no display: a clear message and exit 1 instead of an abort", {}, 1, {}, noDisplay},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const Finished run = runMewtide(c.arguments, home.path());
        EXPECT_EQ(run.status, QProcess::NormalExit);
        EXPECT_EQ(run.exitCode, c.exitCode) << qPrintable(run.err);
        EXPECT_TRUE(run.out.contains(c.outContains)) << qPrintable(run.out);
        EXPECT_TRUE(run.err.contains(c.errContains)) << qPrintable(run.err);
        // Usage errors talk on standard error only and successful answers on standard output only.
        // Exit code 1, the missing display, has its own exact comparison after the loop.
        if (c.exitCode == 2) {
            EXPECT_TRUE(run.err.contains(QStringLiteral("Usage: "))) << qPrintable(run.err);
            EXPECT_TRUE(run.out.isEmpty());
        }
        if (c.exitCode == 0) {
            EXPECT_TRUE(run.err.isEmpty()) << qPrintable(run.err);
        }
    }
    // The table would also pass with further lines around the message, such as a warning from Qt.
    // This run compares the whole of standard error.
    const Finished noDisplayRun = runMewtide({}, home.path());
    EXPECT_EQ(noDisplayRun.err, noDisplay) << "nothing else is said";
    EXPECT_FALSE(QDir(home.path()).exists(QStringLiteral("data"))) << "a refused start leaves no files behind";
}

// missingDisplay gets its environment as an argument, so these cases need neither a child process
// nor a change to the real environment.
TEST(CommandLine, OnlyPlatformsThatDrawOnADisplayServerNeedOne) {
    struct Case {
        const char* rule;
        const char* platform;
        const char* display;
        const char* wayland;
        bool complains;
    };
    // An unnamed platform is treated like one that draws on a display server, and either display
    // variable then satisfies it. With "wayland;xcb" and neither variable set there is a
    // complaint, while offscreen and minimal pass with nothing set.
    const Case cases[] = {
        {"X11 by default needs DISPLAY", "", "", "", true},
        {"X11 with a display", "", ":0", "", false},
        {"a Wayland session is enough", "", "", "wayland-0", false},
        {"xcb named explicitly", "xcb", "", "", true},
        {"a list with wayland", "wayland;xcb", "", "", true},
        {"offscreen needs no display", "offscreen", "", "", false},
        {"minimal needs no display", "minimal", "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // Begins empty instead of with the system's values; otherwise the session that runs the
        // tests could supply a display.
        QProcessEnvironment environment;
        const auto set = [&](const char* name, const char* value) {
            // An empty text in the table leaves the variable out altogether, so these cases are
            // about unset variables and not about variables set to nothing.
            if (*value) environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
        };
        set("QT_QPA_PLATFORM", c.platform);
        set("DISPLAY", c.display);
        set("WAYLAND_DISPLAY", c.wayland);
        EXPECT_EQ(CommandLine::missingDisplay(environment).has_value(), c.complains);
    }
}

TEST(CommandLine, ParsesTheRequest) {
    struct Case {
        const char* rule;
        QStringList arguments;
        CommandLineRequest request;
    };
    // The order on the command line does not decide: --version followed by --help is still a
    // request for help.
    const Case cases[] = {
        {"nothing: run", {}, CommandLineRequest::run},
        {"help wins over version", {QStringLiteral("--version"), QStringLiteral("--help")}, CommandLineRequest::help},
        {"version", {QStringLiteral("-v")}, CommandLineRequest::version},
        {"--help-all is help too", {QStringLiteral("--help-all")}, CommandLineRequest::help},
        {"an unknown short option", {QStringLiteral("-x")}, CommandLineRequest::usageError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // describe adds the options to the parser it is given, so each case gets a new one and no
        // option is added twice or left set by the case before.
        QCommandLineParser parser;
        CommandLine::describe(parser);
        // QCommandLineParser takes the first entry for the program's name and skips it. Without
        // "mewtide" in front, the case's own first argument would be lost.
        EXPECT_EQ(CommandLine::parse(parser, QStringList{QStringLiteral("mewtide")} + c.arguments).request, c.request);
    }
}

TEST(CommandLine, ParsesACommandForTheRunningMewtide) {
    struct Case {
        const char* rule;
        QStringList arguments;
        // Compared as a whole: the request, the message for a usage error, the action and whether
        // --notify was given. When help wins or the input is bad, the action must be empty even if
        // a valid command was on the line, so that a caller has nothing to carry out. For
        // "pause-reminders 2" the text has already become the number in PauseReminders{2}.
        CommandLineParse parse;
    };
    const Case cases[] = {
        {"a command", {QStringLiteral("hide-cat")},
         {CommandLineRequest::action, {}, SiriActions::HideCat{}, false}},
        {"--notify before it, with an argument",
         {QStringLiteral("--notify"), QStringLiteral("pause-reminders"), QStringLiteral("2")},
         {CommandLineRequest::action, {}, SiriActions::PauseReminders{2}, true}},
        {"--notify after it", {QStringLiteral("log-break"), QStringLiteral("water"), QStringLiteral("--notify")},
         {CommandLineRequest::action, {}, SiriActions::LogBreak{ReminderKind::water}, true}},
        {"help still wins", {QStringLiteral("hide-cat"), QStringLiteral("--help")},
         {CommandLineRequest::help, {}, {}, false}},
        {"a bad kind is a usage error before any call", {QStringLiteral("log-break"), QStringLiteral("Water")},
         {CommandLineRequest::usageError, QStringLiteral("Unknown break kind 'Water': use stand, stretch or water."), {},
          false}},
        {"--notify needs a command", {QStringLiteral("--notify")},
         {CommandLineRequest::usageError, QStringLiteral("--notify needs a command."), {}, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        QCommandLineParser parser;
        CommandLine::describe(parser);
        EXPECT_EQ(CommandLine::parse(parser, QStringList{QStringLiteral("mewtide")} + c.arguments), c.parse);
    }
}

}  // namespace
