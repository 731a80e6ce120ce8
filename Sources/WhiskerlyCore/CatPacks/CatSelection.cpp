/*
 * Puts looks in the order shown to the user, and falls back to the head of that order when a
 * stored id is no longer among the valid ones.
 */
#include "CatPacks/CatSelection.h"

#include <QCollator>
#include <algorithm>

namespace whiskerly::CatSelection {

namespace {

size_t rank(const QString& id) {
    for (size_t i = 0; i < preferredOrder.size(); ++i)
        if (id == QLatin1String(preferredOrder[i])) return i;
    // An unlisted id ranks one past the last listed index, so all such looks tie here and are
    // ordered by name instead.
    return preferredOrder.size();
}

}  // namespace

std::vector<CatCatalogEntry> sorted(std::vector<CatCatalogEntry> entries) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(entries.begin(), entries.end(), [&](const CatCatalogEntry& a, const CatCatalogEntry& b) {
        const size_t ra = rank(a.id), rb = rank(b.id);
        if (ra != rb) return ra < rb;
        const int names = collator.compare(a.displayName, b.displayName);
        if (names != 0) return names < 0;
        // Ids settle names the collator treats as equal, such as "Tom" and "tom".
        return a.id < b.id;
    });
    return entries;
}

std::optional<QString> resolve(const QString& storedID, const std::vector<CatCatalogEntry>& valid) {
    if (valid.empty()) return std::nullopt;
    for (const auto& entry : valid)
        if (entry.id == storedID) return storedID;
    return sorted(valid).front().id;
}

}  // namespace whiskerly::CatSelection
