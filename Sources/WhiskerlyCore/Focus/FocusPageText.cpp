/*
 * Builds short display strings from plain values, with no shared state and no calls between the
 * functions.
 */
#include "Focus/FocusPageText.h"

namespace whiskerly::FocusPageText {

QString keepingLastWordsTogether(const QString& text) {
    QString result = text;
    int replaced = 0;
    for (qsizetype i = result.size() - 1; i >= 0 && replaced < 2; --i) {
        if (result[i] == QLatin1Char(' ')) {
            result[i] = QChar(0x00A0);
            ++replaced;
        }
    }
    return result;
}

QString sessionCount(int sessions) {
    return sessions == 1 ? QStringLiteral("1 session") : QStringLiteral("%1 sessions").arg(sessions);
}

std::optional<QString> shortDayCaption(std::optional<qint64> fitting, int goal) {
    // A fit of zero gets no caption, and neither does one that meets the goal: with a goal of 4,
    // only 1 to 3 produce text.
    if (!fitting || *fitting < 1 || *fitting >= goal) return std::nullopt;
    return QStringLiteral("Only about %1 fit in today's hours.").arg(*fitting);
}

QString dayWord(int days) { return days == 1 ? QStringLiteral("day") : QStringLiteral("days"); }

}  // namespace whiskerly::FocusPageText
