/*
 * Finds the word that limits a name's size, then scales the font to it. The width passed to
 * `pointSize` has to be measured at the base size, so that measurement belongs between the two
 * calls.
 */
#include "Dashboard/NameFit.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace whiskerly {

namespace {

// Grapheme clusters, so that an accented letter or an emoji counts once.
int characters(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // Past the last boundary the finder returns -1, which ends the loop; empty text counts 0.
    int count = 0;
    while (finder.toNextBoundary() > 0) ++count;
    return count;
}

}  // namespace

QString NameFit::longestWord(const QString& text) {
    QString longest;
    int longestCount = 0;
    for (const QString& piece : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int count = characters(piece);
        if (count > longestCount) {
            longest = piece;
            longestCount = count;
        }
    }
    return longest;
}

double NameFit::pointSize(double base, double longestWordWidth, double available, double minimum) {
    // Takes width as proportional to size: base 20 with a word 100 wide and 80 available gives 16.
    if (longestWordWidth > 0 && available < longestWordWidth)
        return std::max(base * available / longestWordWidth, minimum);
    return base;
}

}  // namespace whiskerly
