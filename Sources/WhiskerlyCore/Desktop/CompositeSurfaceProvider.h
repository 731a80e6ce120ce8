#pragma once

#include "Desktop/SurfaceProvider.h"

#include <memory>

namespace whiskerly {

// Several providers asked in order; their surfaces concatenated in that order.
class CompositeSurfaceProvider final : public SurfaceProvider {
public:
    explicit CompositeSurfaceProvider(std::vector<std::shared_ptr<const SurfaceProvider>> providers);

    std::vector<Surface> currentSurfaces(const QString& screenID) const override;

    std::vector<std::shared_ptr<const SurfaceProvider>> providers;  // none of them null
};

}  // namespace whiskerly
