/*
 * Drives DiagnosticsExporter through its two routes, a problem report sent by mail and an export
 * to a chosen path, with fakes for mail, dialogs, the save panel and revealing a file. A report
 * goes from gathering to a written file, then to the mail program or to a dialog with the file
 * revealed. The work may end after the call returns, so tests wait on the settled counter before
 * looking at results. Files are written for real inside a temporary folder, which lets
 * permissions, names and contents be checked.
 */
#include "Diagnostics/DiagnosticsExporter.h"

#include "AppTestSupport.h"
#include "Diagnostics/AboutInfo.h"
#include "Platform/MailComposer.h"
#include "Theme/StepsProgressWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace whiskerly;

namespace {

// Keeps each mail and answers at once with the outcome the test has set, so answer must be set
// before the report is started.
struct FakeMail : MailComposer {
    std::vector<Mail> sent;
    MailOutcome answer = MailOutcome::handedOver;
    void compose(const Mail& mail, std::function<void(MailOutcome)> done) override {
        sent.push_back(mail);
        done(answer);
    }
};

// The service lambdas capture this, so the fixture has to stay where it was built. The exporter is
// the last member and is therefore destroyed first, while the mail, lists and folder it uses still
// exist.
struct Fixture {
    QTemporaryDir tmp;
    FakeMail mail;
    QStringList revealed;
    std::vector<ThemedDialog> dialogs;
    int gathered = 0;
    int settled = 0;
    // Empty means the save panel was cancelled; the lambda reads it when asked, so a test may set
    // it after construction.
    std::optional<QString> savePath;
    std::unique_ptr<DiagnosticsExporter> exporter;

    explicit Fixture(QString email = QStringLiteral("help@mewtide.example")) {
        DiagnosticsExporter::Configuration config{email, QStringLiteral("1.4"), tmp.filePath(QStringLiteral("Reports")),
                                                  QString()};
        DiagnosticsExporter::Services services;
        services.chooseSavePath = [this](const QString&) { return savePath; };
        services.reveal = [this](const QString& file) { revealed << file; };
        services.showDialog = [this](ThemedDialog d) { dialogs.push_back(std::move(d)); };
        services.mail = &mail;
        exporter = std::make_unique<DiagnosticsExporter>(config, services);
        // Two stages: the outer call counts a capture, and the builder it returns makes the
        // snapshot once the log is supplied. The cat name is a marker that must never turn up in a
        // report's text.
        exporter->gather = [this]() -> DiagnosticsExporter::Builder {
            ++gathered;
            return [](DiagnosticsSnapshot::Log log) {
                DiagnosticsSnapshot s;
                s.appVersion = QStringLiteral("1.4");
                s.preferences.catName = QStringLiteral("Whiskers");
                s.log = std::move(log);
                return s;
            };
        };
        exporter->onSettled = [this] { ++settled; };
    }
    // Compares with at least count, because settled keeps growing over the fixture's life; a test
    // that starts two reports has to ask for 2.
    bool waitSettled(int count = 1) {
        return whiskerly::testing::waitUntil([&] { return settled >= count; }, 10000);
    }
    QStringList dialogTitles() const {
        QStringList titles;
        for (const auto& d : dialogs) titles << d.title;
        return titles;
    }
};

// A file that can't be opened reads as an empty string, so a missing report fails the startsWith
// checks instead of stopping the test.
QString contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(DiagnosticsExporter, ProblemReportByMailOutcome) {
    // One row for each way the mail step can go. In the placeholder row the answer is never used,
    // as no mail is composed.
    struct Case {
        const char* rule;
        QString email;
        MailOutcome answer;
        qsizetype mails;
        bool revealedFile;
        QStringList actions;  // of the dialog shown; empty for none
    };
    const std::vector<Case> cases{
        {"handed over: no dialog", QStringLiteral("help@mewtide.example"), MailOutcome::handedOver, 1, false, {}},
        {"no mail program: the folder and the dialog", QStringLiteral("help@mewtide.example"), MailOutcome::failed, 1,
         true, {QStringLiteral("Got It"), QStringLiteral("Send Email")}},
        {"the placeholder address: no mail at all, no Send Email", AboutInfo::placeholderSupportEmail,
         MailOutcome::handedOver, 0, true, {QStringLiteral("Got It")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        Fixture f(c.email);
        f.mail.answer = c.answer;
        // The surrounding blank space must be trimmed: both the file and the mail body are
        // expected to start their note at "The cat froze."
        f.exporter->reportProblem(QStringLiteral("\n  The cat froze.\n\n"));
        ASSERT_TRUE(f.waitSettled());
        EXPECT_EQ(f.gathered, 1);
        // An assertion that stops the test, because sent[0] is read further down when a mail is
        // expected.
        ASSERT_EQ(f.mail.sent.size(), size_t(c.mails));
        const QStringList files = QDir(f.tmp.filePath(QStringLiteral("Reports"))).entryList(QDir::Files);
        ASSERT_EQ(files.size(), 1);
        const QString file = QDir(f.tmp.filePath(QStringLiteral("Reports"))).filePath(files[0]);
        struct stat info{};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
        // The mask drops the file type bits and leaves the permissions: read and write for the
        // owner, nothing for group or others.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        const QString text = contents(file);
        EXPECT_TRUE(text.startsWith(QStringLiteral("What happened (from the user):\nThe cat froze.\n\nMewtide diagnostics\n")));
        EXPECT_FALSE(text.contains(QStringLiteral("Whiskers")));
        if (c.mails) {
            const Mail& m = f.mail.sent[0];
            EXPECT_EQ(m.to, c.email);
            EXPECT_EQ(m.subject, QStringLiteral("Mewtide 1.4: problem report"));
            EXPECT_EQ(m.attachment, file);
            EXPECT_TRUE(m.body.startsWith(QStringLiteral("The cat froze.\n\n")));
        }
        // The file is revealed just when the mail wasn't handed over, so the user can still find
        // it and attach it by hand.
        EXPECT_EQ(f.revealed, c.revealedFile ? QStringList{file} : QStringList{});
        if (c.actions.isEmpty()) {
            EXPECT_TRUE(f.dialogs.empty());
        } else {
            ASSERT_EQ(f.dialogs.size(), 1u);
            EXPECT_EQ(f.dialogs[0].title, QStringLiteral("Your report is ready"));
            QStringList actions;
            for (const auto& a : f.dialogs[0].actions) actions << a.title;
            EXPECT_EQ(actions, c.actions);
        }
        ASSERT_TRUE(f.exporter->progress());
        EXPECT_EQ(f.exporter->progress()->steps(),
                  (QStringList{QStringLiteral("Collecting diagnostics"), QStringLiteral("Opening your mail program")}));
        // The progress window is still there after settling, so it is closed before the fixture
        // and its exporter go.
        f.exporter->progress()->close();
    }
}

TEST(DiagnosticsExporter, TwoReportsInAMinuteAreBothKeptAndAForeignFolderIsRefused) {
    Fixture f;
    // Both are started before any waiting, so their file names have to differ even when the times
    // are nearly equal. The empty note also shows that the mail body then holds only the
    // attachment sentence.
    f.exporter->reportProblem(QString());
    f.exporter->reportProblem(QStringLiteral("again"));
    ASSERT_TRUE(f.waitSettled(2));
    EXPECT_EQ(QDir(f.tmp.filePath(QStringLiteral("Reports"))).entryList(QDir::Files).size(), 2);
    ASSERT_EQ(f.mail.sent.size(), 2u);
    EXPECT_NE(f.mail.sent[0].attachment, f.mail.sent[1].attachment);
    EXPECT_EQ(f.mail.sent[0].body, QStringLiteral("The diagnostics report is attached. You can read it before sending."));

    Fixture linked;
    QDir().mkpath(linked.tmp.filePath(QStringLiteral("elsewhere")));
    // Reports is now a link to another folder. The exporter must not write through it, and a
    // refusal still has to settle, or the wait below would run out.
    ASSERT_TRUE(QFile::link(linked.tmp.filePath(QStringLiteral("elsewhere")), linked.tmp.filePath(QStringLiteral("Reports"))));
    linked.exporter->reportProblem(QStringLiteral("x"));
    ASSERT_TRUE(linked.waitSettled());
    EXPECT_TRUE(linked.mail.sent.empty());
    EXPECT_EQ(linked.dialogTitles(), QStringList{QStringLiteral("Couldn't prepare the report")});
    EXPECT_TRUE(QDir(linked.tmp.filePath(QStringLiteral("elsewhere"))).isEmpty());
}

TEST(DiagnosticsExporter, SavingByTheDialogsAnswer) {
    {
        SCOPED_TRACE("cancel captures nothing and writes nothing");
        Fixture f;
        // savePath is empty here, so the panel counts as cancelled; that too must settle, with the
        // snapshot never gathered.
        f.exporter->exportWithSavePanel();
        ASSERT_TRUE(f.waitSettled());
        EXPECT_EQ(f.gathered, 0);
        EXPECT_TRUE(f.revealed.isEmpty());
        EXPECT_TRUE(f.dialogs.empty());
    }
    {
        SCOPED_TRACE("a chosen file is written and shown");
        Fixture f;
        f.savePath = f.tmp.filePath(QStringLiteral("saved.txt"));
        f.exporter->exportWithSavePanel();
        ASSERT_TRUE(f.waitSettled());
        EXPECT_EQ(f.gathered, 1);
        const QString text = contents(*f.savePath);
        // An export has no user's note, so the text opens directly with the diagnostics heading.
        EXPECT_TRUE(text.startsWith(QStringLiteral("Mewtide diagnostics\n")));
        EXPECT_FALSE(text.contains(QStringLiteral("Whiskers")));
        EXPECT_EQ(f.revealed, QStringList{*f.savePath});
    }
    {
        SCOPED_TRACE("an unwritable target shows the dialog");
        Fixture f;
        // The parent folders don't exist and the exporter isn't expected to create them, which
        // makes the write fail.
        f.savePath = f.tmp.filePath(QStringLiteral("missing/folder/saved.txt"));
        f.exporter->exportWithSavePanel();
        ASSERT_TRUE(f.waitSettled());
        EXPECT_TRUE(f.revealed.isEmpty());
        EXPECT_EQ(f.dialogTitles(), QStringList{QStringLiteral("Couldn't save the report")});
    }
}

}  // namespace
