/*
 * Judges a written line by a chain of rules, each of which can reject it at once; it is accepted
 * only after passing them all. isAcceptable checks length and shape first, then links, emoji and
 * punctuation, then whole words against a block list, and last the numbers of a wrap-up. The
 * helpers keep no state beyond constant tables and one compiled pattern. The line itself is not
 * changed, and normalized() is a separate step that isAcceptable does not call.
 */
#include "Lines/CatLineValidator.h"

#include <QRegularExpression>
#include <QSet>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <array>
#include <unicode/uchar.h>

namespace whiskerly {

namespace {

// Entries must be lower case, as they are compared with whole words of the lowered line. "heal"
// therefore does not reject "healthy".
const QSet<QString>& validatorBlockedWords() {
    static const QSet<QString> words{
        QStringLiteral("cure"),      QStringLiteral("doctor"),    QStringLiteral("diagnose"),
        QStringLiteral("diagnosis"), QStringLiteral("disease"),   QStringLiteral("pain"),
        QStringLiteral("injury"),    QStringLiteral("medical"),   QStringLiteral("medicine"),
        QStringLiteral("treatment"), QStringLiteral("therapy"),   QStringLiteral("prescription"),
        QStringLiteral("symptom"),   QStringLiteral("condition"), QStringLiteral("heal")};
    return words;
}

bool validatorIsEnder(QChar c) { return c == QLatin1Char('.') || c == QLatin1Char('!') || c == QLatin1Char('?'); }

// Counts characters as a reader sees them, so a letter with a combining accent is 1 although it
// takes several QChars. The finder returns -1 past the end, which stops the loop and gives 0 for
// empty text.
int validatorGraphemes(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0) ++count;
    return count;
}

// Spaces and tabs only: a line break must reach the line-break rule.
QString validatorTrimHorizontal(const QString& line) {
    qsizetype start = 0;
    qsizetype end = line.size();
    const auto horizontal = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && horizontal(line[start])) ++start;
    while (end > start && horizontal(line[end - 1])) --end;
    return line.mid(start, end - start);
}

// Each of these line breaks fits in one UTF-16 unit, so looking at single QChars is enough.
bool validatorHasLineBreak(const QString& t) {
    for (QChar c : t) {
        const char16_t u = c.unicode();
        if ((u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029) return true;
    }
    return false;
}

bool validatorHasEmoji(const QString& t) {
    // Converted to whole code points first, since many emoji take two QChars and neither half has
    // the property. The broader Unicode emoji property would not do, as it also covers the digits.
    for (const char32_t scalar : t.toUcs4())
        if (scalar == 0xFE0F || u_hasBinaryProperty(UChar32(scalar), UCHAR_EMOJI_PRESENTATION)) return true;
    return false;
}

// Maximal runs of letters.
QSet<QString> validatorWords(const QString& lower) {
    // Anything that is not a letter ends a run, so "don't" gives "don" and "t".
    QSet<QString> words;
    QString run;
    for (QChar c : lower) {
        if (c.isLetter()) {
            run += c;
        } else if (!run.isEmpty()) {
            words.insert(run);
            run.clear();
        }
    }
    // A word at the very end has no separator behind it and is added here.
    if (!run.isEmpty()) words.insert(run);
    return words;
}

// Only ASCII decimal runs count as numbers, so "12" is neither 1 nor 2 and "½" is nothing.
bool validatorContainsNumber(int n, const QString& text) {
    // Looking for 2 in "12 sips, 2 stretches", the first run is read whole as 12 and skipped, and
    // the second matches. A run too long for the integer type fails to convert and is passed over.
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9')) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && text[end] >= QLatin1Char('0') && text[end] <= QLatin1Char('9')) ++end;
        bool ok = false;
        const qlonglong value = text.mid(i, end - i).toLongLong(&ok);
        if (ok && value == n) return true;
        i = end;
    }
    return false;
}

// The index is the value, from 0 to 10, so the order must stay as it is.
const std::array<const char*, 11>& validatorNumberWords() {
    static const std::array<const char*, 11> words{"zero", "one",   "two",   "three", "four", "five",
                                                   "six",  "seven", "eight", "nine",  "ten"};
    return words;
}

}  // namespace

QString CatLineValidator::normalized(const QString& line) {
    QString out = line;
    out.replace(QChar(0x2019), QLatin1Char('\''));
    out.replace(QChar(0x2018), QLatin1Char('\''));
    return out;
}

int CatLineValidator::sentenceCount(const QString& input) {
    QString text = input;
    // Ellipses go first, or their dots would count as a sentence end: "Hmm... sip?" becomes "Hmm
    // sip?" and counts as 1.
    text.remove(QChar(0x2026));
    text.remove(QStringLiteral("..."));

    int count = 0;
    qsizetype afterLast = -1;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!validatorIsEnder(text[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && validatorIsEnder(text[end])) ++end;
        // A run inside a token ends nothing, so the point in "3.5" is passed over.
        if (end == text.size() || text[end].isSpace() || text[end].isUpper()) {
            ++count;
            afterLast = end;
        }
        i = end;
    }
    // Text left after the last counted end is one more sentence, even without an end mark: "Hi!
    // Sip time" gives 2.
    if (count > 0) {
        for (qsizetype j = afterLast; j < text.size(); ++j)
            if (!text[j].isSpace()) {
                ++count;
                break;
            }
    }
    const bool hasContent = std::any_of(text.begin(), text.end(), [](QChar c) { return !c.isSpace(); });
    // Text without any end mark is still one sentence, while blank text gives 0.
    return hasContent ? std::max(count, 1) : count;
}

bool CatLineValidator::isAcceptable(const QString& line, const CatLineKind& kind, const CatLineContext& context) {
    const QString t = validatorTrimHorizontal(line);
    if (t.isEmpty()) return false;
    const int limit = kind.isWrapUp() ? maximumWrapUpLength : maximumLineLength;
    if (validatorGraphemes(t) > limit) return false;
    if (validatorHasLineBreak(t)) return false;
    if (sentenceCount(t) >= 3) return false;

    const QString lower = t.toLower();
    if (lower.contains(QStringLiteral("http"))) return false;
    // The word boundary lets "awww." through, because its last three letters do not start a word.
    static const QRegularExpression wwwPattern = [] {
        QRegularExpression pattern(QStringLiteral("\\bwww\\."));
        pattern.optimize();  // compiled once, before any thread shares it
        return pattern;
    }();
    if (wwwPattern.match(lower).hasMatch()) return false;
    if (lower.contains(QStringLiteral(".com"))) return false;
    if (validatorHasEmoji(t)) return false;
    // Double quotation marks only; single ones pass, since contractions need the apostrophe.
    for (char16_t quote : {u'\u0022', u'\u201C', u'\u201D'})
        if (t.contains(QChar(quote))) return false;
    if (t.contains(QStringLiteral("--"))) return false;
    for (char16_t forbidden : {u'\u2014', u'\u2013', u'*', u'(', u')', u'[', u']'})
        if (t.contains(QChar(forbidden))) return false;
    // The spaces are part of the test, so the hyphen in "stand-up" is allowed.
    if (t.contains(QStringLiteral(" - "))) return false;

    const QSet<QString> words = validatorWords(lower);
    // "ai" must stand as a word of its own, or "paid" and "wait" would be rejected.
    if (words.intersects(validatorBlockedWords()) || words.contains(QStringLiteral("ai"))) return false;
    // "cozy cartoon cat" comes from CatLinePrompts::instructions, so a line that repeats its
    // instructions is caught here.
    for (const char* phrase : {"language model", "cozy cartoon cat", "one sentence", "medical advice"})
        if (lower.contains(QLatin1String(phrase))) return false;

    if (kind.isWrapUp() && context.wrapUp) {
        // Counts of 0 may go unmentioned. With 2 stand-ups, 0 stretches and 12 sips, "Two
        // stand-ups and 12 sips" passes, but "twelve" would not.
        for (const int n : {context.wrapUp->stand, context.wrapUp->stretch, context.wrapUp->water}) {
            if (n <= 0) continue;
            // The test for 10 comes first and keeps the index inside the word table.
            const bool asWord = n <= 10 && words.contains(QLatin1String(validatorNumberWords()[std::size_t(n)]));
            if (!validatorContainsNumber(n, t) && !asWord) return false;
        }
    }
    return true;
}

}  // namespace whiskerly
