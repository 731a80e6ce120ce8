#include "Focus/FocusShortcut.h"

#include <QStringView>
#include <algorithm>

namespace whiskerly::FocusShortcut {

namespace {

// [+-]?[0-9]+ within 64 bits. QString::toLongLong alone also accepts blanks around the digits.
bool isCopyNumber(QStringView text) {
    QStringView digits = text;
    if (!digits.isEmpty() && (digits.front() == u'+' || digits.front() == u'-')) digits = digits.sliced(1);
    if (digits.isEmpty()) return false;
    if (!std::ranges::all_of(digits, [](QChar c) { return c >= u'0' && c <= u'9'; })) return false;
    bool fits = false;
    static_cast<void>(text.toLongLong(&fits));
    return fits;
}

}  // namespace

std::optional<QString> name(const std::vector<QString>& installed) {
    for (const QLatin1String base : baseNames) {
        if (std::ranges::find(installed, base) != installed.end()) return QString(base);
        const QString prefix = base + u' ';
        std::optional<QString> first;
        for (const QString& candidate : installed) {
            if (!candidate.startsWith(prefix) || !isCopyNumber(QStringView(candidate).sliced(prefix.size())))
                continue;
            if (!first || candidate < *first) first = candidate;
        }
        if (first) return first;
    }
    return std::nullopt;
}

}  // namespace whiskerly::FocusShortcut
