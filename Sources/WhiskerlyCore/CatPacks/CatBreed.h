#pragma once

#include <QString>
#include <optional>

namespace whiskerly {

// Breed labels and titles shown for the known look ids.
namespace CatBreed {

std::optional<QString> label(const QString& lookID);
// The display name, followed by the cat's given name in parentheses for the looks that have one.
QString title(const QString& lookID, const QString& displayName);

}  // namespace CatBreed
}  // namespace whiskerly
