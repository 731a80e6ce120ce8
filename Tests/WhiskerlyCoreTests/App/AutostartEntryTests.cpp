/*
 * Checks the desktop entry that starts the program at login, from quoting the program path to
 * writing the entry and reading it back. Entries are written either from built-in text or from a
 * template whose program lines are replaced, and the reader then decides whether such an entry
 * starts at login. Several tests pass the written entry to that reader, so the two sides must keep
 * to the same format. The last test also has an external validator judge the result.
 */
#include "App/AutostartEntry.h"
#include "Platform/ResourceBundle.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace whiskerly;

// Two layers of escaping apply in turn. Inside a quoted argument a double quote, backquote, dollar
// or backslash gets a backslash; then the string value doubles each backslash. One backslash in
// the path thus becomes two, then four, and a dollar ends up behind two. C++ escaping doubles them
// once more in the literals here.
TEST(AutostartEntry, ExecQuotesReservedCharactersThenEscapesTheString) {
    struct Case {
        const char* rule;
        QString path;
        QString exec;
    };
    const Case cases[] = {
        {"a plain path stays bare", QStringLiteral("/usr/bin/mewtide"), QStringLiteral("/usr/bin/mewtide")},
        {"a space quotes the argument", QStringLiteral("/opt/My Apps/mewtide"),
         QStringLiteral("\"/opt/My Apps/mewtide\"")},
        {"a quote inside quotes gets a backslash, doubled by string escaping", QStringLiteral("/opt/a\"b/mewtide"),
         QStringLiteral("\"/opt/a\\\\\"b/mewtide\"")},
        {"a dollar gets a backslash, doubled", QStringLiteral("/opt/$HOME/mewtide"),
         QStringLiteral("\"/opt/\\\\$HOME/mewtide\"")},
        {"a backquote gets a backslash, doubled", QStringLiteral("/opt/a`b/mewtide"),
         QStringLiteral("\"/opt/a\\\\`b/mewtide\"")},
        {"a backslash becomes two, then four", QStringLiteral("/opt/a\\b/mewtide"),
         QStringLiteral("\"/opt/a\\\\\\\\b/mewtide\"")},
        {"a percent sign is doubled and needs no quotes", QStringLiteral("/opt/100%/mewtide"),
         QStringLiteral("/opt/100%%/mewtide")},
        {"a field-code look-alike is doubled", QStringLiteral("/opt/%f dir/mewtide"),
         QStringLiteral("\"/opt/%%f dir/mewtide\"")},
        {"non-ASCII letters are kept as they are", QStringLiteral("/home/zoë/Programme/mewtide"),
         QStringLiteral("/home/zoë/Programme/mewtide")},
        {"a single quote quotes the argument", QStringLiteral("/opt/o'neil/mewtide"),
         QStringLiteral("\"/opt/o'neil/mewtide\"")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // The braces make a list with one argument; quoting is decided for that argument as a
        // whole. A percent sign is doubled with or without quotes, since a single one would start
        // a field code.
        EXPECT_EQ(AutostartEntry::execValue({c.path}), c.exec);
    }
}

TEST(AutostartEntry, TheEntryNamesTheProgramInExecAndUnquotedInTryExec) {
    const QString entry = QString::fromUtf8(AutostartEntry::enabledEntry(QStringLiteral("/opt/My Apps/100%/mewtide")));
    EXPECT_TRUE(entry.startsWith(QStringLiteral("[Desktop Entry]\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=\"/opt/My Apps/100%%/mewtide\"\n"))) << entry.toStdString();
    // TryExec holds a plain path, not a command line, so it has neither quotes nor a doubled
    // percent sign.
    EXPECT_TRUE(entry.contains(QStringLiteral("\nTryExec=/opt/My Apps/100%/mewtide\n"))) << entry.toStdString();
    EXPECT_TRUE(AutostartEntry::startsAtLogin(entry.toUtf8()));
    EXPECT_FALSE(AutostartEntry::startsAtLogin(AutostartEntry::hiddenEntry()));
}

TEST(AutostartEntry, ReadsOnlyAParsedEntryThatIsNeitherHiddenNorSwitchedOff) {
    struct Case {
        const char* rule;
        // Raw bytes, so that cases can carry CRLF line ends and bytes that are not valid UTF-8.
        QByteArray contents;
        bool starts;
    };
    const QByteArray head = "[Desktop Entry]\nType=Application\nName=Mewtide\nExec=mewtide\n";
    const Case cases[] = {
        {"a plain entry starts", head, true},
        {"comments, blank lines and CRLF are fine", "# ours\r\n\r\n" + head + "Hidden=false\r\n", true},
        {"Hidden=true is off", head + "Hidden=true\n", false},
        {"the GNOME switch set to false is off", head + "X-GNOME-Autostart-enabled=false\n", false},
        {"the GNOME switch set to true starts", head + "X-GNOME-Autostart-enabled=true\n", true},
        {"a hidden key in another group does not count", head + "[Desktop Action x]\nHidden=true\n", true},
        {"an empty file is off", "", false},
        {"garbage is off", "\x01\x02 not an entry", false},
        {"a line without = is off", head + "Hidden\n", false},
        {"a key before any group is off", "Hidden=false\n" + head, false},
        {"another group first is off", "[Other]\nA=b\n" + head, false},
        {"a repeated key is off", head + "Hidden=false\nHidden=false\n", false},
        {"bytes that are not UTF-8 are off", head + "Name=\xff\xfe\n", false},
        {"an unclosed group header is off", "[Desktop Entry\nType=Application\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // The reader is strict: one malformed line turns the whole entry off, even when the main
        // group is otherwise complete. Only keys of the main group decide, so Hidden=true under
        // another group changes nothing.
        EXPECT_EQ(AutostartEntry::startsAtLogin(c.contents), c.starts);
    }
}

TEST(AutostartEntry, AProgramPathWithAControlCharacterOrNoRootIsUnusable) {
    EXPECT_FALSE(AutostartEntry::isUnusableProgramPath(QStringLiteral("/usr/bin/mewtide")));
    EXPECT_TRUE(AutostartEntry::isUnusableProgramPath(QString()));
    EXPECT_TRUE(AutostartEntry::isUnusableProgramPath(QStringLiteral("bin/mewtide")));
    // A line break in the path would end the Exec line early and let the rest be read as a line of
    // its own.
    EXPECT_TRUE(AutostartEntry::isUnusableProgramPath(QStringLiteral("/opt/a\nb/mewtide")));
    EXPECT_TRUE(AutostartEntry::isUnusableProgramPath(QStringLiteral("/opt/a\tb/mewtide")));
    // The literal is split because a hex escape takes in every hex digit that follows it, and the
    // b would otherwise become part of the character code.
    EXPECT_TRUE(AutostartEntry::isUnusableProgramPath(QStringLiteral("/opt/a\x7f" "b/mewtide")));
}

TEST(AutostartEntry, TheTemplateGivesTheKeysAndTheProgramPathFillsExecAndTryExec) {
    const QString program = QStringLiteral("/opt/My Apps/100%/mewtide");
    const QString exec = QStringLiteral("Exec=\"/opt/My Apps/100%%/mewtide\"");
    const QString tryExec = QStringLiteral("TryExec=/opt/My Apps/100%/mewtide");
    // The Comment line serves as a marker: it shows up in the result only if the template was used
    // and not the built-in text.
    const QByteArray head = "[Desktop Entry]\nType=Application\nName=Mewtide\nComment=From the template\n";
    struct Case {
        const char* rule;
        QByteArray entryTemplate;
        bool fromTemplate;
    };
    const Case cases[] = {
        {"Exec and TryExec replaced where they stand", head + "Exec=mewtide\nTryExec=mewtide\nIcon=mewtide\n", true},
        {"missing Exec and TryExec are added to the main group",
         head + "Icon=mewtide\n[Desktop Action x]\nName=X\nExec=other\n", true},
        {"CRLF lines", "[Desktop Entry]\r\nType=Application\r\nName=Mewtide\r\nComment=From the template\r\nExec=x\r\n",
         true},
        {"an empty template gives the built-in text", "", false},
        {"a template that does not parse gives the built-in text", "Exec=mewtide\n" + head, false},
        {"a template without Name gives the built-in text", "[Desktop Entry]\nType=Application\nExec=mewtide\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const QString entry = QString::fromUtf8(AutostartEntry::enabledEntry(program, c.entryTemplate));
        const QStringList lines = entry.split(QLatin1Char('\n'));
        // Compares whole lines, since "TryExec=" also contains "Exec=". For the CRLF template it
        // also means that these lines must come out without a trailing carriage return.
        EXPECT_EQ(lines.count(exec), 1) << entry.toStdString();
        EXPECT_EQ(lines.count(tryExec), 1) << entry.toStdString();
        EXPECT_EQ(entry.contains(QStringLiteral("Comment=From the template")), c.fromTemplate) << entry.toStdString();
        // As a substring this also matches inside "TryExec=mewtide", so both placeholder lines
        // must be gone.
        EXPECT_FALSE(entry.contains(QStringLiteral("Exec=mewtide"))) << entry.toStdString();
        // The program's lines belong to the main group, before any other group.
        const qsizetype action = entry.indexOf(QStringLiteral("[Desktop Action"));
        // Only the template with an action group gets here. Its own Exec line must survive, while
        // the added program lines go in above that group; placed below it, they would belong to
        // the action.
        if (action >= 0) {
            EXPECT_LT(entry.indexOf(exec), action) << entry.toStdString();
            EXPECT_TRUE(entry.contains(QStringLiteral("Exec=other"))) << entry.toStdString();
        }
        EXPECT_TRUE(AutostartEntry::startsAtLogin(entry.toUtf8()));
    }
}

TEST(AutostartEntry, TheShippedTemplateFilledWithAnAwkwardPathIsAValidDesktopEntry) {
    const auto bundle = ResourceBundle::locate();
    ASSERT_TRUE(bundle.has_value());
    QFile shipped(bundle->path(QStringLiteral("Autostart/mewtide.desktop")));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << shipped.fileName().toStdString();
    const QByteArray entryTemplate = shipped.readAll();
    // One path that needs it all: a blank and quotes force quoting, quotes and the dollar need
    // escaping, and the percent sign is doubled in Exec but not in TryExec.
    const QByteArray entry = AutostartEntry::enabledEntry(QStringLiteral("/opt/My \"Apps\"/100%/mew$tide"), entryTemplate);
    for (const char* key : {"Name=Mewtide\n", "Icon=mewtide\n", "X-GNOME-Autostart-enabled=true\n"})
        EXPECT_TRUE(entry.contains(key)) << key;
    EXPECT_TRUE(entry.contains("\nExec=\"/opt/My \\\\\"Apps\\\\\"/100%%/mew\\\\$tide\"\n")) << entry.toStdString();
    EXPECT_TRUE(entry.contains("\nTryExec=/opt/My \"Apps\"/100%/mew$tide\n")) << entry.toStdString();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile written(dir.filePath(QStringLiteral("mewtide.desktop")));
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write(entry);
    // Closing flushes the buffered bytes, so the validator, a separate process, reads the complete
    // entry.
    written.close();
    QProcess validate;
    // Merges error output into standard output, so the single read below collects every message.
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(QStringLiteral("desktop-file-validate"), {written.fileName()});
    // Also fails when the tool is not installed, so the test needs it on the machine instead of
    // skipping.
    ASSERT_TRUE(validate.waitForFinished(30000)) << "desktop-file-validate (desktop-file-utils) did not run";
    const QByteArray output = validate.readAll();
    // The exit code means something only after a normal exit, so a crash is checked for
    // separately.
    EXPECT_EQ(validate.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(validate.exitCode(), 0) << output.toStdString();
    // Stricter than the exit code: a message that still leaves the code at 0 fails the test too.
    EXPECT_TRUE(output.trimmed().isEmpty()) << output.toStdString();
}
