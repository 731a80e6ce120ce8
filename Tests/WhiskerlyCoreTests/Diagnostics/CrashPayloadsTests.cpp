/*
 * Checks how crash payloads are stored as files, listed, summed up and added to a report. Saving
 * names a file after the payload's end time, avoids names already taken and prunes old files;
 * listing returns the newest first. The report section builds on that listing, putting summary
 * lines first and masked raw copies after them. The file tests work in temporary folders that are
 * removed when the test ends.
 */
#include "Diagnostics/CrashPayloads.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

const Date payloadEnd = Date::fromUnixSeconds(1797300572);  // 2026-12-15T02:09:32Z

// Returns void because ASSERT_TRUE needs it, and a failed open leaves only this helper, not the
// calling test. The file is flushed and closed when it goes out of scope.
void put(const QDir& dir, const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Keeps the order of the paths, so the tests can check the sorting by name alone.
QStringList names(const QStringList& paths) {
    QStringList out;
    for (const QString& p : paths) out << QFileInfo(p).fileName();
    return out;
}

TEST(CrashPayloads, NamesListingAndPruning) {
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    // The colons of the time become hyphens, since Windows does not allow colons in file names.
    EXPECT_EQ(CrashPayloads::fileName(payloadEnd), QStringLiteral("diagnostic-2026-12-15T02-09-32Z.json"));
    // Eleven files a minute apart; the last ends 600 seconds after the first, at 02:19:32.
    for (int i = 0; i < 11; ++i) put(dir, CrashPayloads::fileName(payloadEnd + i * 60), "{}");
    // Near misses: a wrong extension, a wrong prefix and a capital D. They must be neither listed
    // nor pruned.
    for (const char* other : {"diagnostic-x.txt", "notes.json", "Diagnostic-2026.json"}) put(dir, other, "{}");

    QStringList listed = names(CrashPayloads::storedFiles(tmp.path()));
    // Listing alone does not prune, so all eleven are still there.
    ASSERT_EQ(listed.size(), 11);
    EXPECT_EQ(listed.first(), CrashPayloads::fileName(payloadEnd + 600));

    // An equal end second never replaces: the later payload takes "_2" and sorts as newer.
    ASSERT_EQ(CrashPayloads::save(tmp.path(), {{payloadEnd + 600, "{\"n\":2}"}}), 1);
    listed = names(CrashPayloads::storedFiles(tmp.path()));
    ASSERT_EQ(listed.size(), CrashPayloads::keptFiles);
    EXPECT_EQ(listed[0], QStringLiteral("diagnostic-2026-12-15T02-19-32Z_2.json"));
    EXPECT_EQ(listed[1], QStringLiteral("diagnostic-2026-12-15T02-19-32Z.json"));
    // The save makes twelve files and pruning starts at the old end, so the two earliest are gone.
    EXPECT_FALSE(listed.contains(CrashPayloads::fileName(payloadEnd)));
    EXPECT_FALSE(listed.contains(CrashPayloads::fileName(payloadEnd + 60)));
    for (const char* other : {"diagnostic-x.txt", "notes.json", "Diagnostic-2026.json"})
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(QString::fromUtf8(other))));
    // A folder that does not exist reads as an empty list.
    EXPECT_TRUE(CrashPayloads::storedFiles(tmp.path() + QStringLiteral("/missing")).isEmpty());
}

TEST(CrashPayloads, TakenNamesAreNeverReplaced) {
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    // Whatever holds a name (here folders) is left alone; the payloads take the next free names.
    ASSERT_TRUE(dir.mkdir(CrashPayloads::fileName(payloadEnd)));
    // Chopping 5 characters removes ".json", so the suffix goes before the extension. With the
    // plain name and "_2" taken, the first payload has to move on to "_3".
    ASSERT_TRUE(dir.mkdir(CrashPayloads::fileName(payloadEnd).chopped(5) + QStringLiteral("_2.json")));
    const int written = CrashPayloads::save(tmp.path(), {{payloadEnd, "{}"}, {payloadEnd + 1, "{}"}});
    EXPECT_EQ(written, 2);  // the taken names are skipped, not overwritten
    QStringList files = names(CrashPayloads::storedFiles(tmp.path()));
    EXPECT_TRUE(files.contains(CrashPayloads::fileName(payloadEnd + 1)));
    EXPECT_TRUE(files.contains(CrashPayloads::fileName(payloadEnd).chopped(5) + QStringLiteral("_3.json")));

}

TEST(CrashPayloads, Summaries) {
    struct Case {
        const char* rule;
        const char* json;
        QStringList lines;
    };
    // One line per diagnostic, crashes before hangs whatever their order in the JSON. A line
    // starts with the end time, or with the file name if that is missing or not a string. Only
    // chosen details follow, in a fixed order: "stack" is left out, and the exception type comes
    // before the signal although the JSON has them the other way round.
    const std::vector<Case> cases{
        {"no end time: the file name", R"({"crashDiagnostics":[{}]})", {QStringLiteral("file.json · crash")}},
        {"crash first, hangs in order",
         R"({"timeStampEnd":"T","hangDiagnostics":[{"diagnosticMetaData":{"hangDuration":"2.4 s"}},{"diagnosticMetaData":{"hangDuration":"10 s"}}],
             "crashDiagnostics":[{"diagnosticMetaData":{"appVersion":"1.4","signal":11,"exceptionType":"SIGSEGV","stack":"x"}}]})",
         {QStringLiteral("T · crash · exceptionType SIGSEGV, signal 11, appVersion 1.4"),
          QStringLiteral("T · hang · hangDuration 2.4 s"), QStringLiteral("T · hang · hangDuration 10 s")}},
        {"wrong types count as empty", R"({"timeStampEnd":5,"crashDiagnostics":{},"hangDiagnostics":[1,{"diagnosticMetaData":3}]})",
         {QStringLiteral("file.json · hang")}},
        {"other kinds", R"({"cpuExceptionDiagnostics":[{}],"diskWriteExceptionDiagnostics":[{}]})",
         {QStringLiteral("file.json · CPU exception"), QStringLiteral("file.json · disk-write exception")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const QJsonObject object = QJsonDocument::fromJson(QByteArray(c.json)).object();
        // A typo in a case's JSON parses to an empty object, so this stops the test before it
        // compares meaningless lines.
        ASSERT_FALSE(object.isEmpty());
        EXPECT_EQ(CrashPayloads::summaries(object, QStringLiteral("file.json")), c.lines);
    }
}

TEST(CrashPayloads, ReportSectionSkipsBadFilesAndMasksRawCopies) {
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    const CrashPayloads::Masks masks{QStringLiteral("/home/alex"), QStringLiteral("alex")};
    // An empty folder still gives one line, so the section is never blank.
    EXPECT_EQ(CrashPayloads::reportSection(tmp.path(), masks).lines, QStringList{QStringLiteral("None recorded.")});

    // Neither invalid JSON nor a top-level array gives a summary, so the section still says that
    // nothing was recorded.
    put(dir, CrashPayloads::fileName(payloadEnd), "not json");
    put(dir, CrashPayloads::fileName(payloadEnd + 1), "[1,2]");
    EXPECT_EQ(CrashPayloads::reportSection(tmp.path(), masks).lines, QStringList{QStringLiteral("None recorded.")});

    put(dir, CrashPayloads::fileName(payloadEnd + 2),
        R"({"timeStampEnd":"E","crashDiagnostics":[{"diagnosticMetaData":{"signal":6,"note":"/home/alex/x by alex"}}]})");
    // Valid JSON but 1100 KiB long, and the newest file, so it takes one of the three places for
    // raw copies without being shown.
    put(dir, CrashPayloads::fileName(payloadEnd + 3), QByteArray("{\"pad\":\"") + QByteArray(1100 * 1024, 'a') + "\"}");
    const auto section = CrashPayloads::reportSection(tmp.path(), masks);
    EXPECT_EQ(section.title, QStringLiteral("Crashes and hangs"));
    // Guards the fixed indexes below.
    ASSERT_GE(section.lines.size(), 4);
    EXPECT_EQ(section.lines[0], QStringLiteral("E · crash · signal 6"));
    // Of the three newest files the oversized one is skipped entirely; the other two follow raw, newest first.
    EXPECT_EQ(section.lines[1], QString());
    EXPECT_EQ(section.lines[2], QStringLiteral("--- ") + CrashPayloads::fileName(payloadEnd + 2) + QStringLiteral(" ---"));
    // The home path has to be replaced before the user name; the other way round the path would no
    // longer match its mask.
    EXPECT_TRUE(section.lines[3].contains(QStringLiteral("~/x by <user>")));
    EXPECT_FALSE(section.lines.join(QLatin1Char('\n')).contains(QStringLiteral("alex")));
    // The array gave no summary but is still copied raw; the invalid file is the fourth newest and
    // falls outside the three.
    EXPECT_TRUE(section.lines.contains(QStringLiteral("[1,2]")));
    EXPECT_FALSE(section.lines.contains(QStringLiteral("not json")));
    // One summary line, then a blank line, a header and the content for each of the two copied
    // files.
    EXPECT_EQ(section.lines.size(), 1 + 2 * 3);
}

}  // namespace
