#include "Bubbles/BubbleText.h"

#include "Bubbles/NumberWords.h"

#include <QStringView>
#include <QTextBoundaryFinder>
#include <unicode/uchar.h>

namespace whiskerly::BubbleText {

namespace {

// The next scalar of `text` from `i`; a lone surrogate is its own code unit.
char32_t nextBubbleScalar(QStringView text, qsizetype& i) {
    const QChar c = text[i++];
    if (c.isHighSurrogate() && i < text.size() && text[i].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[i++]);
    return c.unicode();
}

bool isPictureScalar(char32_t s) {
    const auto scalar = UChar32(s);
    if (u_hasBinaryProperty(scalar, UCHAR_EMOJI_PRESENTATION)) return true;
    // Below U+238D sit the digits, "#", "*", ©, ®, ™ and the arrows: Emoji, but shown as text.
    // The check mark stays too.
    if (u_hasBinaryProperty(scalar, UCHAR_EMOJI) && s >= 0x238D && s != 0x2713) return true;
    return s == 0xFE0F || s == 0x200D;
}

// A cluster is a picture when any of its scalars is: a keycap "1️⃣" goes whole.
bool isBubblePicture(QStringView cluster) {
    for (qsizetype i = 0; i < cluster.size();)
        if (isPictureScalar(nextBubbleScalar(cluster, i))) return true;
    return false;
}

bool isWhitespaceCluster(QStringView cluster) {
    qsizetype i = 0;
    return u_hasBinaryProperty(UChar32(nextBubbleScalar(cluster, i)), UCHAR_WHITE_SPACE);
}

bool isBubbleSentenceMark(QStringView cluster) {
    return cluster.size() == 1 && QStringView(u".!?,:;").contains(cluster[0]);
}

bool isBubbleSpaceOrTab(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

QString trimmedBubbleSpaces(const QString& text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && isBubbleSpaceOrTab(text[begin])) ++begin;
    while (end > begin && isBubbleSpaceOrTab(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}

}  // namespace

QString plain(const QString& line) {
    QString out;
    out.reserve(line.size());
    bool afterPicture = false;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, line);
    qsizetype start = 0;
    while (start < line.size()) {
        qsizetype end = finder.toNextBoundary();
        if (end <= start) end = line.size();
        const QStringView cluster = QStringView(line).mid(start, end - start);
        start = end;
        if (isBubblePicture(cluster)) {
            afterPicture = true;
        } else if (isWhitespaceCluster(cluster)) {
            // Leaves afterPicture alone: spaces after a picture still stand before the next word.
            if (!out.isEmpty() && !isWhitespaceCluster(QStringView(out).right(1))) out += QLatin1Char(' ');
        } else {
            if (afterPicture) {
                // `out` trimmed of spaces and tabs, in place: long lines of pictures stay linear.
                qsizetype end = out.size(), begin = 0;
                while (end > 0 && isBubbleSpaceOrTab(out[end - 1])) --end;
                while (begin < end && isBubbleSpaceOrTab(out[begin])) ++begin;
                if (begin < end && !isBubbleSentenceMark(QStringView(out).mid(end - 1, 1)) && !isBubbleSentenceMark(cluster)) {
                    out.truncate(end);
                    out.remove(0, begin);
                    out += QStringLiteral(". ");
                }
            }
            out += cluster;
            afterPicture = false;
        }
    }
    return NumberWords::digits(trimmedBubbleSpaces(out));
}

}  // namespace whiskerly::BubbleText
