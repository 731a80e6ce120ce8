/*
 * Runs the composer against a small shell script in place of xdg-email and checks both the outcome
 * it reports and the arguments it passes. The script saves its arguments to a file beside itself,
 * then exits or keeps running as the case demands. The outcome arrives through a callback, so the
 * tests turn the event loop until it is set.
 */
#include "Platform/MailComposer.h"

#include "AppTestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

using namespace whiskerly;

namespace {

// A stand-in xdg-email: writes each argument on its own line (NUL-separated) and exits as told.
QString stub(const QTemporaryDir& dir, const QString& tail) {
    const QString path = dir.filePath(QStringLiteral("xdg-email"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // NUL separates the arguments because the mail body has line breaks of its own, while an
    // argument can never contain a NUL. The two-argument arg() fills both markers in one pass, so
    // a percent sign in the path is not taken for a marker.
    file.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"%1\"\n%2\n")
                   .arg(dir.filePath(QStringLiteral("args")), tail)
                   .toUtf8());
    file.close();
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

TEST(XdgEmailComposer, OutcomesByExitAndArgumentsWhole) {
    // The body holds shell syntax, quotes and blank lines, and the attachment's name has spaces;
    // they come through unchanged only if no shell parses or splits them.
    const Mail mail{QStringLiteral("help@mewtide.example"), QStringLiteral("Mewtide 1.4: problem report"),
                    QStringLiteral("it broke; $(rm -rf ~) `id` \"quoted\"\n\nThe diagnostics report is attached."),
                    QStringLiteral("/tmp/Mewtide Report 2026-12-15 0309.txt")};
    struct Case {
        const char* rule;
        const char* tail;
        int patienceMs;
        MailOutcome expected;
    };
    // In the last row the tool would sleep for 30 s but the composer waits only 300 ms, so the
    // outcome must come while the tool is still running.
    const Case cases[] = {
        {"exit 0 is handed over", "exit 0", 5000, MailOutcome::handedOver},
        {"exit 3 is the no-mail path", "exit 3", 5000, MailOutcome::failed},
        {"still running at the limit is handed over", "exec sleep 30", 300, MailOutcome::handedOver},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        QTemporaryDir dir;
        XdgEmailComposer composer(stub(dir, QString::fromLatin1(c.tail)), c.patienceMs);
        std::optional<MailOutcome> outcome;
        composer.compose(mail, [&](MailOutcome o) { outcome = o; });
        ASSERT_TRUE(whiskerly::testing::waitUntil([&] { return outcome.has_value(); }, 8000));
        EXPECT_EQ(*outcome, c.expected);
        ASSERT_TRUE(whiskerly::testing::waitUntil([&] { return QFile::exists(dir.filePath(QStringLiteral("args"))); }));
        QFile args(dir.filePath(QStringLiteral("args")));
        ASSERT_TRUE(args.open(QIODevice::ReadOnly));
        QList<QByteArray> got = args.readAll().split('\0');
        // The script ends each argument with a NUL, so splitting seven arguments gives eight
        // pieces, the last one empty.
        got.removeLast();
        const QStringList expected = XdgEmailComposer::arguments(mail);
        ASSERT_EQ(got.size(), expected.size());
        for (qsizetype i = 0; i < got.size(); ++i) EXPECT_EQ(QString::fromUtf8(got[i]), expected[i]);
    }
    EXPECT_EQ(XdgEmailComposer::arguments(mail),
              (QStringList{QStringLiteral("--subject"), mail.subject, QStringLiteral("--body"), mail.body,
                           QStringLiteral("--attach"), mail.attachment, mail.to}));
}

TEST(XdgEmailComposer, AMissingToolIsTheNoMailPath) {
    // Here the process can't start at all, which must end in the same outcome as exit 3 and still
    // reach the callback.
    XdgEmailComposer composer(QStringLiteral("/nonexistent/xdg-email"));
    std::optional<MailOutcome> outcome;
    composer.compose({QStringLiteral("a@b.example"), {}, {}, {}}, [&](MailOutcome o) { outcome = o; });
    ASSERT_TRUE(whiskerly::testing::waitUntil([&] { return outcome.has_value(); }));
    EXPECT_EQ(*outcome, MailOutcome::failed);
}

}  // namespace
