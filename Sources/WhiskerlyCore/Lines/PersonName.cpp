/*
 * Splits a full name at runs of whitespace and returns the first word that isn't a title, so
 * "Prof. Dr. Ada Example" gives "Ada".
 */
#include "Lines/PersonName.h"

#include <QRegularExpression>
#include <QStringList>
#include <array>

namespace whiskerly {

namespace {

bool personNameIsTitle(QString word) {
    static const std::array<const char*, 6> titles{"dr", "mr", "mrs", "ms", "mx", "prof"};
    // Takes off one dot at most, and only from this copy; the caller returns the word as it was
    // written.
    if (word.endsWith(QLatin1Char('.'))) word.chop(1);
    word = word.toLower();
    for (const char* title : titles)
        if (word == QLatin1String(title)) return true;
    return false;
}

}  // namespace

QString PersonName::givenName(const QString& fullName) {
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QStringList words = fullName.split(spaces, Qt::SkipEmptyParts);
    for (const auto& word : words)
        if (!personNameIsTitle(word)) return word;
    return words.isEmpty() ? QString() : words.first();
}

}  // namespace whiskerly
