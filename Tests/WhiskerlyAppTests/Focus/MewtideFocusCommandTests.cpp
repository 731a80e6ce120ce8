/*
 * Runs the bundled shell command as a real process and checks which Do Not Disturb switch it
 * throws, what it remembers between runs and how it exits. SetUp finds the command in the resource
 * bundle and writes small scripts that take the place of the desktop tools. The tests and these
 * scripts share the files server, on, fail and calls in the state folder, while the command keeps
 * a marker in the runtime folder. Both folders last for one test, so a later run sees what the
 * earlier ones left.
 */
#include "Platform/ResourceBundle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// The bundled command run against stand-ins of dbus-send, dunstctl, gsettings and xfconf-query
// first on PATH. Each stand-in keeps its Do Not Disturb state in a file and logs its calls.
class MewtideFocusCommandTest : public ::testing::Test {
protected:
    // Has to stay the first member: the three paths below are initialised from it, in the order of
    // declaration.
    QTemporaryDir root;
    QString bin = root.path() + QStringLiteral("/bin");
    QString state = root.path() + QStringLiteral("/state");
    QString runtime = root.path() + QStringLiteral("/runtime");
    QString command;

    struct Outcome {
        // Stays -1 for a run that did not exit normally, a value no exit code can have.
        int status = -1;
        QString errors;
    };

    void SetUp() override {
        // A fatal failure anywhere in SetUp keeps the test body from running, so the tests can
        // rely on the command and the folders being there.
        ASSERT_TRUE(root.isValid());
        const auto bundle = ResourceBundle::locate();
        ASSERT_TRUE(bundle.has_value());
        command = bundle->path(QStringLiteral("Shortcuts/Mewtide Focus"));
        ASSERT_FALSE(command.isEmpty());
        for (const QString& folder : {bin, state, runtime}) ASSERT_TRUE(QDir().mkpath(folder));
        // The server's name comes from $state/server; no file, no server on the bus.
        tool(QStringLiteral("dbus-send"), R"sh(log dbus-send "$@"
[ -f "$STATE/server" ] || { echo "Error org.freedesktop.DBus.Error.ServiceUnknown" >&2; exit 1; }
echo "method return time=1.0 sender=:1.5 -> destination=:1.9 serial=4 reply_serial=2"
echo "   string \"$(cat "$STATE/server")\""
echo '   string "Vendor"'
echo '   string "1.0"'
echo '   string "1.2"')sh");
        // A missing state file reads as false. The check for the fail file comes before the write,
        // so a failed switch leaves the state as it was.
        tool(QStringLiteral("dunstctl"), R"sh(log dunstctl "$@"
case "$1" in
    is-paused) cat "$STATE/on" 2>/dev/null || echo false ;;
    set-paused) [ -f "$STATE/fail" ] && exit 1; echo "$2" > "$STATE/on" ;;
    *) exit 1 ;;
esac)sh");
        // Showing banners is the opposite of Do Not Disturb, so both directions are inverted:
        // setting show-banners to false stores true. That way isOn() means the same for each
        // backend. The raw string needs its sh delimiter because the script contains a closing
        // parenthesis followed by a quote, which would end a plain one.
        tool(QStringLiteral("gsettings"), R"sh(log gsettings "$@"
[ "$2 $3" = "org.gnome.desktop.notifications show-banners" ] || exit 1
case "$1" in
    get) if [ "$(cat "$STATE/on" 2>/dev/null)" = true ]; then echo false; else echo true; fi ;;
    set) [ -f "$STATE/fail" ] && exit 1; if [ "$4" = false ]; then echo true; else echo false; fi > "$STATE/on" ;;
    *) exit 1 ;;
esac)sh");
        // Four arguments are a query, which fails while no state is stored. A longer call has to
        // carry the options in exactly this order, with the new value as the ninth argument;
        // another order exits with 1.
        tool(QStringLiteral("xfconf-query"), R"sh(log xfconf-query "$@"
[ "$1 $2 $3 $4" = "-c xfce4-notifyd -p /do-not-disturb" ] || exit 1
if [ "$#" -eq 4 ]; then cat "$STATE/on" 2>/dev/null || exit 1; exit 0; fi
[ "$5 $6 $7 $8" = "-n -t bool -s" ] || exit 1
[ -f "$STATE/fail" ] && exit 1
echo "$9" > "$STATE/on")sh");
    }

    // Each script starts with a log function that appends its arguments as one line to the calls
    // file. The bodies pass their own name first, so a line reads like "dunstctl set-paused true"
    // and can be compared whole.
    void tool(const QString& name, const QByteArray& body) {
        QFile file(bin + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\nlog() { echo \"$*\" >> \"$STATE/calls\"; }\n" + body + "\n");
        file.close();
        // The command finds the scripts by name on PATH, which works only if they are executable.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Opening for writing empties the file, so a second put() replaces the first. Empty content
    // still creates the file, which is all that the fail file needs.
    void put(const QString& name, const QByteArray& content) {
        QFile file(state + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // A missing file reads as an empty string. Trimming drops the line break that echo adds, so
    // isOn() can compare with the bare word.
    QString read(const QString& name) {
        QFile file(state + u'/' + name);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
    }
    bool isOn() { return read(QStringLiteral("on")) == u"true"; }
    bool markerExists() { return QFile::exists(runtime + QStringLiteral("/mewtide-focus-kept")); }

    Outcome runWithArguments(const QStringList& arguments) {
        QProcess process;
        // Starts out empty instead of copying the test's own environment, so nothing from the
        // desktop session running the tests reaches the command.
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PATH"), bin + QStringLiteral(":/usr/bin:/bin"));
        environment.insert(QStringLiteral("STATE"), state);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.insert(QStringLiteral("HOME"), root.path());
        process.setProcessEnvironment(environment);
        // The file is handed to the shell, so these runs do not depend on its execute permission
        // or its first line; IsAnExecutableShellCommand checks both.
        process.start(QStringLiteral("/bin/sh"), QStringList{command} + arguments);
        EXPECT_TRUE(process.waitForFinished(10000));
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardError())};
    }
    // Writes the bytes just as given, without adding a line break, so a test can tell "end" from
    // "end" with one.
    Outcome run(const QByteArray& input) {
        const QString path = root.path() + QStringLiteral("/input");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(input);
        file.close();
        return runWithArguments({QStringLiteral("--input-path"), path});
    }
};

TEST_F(MewtideFocusCommandTest, IsAnExecutableShellCommand) {
    EXPECT_TRUE(QFileInfo(command).isExecutable());
    QFile file(command);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readLine(), QByteArray("#!/bin/sh\n"));
}

// Each server gets four runs: start, end, always, end. Beginning from off, start and always each
// switch on and the two ends switch off, which makes two calls of each kind, and one question for
// the server's name per run makes four.
TEST_F(MewtideFocusCommandTest, EachBackendSwitchesOnAndOff) {
    struct Case {
        const char* server;
        const char* on;
        const char* off;
    };
    const Case cases[] = {
        {"dunst", "dunstctl set-paused true", "dunstctl set-paused false"},
        {"gnome-shell", "gsettings set org.gnome.desktop.notifications show-banners false",
         "gsettings set org.gnome.desktop.notifications show-banners true"},
        {"xfce4-notifyd", "xfconf-query -c xfce4-notifyd -p /do-not-disturb -n -t bool -s true",
         "xfconf-query -c xfce4-notifyd -p /do-not-disturb -n -t bool -s false"},
    };
    const QString askServer = QStringLiteral(
        "dbus-send --session --print-reply --reply-timeout=2000 --dest=org.freedesktop.Notifications "
        "/org/freedesktop/Notifications org.freedesktop.Notifications.GetServerInformation");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        // The log only grows, so the counts below need it removed before each case.
        QFile::remove(state + QStringLiteral("/calls"));
        put(QStringLiteral("server"), c.server);
        put(QStringLiteral("on"), "false\n");
        EXPECT_EQ(run("start").status, 0) << "a first line without its line break";
        EXPECT_TRUE(isOn());
        EXPECT_FALSE(markerExists());
        EXPECT_EQ(run("end\n").status, 0);
        EXPECT_FALSE(isOn());
        EXPECT_EQ(run("always\n").status, 0);
        EXPECT_TRUE(isOn());
        EXPECT_EQ(run("end").status, 0);
        EXPECT_FALSE(isOn());
        const QStringList calls = read(QStringLiteral("calls")).split(u'\n');
        EXPECT_EQ(calls.count(QString::fromLatin1(c.on)), 2) << read(QStringLiteral("calls")).toStdString();
        EXPECT_EQ(calls.count(QString::fromLatin1(c.off)), 2);
        EXPECT_EQ(calls.count(askServer), 4);
    }
}

// The marker carries the memory from one run to the next. The start finds the switch on, leaves it
// alone and writes the marker; the end finds the marker, removes it and leaves the switch on. The
// second round shows that the marker is made anew.
TEST_F(MewtideFocusCommandTest, StartOverTheUsersOwnKeepsItOnAtTheEnd) {
    put(QStringLiteral("server"), "dunst");
    put(QStringLiteral("on"), "true\n");
    EXPECT_EQ(run("start").status, 0);
    EXPECT_TRUE(isOn());
    EXPECT_TRUE(markerExists());
    EXPECT_FALSE(read(QStringLiteral("calls")).contains(QStringLiteral("set-paused")));
    EXPECT_EQ(run("end").status, 0);
    EXPECT_TRUE(isOn()) << "the user's own Do Not Disturb stays";
    EXPECT_FALSE(markerExists());
    EXPECT_EQ(run("start").status, 0);
    EXPECT_EQ(run("end").status, 0);
    EXPECT_TRUE(isOn()) << "each start finds it on again";
}

// With the marker gone, the end has nothing that tells it to keep the switch on, so it goes off
// although it was on before the first run.
TEST_F(MewtideFocusCommandTest, AlwaysTakesOverSoTheEndSwitchesOff) {
    put(QStringLiteral("server"), "dunst");
    put(QStringLiteral("on"), "true\n");
    ASSERT_EQ(run("start").status, 0);
    ASSERT_TRUE(markerExists());
    EXPECT_EQ(run("always").status, 0);
    EXPECT_FALSE(markerExists()) << "always drops what a start kept";
    EXPECT_TRUE(isOn());
    EXPECT_EQ(run("end").status, 0);
    EXPECT_FALSE(isOn());
}

TEST_F(MewtideFocusCommandTest, NoSwitchForOtherDesktopsOrAFailedOne) {
    put(QStringLiteral("on"), "false\n");
    // There is no server file yet, so the question for the name fails. Status 1 stands for a
    // request that was understood but could not be carried out; bad input gives 2.
    Outcome none = run("start");
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(none.errors.contains(QStringLiteral("no Do Not Disturb switch for"))) << none.errors.toStdString();

    put(QStringLiteral("server"), "Plasma");
    Outcome plasma = run("always");
    EXPECT_EQ(plasma.status, 1);
    EXPECT_TRUE(plasma.errors.contains(QStringLiteral("no Do Not Disturb switch for Plasma"))) << plasma.errors.toStdString();

    put(QStringLiteral("server"), "dunst");
    put(QStringLiteral("fail"), "");
    EXPECT_EQ(run("start").status, 1) << "a switch that fails is no success";
    EXPECT_EQ(run("end").status, 1);
    EXPECT_FALSE(isOn());
}

TEST_F(MewtideFocusCommandTest, BadInputExitsWithTwoAndSaysWhy) {
    put(QStringLiteral("server"), "dunst");
    const QString missing = root.path() + QStringLiteral("/missing");
    struct Case {
        const char* rule;
        std::optional<QByteArray> input;  // none: the arguments alone
        QStringList arguments;
    };
    const Case cases[] = {
        {"an unknown request", QByteArray("stop\n"), {}},
        {"the request is the whole first line", QByteArray("start now\n"), {}},
        {"the request is on the first line", QByteArray("\nstart\n"), {}},
        {"an empty file", QByteArray(), {}},
        {"no arguments", std::nullopt, {}},
        {"no input path", std::nullopt, {QStringLiteral("--input-path")}},
        {"another option", std::nullopt, {QStringLiteral("--input"), missing}},
        {"a missing file", std::nullopt, {QStringLiteral("--input-path"), missing}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // An empty QByteArray still counts as input and gives an empty file; only a case without a
        // value runs with its arguments alone.
        const Outcome outcome = c.input ? run(*c.input) : runWithArguments(c.arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_FALSE(outcome.errors.isEmpty());
    }
    EXPECT_FALSE(read(QStringLiteral("calls")).contains(QStringLiteral("set-paused"))) << "nothing was switched";
}

}  // namespace
