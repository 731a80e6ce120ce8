#pragma once

#include "CatPacks/CatManifest.h"

#include <optional>

namespace whiskerly {

class ResourceBundle;

// The placeholder manifest drawn when no look can be: "cat.dev-placeholder.json" from the
// resources when it is there and valid, else the built-in one.
namespace BundledManifestLoader {

CatManifest loadDevPlaceholder(const std::optional<ResourceBundle>& bundle);

}  // namespace BundledManifestLoader
}  // namespace whiskerly
