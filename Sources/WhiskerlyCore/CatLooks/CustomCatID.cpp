/*
 * Checks and mints the ids of custom looks. Both functions must agree on the shape: what `mint`
 * builds has to pass `isValid`, which the file reader and the index use to refuse ids.
 */
#include "CatLooks/CustomCatID.h"

#include "Platform/RandomSource.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace whiskerly::CustomCatID {

namespace {

bool isSlugCharacter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'); }
bool isHexDigit(QChar c) { return (c >= u'a' && c <= u'f') || (c >= u'0' && c <= u'9'); }

}  // namespace

bool isValid(const QString& id) {
    static const QString prefix = QStringLiteral("custom-");
    if (id.size() > maxLength || !id.startsWith(prefix)) return false;
    // The tail is fixed: "-" and six hex digits; what lies between is the slug.
    constexpr qsizetype tail = 7;
    // For "custom-cat-00ff12" this is 17 - 7 - 7 = 3. It can be negative for a short id, so the
    // test below must come before any indexing.
    const qsizetype slugLength = id.size() - prefix.size() - tail;
    if (slugLength < 1) return false;
    if (id[id.size() - tail] != u'-') return false;
    for (qsizetype i = id.size() - tail + 1; i < id.size(); ++i)
        if (!isHexDigit(id[i])) return false;
    const QStringView slug = QStringView(id).mid(prefix.size(), slugLength);
    if (slug.front() == u'-' || slug.back() == u'-') return false;
    for (qsizetype i = 0; i < slug.size(); ++i) {
        if (slug[i] == u'-') {
            // `i - 1` is in range: a hyphen at index 0 was refused above.
            if (slug[i - 1] == u'-') return false;
        } else if (!isSlugCharacter(slug[i])) {
            return false;
        }
    }
    return true;
}

QString mint(const QString& displayName, RandomSource& random) {
    QString slug;
    bool skipped = false;
    for (const char32_t scalar : displayName.toLower().toUcs4()) {
        const bool kept = (scalar >= U'a' && scalar <= U'z') || (scalar >= U'0' && scalar <= U'9');
        if (!kept) {
            skipped = true;
            continue;
        }
        // A hyphen is written only once another kept character follows, so runs collapse and the
        // ends stay bare: "Mr. Tom!" becomes "mr-tom".
        if (skipped && !slug.isEmpty()) slug.append(u'-');
        skipped = false;
        slug.append(QChar(char16_t(scalar)));
    }
    // The cut can fall right after a hyphen, which the trimming below removes.
    slug.truncate(maxSlugLength);
    while (slug.endsWith(u'-')) slug.chop(1);
    while (slug.startsWith(u'-')) slug.remove(0, 1);
    if (slug.isEmpty()) slug = QStringLiteral("cat");

    const double drawn = std::floor(random.nextDouble() * 4294967296.0);
    // A draw of exactly 1.0 would give 4294967296, one too many for 32 bits; the clamp brings it
    // to 4294967295.
    const auto value = std::uint32_t(std::clamp(drawn, 0.0, 4294967295.0));
    return QStringLiteral("custom-%1-%2").arg(slug).arg(value & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
}

}  // namespace whiskerly::CustomCatID
