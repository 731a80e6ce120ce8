/*
 * Picks one command name from the installed list, taking base names in order of preference, so a
 * numbered copy of an earlier base wins over the plain name of a later one.
 */
#include "Focus/FocusShortcut.h"

#include "Platform/WholeNumber.h"

#include <QStringView>
#include <algorithm>

namespace whiskerly::FocusShortcut {

std::optional<QString> name(const std::vector<QString>& installed) {
    for (const QLatin1String base : baseNames) {
        if (std::ranges::find(installed, base) != installed.end()) return QString(base);
        const QString prefix = base + u' ';
        std::optional<QString> first;
        for (const QString& candidate : installed) {
            if (!candidate.startsWith(prefix) || !wholeNumber(QStringView(candidate).sliced(prefix.size())))
                continue;
            // Copies compare as text, not by number: "Mewtide Focus 10" comes before "Mewtide
            // Focus 2".
            if (!first || candidate < *first) first = candidate;
        }
        if (first) return first;
    }
    return std::nullopt;
}

}  // namespace whiskerly::FocusShortcut
