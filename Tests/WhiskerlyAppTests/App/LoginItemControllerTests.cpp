/*
 * Runs the login item controller against a temporary folder tree and checks the desktop entries it
 * reads, writes, hides and removes. The fixture supplies the paths and builds controllers from
 * them, while the tests plant or read files directly, so the controller's answers are compared
 * with what is really on disk. Failure tests block the write by a size limit, a file in the
 * folder's place or missing permissions. The last tests hand the written entry to outside tools
 * and compare it with its template.
 */
#include "App/LoginItemController.h"

#include "AppTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace whiskerly;

namespace {

// Makes missing parent folders first, so callers can write into a tree that does not exist yet.
// Returns false when the file cannot be opened or fewer bytes than given are accepted.
bool writeLoginText(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// A missing or unreadable file gives the same empty result as an empty one, so tests that need the
// difference ask QFile::exists.
QByteArray readLoginText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Files larger than a few bytes cannot be written while it lives, even by root.
class FileSizeLimit {
public:
    // Only the soft limit is lowered. The hard limit stays as it was, because a process without
    // privileges could not raise it again in the destructor.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        // By default SIGXFSZ ends the process. Ignored, it lets the oversized write fail with an
        // error the controller can report. This comes before the limit is lowered, so there is no
        // moment when the signal could kill the test run.
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the constructor in reverse: the limit goes back up before the signal gets its former
    // handling.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit old_{};
    void (*previous_)(int) = nullptr;
};

}  // namespace

// The root must stay the first member, since the paths below are initialised from it in
// declaration order. The folder names contain spaces on purpose, so a path that is not quoted or
// joined properly shows up in every test.
struct LoginItemFixture : ::testing::Test {
    QTemporaryDir root;
    QString home = root.path() + QStringLiteral("/home config");
    QString system = root.path() + QStringLiteral("/etc xdg");
    QString program = root.path() + QStringLiteral("/My Apps/mewtide");

    // An empty argument means the fixture's own program. The first system folder, "/empty", is
    // never created, so a system entry is found only if the search goes on to the second folder.
    LoginItemController controller(QString programPath = {}) const {
        return LoginItemController({home, {root.path() + QStringLiteral("/empty"), system},
                                    programPath.isEmpty() ? program : programPath});
    }
    QString userEntry() const { return home + QStringLiteral("/autostart/mewtide.desktop"); }
    QString systemEntry() const { return system + QStringLiteral("/autostart/mewtide.desktop"); }
};

TEST_F(LoginItemFixture, StatusReadsTheUserEntryThenTheFirstSystemEntry) {
    const QByteArray entry = "[Desktop Entry]\nType=Application\nName=Mewtide\nExec=mewtide\n";
    struct Case {
        const char* rule;
        // No value means the file is absent, which differs from a file with empty or garbage
        // content.
        std::optional<QByteArray> user;
        std::optional<QByteArray> system;
        LoginItemStatus status;
    };
    // The last two cases pin the precedence: a user entry decides alone. Hidden by the user over a
    // visible system entry gives disabled, and visible over a system entry with Hidden=true gives
    // enabled, so the two files are not merged.
    const Case cases[] = {
        {"no entry anywhere", std::nullopt, std::nullopt, LoginItemStatus::disabled},
        {"the user's entry", entry, std::nullopt, LoginItemStatus::enabled},
        {"the user's entry hidden", entry + "Hidden=true\n", std::nullopt, LoginItemStatus::disabled},
        {"the user's entry switched off", entry + "X-GNOME-Autostart-enabled=false\n", std::nullopt,
         LoginItemStatus::disabled},
        {"a garbage user entry", QByteArray("\x7f" "ELF garbage"), std::nullopt, LoginItemStatus::disabled},
        {"a system entry only", std::nullopt, entry, LoginItemStatus::enabled},
        {"the user's hidden entry over a system one", entry + "Hidden=true\n", entry, LoginItemStatus::disabled},
        {"the user's entry wins over a hidden system one", entry, entry + "Hidden=true\n", LoginItemStatus::enabled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // All cases share one folder tree, so entries left by the previous case must go first. The
        // result is not checked because often there is nothing to remove.
        QFile::remove(userEntry());
        QFile::remove(systemEntry());
        if (c.user) {
            ASSERT_TRUE(writeLoginText(userEntry(), *c.user));
        }
        if (c.system) {
            ASSERT_TRUE(writeLoginText(systemEntry(), *c.system));
        }
        EXPECT_EQ(controller().status(), c.status);
    }
}

TEST_F(LoginItemFixture, UnavailableWithoutAUsableProgramOrConfigFolder) {
    struct Case {
        const char* rule;
        LoginItemController::Folders folders;
    };
    // Each case spoils one value and keeps the others usable, so the result can be traced to that
    // value alone.
    const Case cases[] = {
        {"no program path", {home, {system}, QString()}},
        {"a newline in the program path", {home, {system}, QStringLiteral("/opt/a\nb/mewtide")}},
        {"a relative program path", {home, {system}, QStringLiteral("mewtide")}},
        {"no config folder", {QString(), {system}, program}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        LoginItemController unusable(c.folders);
        EXPECT_EQ(unusable.status(), LoginItemStatus::unavailable);
        // An unusable setup is not an error for the caller: the call succeeds, yet the next check
        // requires that no file was written.
        EXPECT_TRUE(unusable.setEnabled(true).has_value()) << "quietly ignored";
        EXPECT_FALSE(QFile::exists(userEntry()));
    }
}

TEST_F(LoginItemFixture, OnWritesTheEntryAndOffRemovesItOrHidesASystemOne) {
    // One controller is kept for the whole test while files are also changed behind its back, so
    // its status has to follow the disk and not a remembered value.
    LoginItemController login = controller();
    ASSERT_TRUE(login.setEnabled(true).has_value());
    EXPECT_EQ(login.status(), LoginItemStatus::enabled);
    // The quotes matter because the path contains "My Apps": without them the part after the space
    // would be read as an argument.
    EXPECT_TRUE(readLoginText(userEntry()).contains("\nExec=\"" + program.toUtf8() + "\"\n"));

    ASSERT_TRUE(login.setEnabled(false).has_value());
    EXPECT_FALSE(QFile::exists(userEntry())) << "without a system entry, off removes ours";
    EXPECT_EQ(login.status(), LoginItemStatus::disabled);
    EXPECT_TRUE(login.setEnabled(false).has_value()) << "off twice is no error";

    ASSERT_TRUE(writeLoginText(systemEntry(), "[Desktop Entry]\nType=Application\nName=Mewtide\nExec=mewtide\n"));
    EXPECT_EQ(login.status(), LoginItemStatus::enabled);
    // Removing the user entry would not be enough here, as the system entry would then count
    // again. Off therefore has to leave a user entry that overrides it.
    ASSERT_TRUE(login.setEnabled(false).has_value());
    EXPECT_TRUE(readLoginText(userEntry()).contains("\nHidden=true\n")) << "the system entry is hidden, not deleted";
    EXPECT_TRUE(QFile::exists(systemEntry()));
    EXPECT_EQ(login.status(), LoginItemStatus::disabled);
    // On has to replace the hiding entry just written, or its Hidden=true would keep the status
    // disabled.
    ASSERT_TRUE(login.setEnabled(true).has_value());
    EXPECT_EQ(login.status(), LoginItemStatus::enabled);
}

TEST_F(LoginItemFixture, AFailedWriteKeepsTheOldFileAndSaysWhy) {
    LoginItemController login = controller();
    const QByteArray old = "[Desktop Entry]\nType=Application\nName=Mewtide\nExec=mewtide\nHidden=true\n";
    ASSERT_TRUE(writeLoginText(userEntry(), old));
    {
        // Sixteen bytes hold just "[Desktop Entry]" and its newline, so a write can begin but not
        // finish. The limit covers the whole process, so the block ends it before the checks that
        // follow.
        FileSizeLimit limit(16);
        const auto result = login.setEnabled(true);
        ASSERT_FALSE(result.has_value());
        EXPECT_TRUE(result.error().contains(userEntry())) << result.error().toStdString();
    }
    EXPECT_EQ(readLoginText(userEntry()), old);
    EXPECT_EQ(login.status(), LoginItemStatus::disabled);
    // The filter includes hidden files so that a temporary file with a leading dot would be
    // counted too. The one expected file is the user entry.
    EXPECT_EQ(QDir(home + QStringLiteral("/autostart")).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "no temporary file is left behind";
}

TEST_F(LoginItemFixture, AFolderThatCannotBeMadeIsAnError) {
    // A file where the autostart folder should be: no folder can be made, even by root.
    ASSERT_TRUE(writeLoginText(home + QStringLiteral("/autostart"), "not a folder"));
    const auto blocked = controller().setEnabled(true);
    ASSERT_FALSE(blocked.has_value());
    EXPECT_FALSE(blocked.error().isEmpty());
    EXPECT_EQ(controller().status(), LoginItemStatus::disabled);
}

TEST_F(LoginItemFixture, AReadOnlyFolderIsAnError) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
    ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/autostart")));
    QFile::setPermissions(home + QStringLiteral("/autostart"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // This check does not return on failure, so the permissions below are restored either way and
    // the temporary tree can be cleaned up.
    EXPECT_FALSE(controller().setEnabled(true).has_value());
    QFile::setPermissions(home + QStringLiteral("/autostart"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(LoginItemFixture, TheWrittenEntryValidates) {
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty()) GTEST_SKIP() << "desktop-file-validate is not installed (scripts/bootstrap.sh adds it)";
    // The second path gathers characters that need care in an Exec line: quotes, percent, dollar,
    // backtick and backslash, besides spaces and a non-ASCII letter.
    for (const QString& path : {program, root.path() + QStringLiteral("/Zoë's \"100%\" $HOME `x` \\ apps/mewtide")}) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(controller(path).setEnabled(true).has_value());
        QProcess validate;
        validate.start(validator, {userEntry()});
        ASSERT_TRUE(validate.waitForFinished(10'000));
        EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString()
                                          << validate.readAllStandardError().toStdString();
        // The text streamed into the check above is evaluated only when that check fails, so after
        // a success the output is still unread here.
        EXPECT_TRUE(validate.readAllStandardOutput().trimmed().isEmpty()) << "no warnings either";
    }
}

TEST_F(LoginItemFixture, OpenboxsAutostartStartsTheProgram) {
    const QString autostart = QStringLiteral("/usr/lib/x86_64-linux-gnu/openbox-xdg-autostart");
    if (!QFile::exists(autostart) || QProcess::execute(QStringLiteral("/usr/bin/python3"), {"-c", "import xdg"}) != 0)
        GTEST_SKIP() << "openbox-xdg-autostart or python3-xdg is not installed";
    const QString record = root.path() + QStringLiteral("/started");
    ASSERT_TRUE(writeLoginText(program, "#!/bin/sh\necho \"$0\" > '" + record.toUtf8() + "'\n"));
    QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(controller().setEnabled(true).has_value());

    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both variables point to the controller's own folders, so the autostart tool reads the entry
    // just written and not those of the real user.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), system);
    run.setProcessEnvironment(environment);
    run.start(QStringLiteral("/usr/bin/python3"), {autostart, QStringLiteral("OPENBOX")});
    ASSERT_TRUE(run.waitForFinished(10'000));
    // The tool can finish before the program it started has written its record, so the file is
    // polled.
    ASSERT_TRUE(whiskerly::testing::waitUntil([&] { return !readLoginText(record).isEmpty(); }));
    EXPECT_EQ(readLoginText(record).trimmed(), program.toUtf8());

    // Its TryExec test finds a program whose path has a percent sign. (It hands Exec to the
    // shell without undoing the %% escape, so only launchers that undo Exec's escapes start such
    // a path.)
    const QString percent = root.path() + QStringLiteral("/100% cat/mewtide");
    ASSERT_TRUE(writeLoginText(percent, "#!/bin/sh\n"));
    QFile::setPermissions(percent, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // This overwrites the same user entry, so the listing below is about the percent path and no
    // longer about the first program.
    ASSERT_TRUE(controller(percent).setEnabled(true).has_value());
    // The process object keeps the environment set earlier. With --list the tool prints its
    // decisions and starts nothing.
    run.start(QStringLiteral("/usr/bin/python3"), {autostart, QStringLiteral("--list"), QStringLiteral("OPENBOX")});
    ASSERT_TRUE(run.waitForFinished(10'000));
    const QString listed = QString::fromUtf8(run.readAllStandardOutput());
    EXPECT_TRUE(listed.contains(QStringLiteral("[*] Mewtide"))) << listed.toStdString();
}

TEST_F(LoginItemFixture, TheEntryIsWrittenFromTheTemplateWithTheProgramFilledIn) {
    const QByteArray entryTemplate =
        "[Desktop Entry]\nType=Application\nName=Mewtide\nComment=Packaged text\nExec=mewtide\nTryExec=mewtide\n";
    // The list of system folders is empty, so the status at the end can come only from the user
    // entry.
    LoginItemController fromTemplate({home, {}, program}, entryTemplate);
    ASSERT_TRUE(fromTemplate.setEnabled(true).has_value());
    const QString written = QString::fromUtf8(readLoginText(userEntry()));
    EXPECT_TRUE(written.contains(QStringLiteral("\nComment=Packaged text\n"))) << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("\nExec=\"%1\"\n").arg(program))) << written.toStdString();
    // TryExec holds a plain path and not a command line, so unlike Exec it is expected without
    // quotes.
    EXPECT_TRUE(written.contains(QStringLiteral("\nTryExec=%1\n").arg(program))) << written.toStdString();
    EXPECT_EQ(fromTemplate.status(), LoginItemStatus::enabled);

    // Without a template the built-in text is written, and it starts the same program.
    ASSERT_TRUE(QFile::remove(userEntry()));
    LoginItemController builtIn({home, {}, program}, QByteArray());
    ASSERT_TRUE(builtIn.setEnabled(true).has_value());
    const QString plain = QString::fromUtf8(readLoginText(userEntry()));
    EXPECT_FALSE(plain.contains(QStringLiteral("Packaged text")));
    EXPECT_TRUE(plain.contains(QStringLiteral("\nExec=\"%1\"\n").arg(program))) << plain.toStdString();
}
