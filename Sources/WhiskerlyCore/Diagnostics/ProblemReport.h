#pragma once

#include <QDateTime>
#include <QString>

namespace whiskerly::ProblemReport {

inline const QString attachmentSentence =
    QStringLiteral("The diagnostics report is attached. You can read it before sending.");

// "Mewtide Diagnostics 2026-12-15 0309.txt" and "Mewtide Report 2026-12-15 0309.txt", local time.
QString exportFileName(const QDateTime& localNow);
QString reportFileName(const QDateTime& localNow);
// The user's words, trimmed, or "(not described)", over the rendered report.
QString fileText(const QString& words, const QString& renderedReport);
QString mailSubject(const QString& version);
QString mailBody(const QString& words);

}  // namespace whiskerly::ProblemReport
