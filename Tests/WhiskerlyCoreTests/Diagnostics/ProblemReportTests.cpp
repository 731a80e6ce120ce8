/*
 * Checks how the user's own words are joined with a diagnostics report for a file and for a mail,
 * and how the mail subject and file names are formed.
 */
#include "Diagnostics/ProblemReport.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(ProblemReport, WordsAreTrimmedAndEmptyWordsSaySo) {
    struct Case {
        const char* rule;
        QString words;
        QString fileHead;
        QString body;
    };
    // Words that are empty after trimming are handled differently by the two outputs: the file
    // says "(not described)", while the mail body shrinks to the attachment sentence alone.
    const QString attached = ProblemReport::attachmentSentence;
    const std::vector<Case> cases{
        {"empty", QString(), QStringLiteral("What happened (from the user):\n(not described)\n\n"), attached},
        {"blank lines only", QStringLiteral("\n  \n\t"), QStringLiteral("What happened (from the user):\n(not described)\n\n"),
         attached},
        {"trimmed at both ends", QStringLiteral("\n\nThe cat froze.\n\n"),
         QStringLiteral("What happened (from the user):\nThe cat froze.\n\n"), QStringLiteral("The cat froze.\n\n") + attached},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(ProblemReport::fileText(c.words, QStringLiteral("REPORT\n")), c.fileHead + QStringLiteral("REPORT\n"));
        EXPECT_EQ(ProblemReport::mailBody(c.words), c.body);
    }
    // An empty version is replaced by "unknown", so the subject keeps its shape.
    EXPECT_EQ(ProblemReport::mailSubject(QString()), QStringLiteral("Mewtide unknown: problem report"));
    EXPECT_EQ(ProblemReport::mailSubject(QStringLiteral("1.4")), QStringLiteral("Mewtide 1.4: problem report"));
    // The time 03:09:40 becomes 0309: hours and minutes are zero-padded, there is no colon, and
    // the seconds are dropped.
    const QDateTime at(QDate(2026, 12, 15), QTime(3, 9, 40));
    EXPECT_EQ(ProblemReport::exportFileName(at), QStringLiteral("Mewtide Diagnostics 2026-12-15 0309.txt"));
    EXPECT_EQ(ProblemReport::reportFileName(at), QStringLiteral("Mewtide Report 2026-12-15 0309.txt"));
}

}  // namespace
