/*
 * Looks up fixed texts for known look ids in two small tables, by whole-string comparison from the
 * top. label() answers from the breed table and gives none for an unknown id, while title() always
 * gives a text, adding a given name where the second table has one.
 */
#include "CatPacks/CatBreed.h"

#include <array>
#include <utility>

namespace whiskerly::CatBreed {

namespace {

// Ids are unique but labels are not: "siberian" and "siberian-white" share one, so a label cannot
// lead back to its look.
constexpr std::array<std::pair<const char*, const char*>, 25> kLabels{{
    {"orange-tabby", "Orange tabby"},
    {"black-heart", "Mixed (Siberian + Siamese)"},
    {"white", "Mixed (Puspin + Siberian)"},
    {"white-black-patches", "Mixed (Puspin + Ragdoll)"},
    {"blue-velvet", "British Shorthair"},
    {"brown-tabby", "Brown tabby"},
    {"calico", "Calico"},
    {"sphynx", "Sphynx"},
    {"siberian", "Siberian"},
    {"puspin", "Puspin (Filipino street cat)"},
    {"ragdoll", "Ragdoll"},
    {"persian", "Persian"},
    {"abyssinian", "Abyssinian"},
    {"bengal", "Bengal"},
    {"cornish-rex", "Cornish Rex"},
    {"egyptian-mau", "Egyptian Mau"},
    {"oriental-shorthair", "Oriental Shorthair"},
    {"sable-burmese", "Burmese"},
    {"siamese", "Siamese"},
    {"maine-coon", "Maine Coon"},
    {"siberian-white", "Siberian"},
    {"chausie", "Chausie"},
    {"scottish-fold", "Scottish Fold"},
    {"somali", "Somali"},
    {"toyger", "Toyger"},
}};

// The three looks modelled on particular cats carry their names.
constexpr std::array<std::pair<const char*, const char*>, 3> kGivenNames{{
    {"black-heart", "Mochi"},
    {"white-black-patches", "Pepper"},
    {"siberian-white", "Yuki"},
}};

}  // namespace

std::optional<QString> label(const QString& lookID) {
    for (const auto& [id, text] : kLabels)
        if (lookID == QLatin1String(id)) return QString::fromUtf8(text);
    return std::nullopt;
}

// With the display name "Snow", the id "siberian-white" gives "Snow (Yuki)". The two-argument
// arg() fills both places in one pass, so a "%2" inside the display name stays as typed.
QString title(const QString& lookID, const QString& displayName) {
    for (const auto& [id, name] : kGivenNames)
        if (lookID == QLatin1String(id)) return QStringLiteral("%1 (%2)").arg(displayName, QString::fromUtf8(name));
    return displayName;
}

}  // namespace whiskerly::CatBreed
