/*
 * Turns raw log lines into the short form shown in a report. Each stamped line is matched,
 * filtered by category and age and stored as an entry; a line without a stamp is appended to the
 * entry before it. The newest entries are then written out in their original order.
 */
#include "Diagnostics/DiagnosticsLog.h"

#include <QDateTime>
#include <QRegularExpression>

namespace whiskerly::DiagnosticsLog {

namespace {

struct Entry {
    Date at;
    QString area;
    QString message;
};

QString cut(QString text) {
    if (text.toUtf8().size() <= maximumLineBytes) return text;
    QByteArray bytes = text.toUtf8().left(maximumLineBytes);
    // Never end inside a UTF-8 sequence.
    while (!bytes.isEmpty() && (static_cast<unsigned char>(bytes.back()) & 0xC0) == 0x80) bytes.chop(1);
    // After the loop the last byte is ASCII or the start of a sequence, and such a start is
    // dropped. A complete character at the cut goes too, so at most one is lost beyond the limit.
    if (!bytes.isEmpty() && static_cast<unsigned char>(bytes.back()) >= 0xC0) bytes.chop(1);
    return QString::fromUtf8(bytes) + QStringLiteral("…");
}

}  // namespace

QStringList format(const QStringList& raw, Date now, const QTimeZone& zone) {
    static const QRegularExpression stamped(
        QStringLiteral("^(\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d(?:\\.\\d+)?Z) (\\w+) ([^ :]+): ?(.*)$"));
    const QString ours = QStringLiteral("Whiskerly.");
    const Date cutoff = now - window;
    std::vector<Entry> entries;
    bool lastKept = false;  // whether the stamped line before a continuation was kept
    for (const QString& line : raw) {
        const auto match = stamped.match(line);
        if (!match.hasMatch()) {
            // The joined text is cut again, so a long trace cannot grow an entry without bound.
            // Continuations of a line that was filtered out are dropped with it.
            if (lastKept && !entries.empty())
                entries.back().message = cut(entries.back().message + QLatin1Char('\n') + line);
            continue;
        }
        // Cleared before the filters, so each `continue` below also discards the lines that follow
        // this one.
        lastKept = false;
        const QDateTime at = QDateTime::fromString(match.captured(1), Qt::ISODateWithMs);
        const QString category = match.captured(3);
        if (!at.isValid() || !category.startsWith(ours)) continue;
        const Date date = Date::fromQDateTime(at);
        if (date < cutoff) continue;
        entries.push_back({date, category.mid(ours.size()), cut(match.captured(4))});
        lastKept = true;
    }
    // With 520 entries this starts at 20 and leaves out the oldest.
    const size_t first = entries.size() > size_t(maximumLines) ? entries.size() - maximumLines : 0;
    QStringList lines;
    for (size_t i = first; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        lines << e.at.toQDateTime(zone).toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" [") + e.area +
                     QStringLiteral("] ") + e.message;
    }
    return lines;
}

}  // namespace whiskerly::DiagnosticsLog
