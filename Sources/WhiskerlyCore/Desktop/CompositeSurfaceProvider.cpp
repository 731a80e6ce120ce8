/*
 * Merges the surfaces of several providers into one list, in provider order.
 */
#include "Desktop/CompositeSurfaceProvider.h"

#include <algorithm>
#include <utility>

namespace whiskerly {

CompositeSurfaceProvider::CompositeSurfaceProvider(std::vector<std::shared_ptr<const SurfaceProvider>> providers)
    : providers(std::move(providers)) {
    // Must name the member through `this`, as the parameter of the same name has been moved from.
    std::erase(this->providers, nullptr);
}

std::vector<Surface> CompositeSurfaceProvider::currentSurfaces(const QString& screenID) const {
    std::vector<Surface> surfaces;
    for (const auto& provider : providers) {
        // The list is a public member, so a null may be put in after construction.
        if (!provider) continue;
        auto more = provider->currentSurfaces(screenID);
        surfaces.insert(surfaces.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    return surfaces;
}

}  // namespace whiskerly
