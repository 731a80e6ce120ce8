/*
 * Builds the file names, file text and mail text of a problem report from values the caller passes
 * in, and keeps no state.
 */
#include "Diagnostics/ProblemReport.h"

namespace whiskerly::ProblemReport {

namespace {
// The hour and minute run together, so 03:09 becomes "0309" and no colon ends up in a file name.
QString stamp(const QDateTime& localNow) { return localNow.toString(QStringLiteral("yyyy-MM-dd HHmm")); }
}  // namespace

QString exportFileName(const QDateTime& localNow) {
    return QStringLiteral("Mewtide Diagnostics ") + stamp(localNow) + QStringLiteral(".txt");
}

QString reportFileName(const QDateTime& localNow) {
    return QStringLiteral("Mewtide Report ") + stamp(localNow) + QStringLiteral(".txt");
}

// Words made only of spaces or line breaks trim to nothing and count as not described.
QString fileText(const QString& words, const QString& renderedReport) {
    const QString trimmed = words.trimmed();
    return QStringLiteral("What happened (from the user):\n") +
           (trimmed.isEmpty() ? QStringLiteral("(not described)") : trimmed) + QStringLiteral("\n\n") + renderedReport;
}

QString mailSubject(const QString& version) {
    return QStringLiteral("Mewtide ") + (version.isEmpty() ? QStringLiteral("unknown") : version) +
           QStringLiteral(": problem report");
}

// Without words the body is the attachment sentence alone, with no blank lines above it.
QString mailBody(const QString& words) {
    const QString trimmed = words.trimmed();
    return (trimmed.isEmpty() ? QString() : trimmed + QStringLiteral("\n\n")) + attachmentSentence;
}

}  // namespace whiskerly::ProblemReport
