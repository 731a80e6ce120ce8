/*
 * Renders a self-check item as text by testing which alternative its variant holds.
 */
#include "App/SelfCheckItem.h"

namespace whiskerly {

namespace {

QString quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

}  // namespace

QString toString(const SelfCheckItem& item) {
    if (const auto* look = std::get_if<SelfCheckItem::ChosenLook>(&item.value))
        return QStringLiteral("chosenLook(id: %1)").arg(quoted(look->id));
    if (const auto* art = std::get_if<SelfCheckItem::PageArt>(&item.value))
        return QStringLiteral("pageArt(%1)").arg(quoted(art->missing));
    if (std::holds_alternative<SelfCheckItem::BundledLook>(item.value)) return QStringLiteral("bundledLook");
    // Reached by elimination: an alternative added to the variant would print as this until it has
    // its own test above.
    return QStringLiteral("settingsFile");
}

}  // namespace whiskerly
