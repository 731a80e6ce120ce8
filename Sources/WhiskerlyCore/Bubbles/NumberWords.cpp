/*
 * Collects the ASCII words of a text, looks each up in lower case and writes digits over those
 * that name a number. All matches are gathered before anything is replaced, because the decision
 * about "one" needs the words on both sides of it. numberOfWord() does the lookup against tables
 * that are built once and then only read, so digits() keeps no results between calls.
 */
#include "Bubbles/NumberWords.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <optional>
#include <vector>

namespace whiskerly::NumberWords {

namespace {

struct NumberWordTables {
    QHash<QString, int> units;
    QHash<QString, int> tens;
    QSet<QString> notCountBefore;
    QSet<QString> notCountAfter;
};

// The lambda runs on the first call only; initialisation of a function-local static is
// thread-safe, and later calls return the same tables.
const NumberWordTables& numberWordTables() {
    static const NumberWordTables tables = [] {
        NumberWordTables t;
        const char* units[] = {"zero",    "one",     "two",       "three",    "four",     "five",    "six",
                               "seven",   "eight",   "nine",      "ten",      "eleven",   "twelve",  "thirteen",
                               "fourteen", "fifteen", "sixteen",  "seventeen", "eighteen", "nineteen"};
        for (int i = 0; i < 20; ++i) t.units.insert(QLatin1String(units[i]), i);
        const char* tens[] = {"twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
        // The list starts at twenty, hence the shift: index 0 gives (0 + 2) * 10 = 20 and index 7
        // gives 90.
        for (int i = 0; i < 8; ++i) t.tens.insert(QLatin1String(tens[i]), (i + 2) * 10);
        for (const char* w : {"the", "this", "that", "which", "every", "each", "any", "no", "some", "another", "a",
                              "little", "only", "last", "first"})
            t.notCountBefore.insert(QLatin1String(w));
        for (const char* w : {"of", "is", "was", "that", "who", "which", "the", "goes", "on", "at", "by", "to", "and",
                              "or", "in", "i", "you", "we", "it", "can", "will"})
            t.notCountAfter.insert(QLatin1String(w));
        return t;
    }();
    return tables;
}

// Expects lower case, as the table keys are; "Two" would not be found.
std::optional<int> numberOfWord(const QString& word) {
    const NumberWordTables& t = numberWordTables();
    if (const auto it = t.units.constFind(word); it != t.units.constEnd()) return *it;
    if (const auto it = t.tens.constFind(word); it != t.tens.constEnd()) return *it;
    const QStringList pieces = word.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (pieces.size() != 2) return std::nullopt;
    const auto ten = t.tens.constFind(pieces[0]);
    const auto unit = t.units.constFind(pieces[1]);
    // The unit must be 1 to 9: "twenty-one" gives 20 + 1 = 21, while "twenty-zero" and
    // "twenty-eleven" give nothing and stay as written.
    if (ten == t.tens.constEnd() || unit == t.units.constEnd() || *unit < 1 || *unit > 9) return std::nullopt;
    return *ten + *unit;
}

}  // namespace

QString digits(const QString& text) {
    // Unicode word boundaries: with ASCII ones "caf" in "café" would be a word.
    static const QRegularExpression pattern(QStringLiteral("\\b[A-Za-z]+(?:-[A-Za-z]+)?\\b"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    struct NumberWordMatch {
        qsizetype start;
        qsizetype length;
        QString word;
    };
    std::vector<NumberWordMatch> matches;
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        matches.push_back({m.capturedStart(), m.capturedLength(), m.captured().toLower()});
    }
    const NumberWordTables& t = numberWordTables();
    QString result = text;
    // Back to front, since starts and lengths refer to the original text: turning "three" into "3"
    // shifts only what follows it, so earlier starts still fit `result`.
    for (qsizetype i = qsizetype(matches.size()) - 1; i >= 0; --i) {
        const NumberWordMatch& m = matches[size_t(i)];
        const std::optional<int> value = numberOfWord(m.word);
        if (!value) continue;
        if (m.word == QLatin1String("one")) {
            const qsizetype end = m.start + m.length;
            const bool last = i + 1 >= qsizetype(matches.size());
            // With no later matched word there is nothing for "one" to count, so "pick one" keeps
            // it.
            if (last || end >= text.size()) continue;
            if (t.notCountAfter.contains(matches[size_t(i + 1)].word)) continue;
            if (i > 0 && t.notCountBefore.contains(matches[size_t(i - 1)].word)) continue;
            if (QStringView(u".?!,;:").contains(text[end])) continue;
        }
        result.replace(m.start, m.length, QString::number(*value));
    }
    return result;
}

}  // namespace whiskerly::NumberWords
