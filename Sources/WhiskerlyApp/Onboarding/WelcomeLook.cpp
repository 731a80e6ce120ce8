/*
 * Finds a look's display name in the cat list and puts the right article before a name for use in
 * a sentence.
 */
#include "Onboarding/WelcomeLook.h"

#include "Settings/CatSettingsViewModel.h"

#include <algorithm>

namespace whiskerly::WelcomeLook {

std::optional<QString> name(const CatSettingsViewModel* cats, const QString& id) {
    if (!cats) return std::nullopt;
    const auto& entries = cats->cats();
    const auto entry = std::ranges::find(entries, id, &CatCatalogEntry::id);
    if (entry == entries.end()) return std::nullopt;
    return entry->displayName;
}

QString withArticle(const QString& name) {
    // An empty name yields a null character, which counts as no vowel; "orange tabby" becomes "an
    // orange tabby", its case kept.
    const QChar first = name.isEmpty() ? QChar() : name.front().toUpper();
    const bool vowel = QStringLiteral("AEIOU").contains(first) && !first.isNull();
    return (vowel ? QStringLiteral("an ") : QStringLiteral("a ")) + name;
}

}  // namespace whiskerly::WelcomeLook
