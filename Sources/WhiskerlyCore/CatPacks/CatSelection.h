#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace whiskerly {

// What ordering and selection of looks work on: a look's id and display name.
struct CatCatalogEntry {
    QString id;
    QString displayName;
    bool operator==(const CatCatalogEntry&) const = default;
};

// The order in which pickers show looks, and the rule that turns a stored id into one to use.
namespace CatSelection {

inline constexpr std::array<const char*, 25> preferredOrder{
    "orange-tabby", "black-heart",  "white",        "white-black-patches", "blue-velvet",
    "brown-tabby",  "calico",       "sphynx",       "siberian",            "puspin",
    "ragdoll",      "persian",      "abyssinian",   "bengal",              "cornish-rex",
    "egyptian-mau", "oriental-shorthair", "sable-burmese", "siamese",      "maine-coon",
    "siberian-white", "chausie",    "scottish-fold", "somali",             "toyger",
};

// Listed ids first in list order, then by display name (case-insensitive, locale-aware),
// then by id; stable.
std::vector<CatCatalogEntry> sorted(std::vector<CatCatalogEntry> entries);

// The stored id when it is still valid, else the first valid look in display order; none
// when nothing is valid.
std::optional<QString> resolve(const QString& storedID, const std::vector<CatCatalogEntry>& valid);

}  // namespace CatSelection
}  // namespace whiskerly
