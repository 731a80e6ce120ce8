#pragma once

#include "CatPacks/CatManifest.h"
#include "CatPacks/CatPackSource.h"

#include <QString>
#include <memory>
#include <optional>

namespace whiskerly {

// One loaded look: a validated manifest with the file set it was read from.
struct CatPack {
    CatManifest manifest;
    std::shared_ptr<const CatPackSource> source;
    // Names this copy of the look: the folder's path for built-in looks, "installed:..." or
    // "custom:..." for the others. The renderer rebuilds its textures when it changes.
    QString identity;
    std::optional<QString> previewFile;
    bool isCustom = false;

    bool operator==(const CatPack& other) const { return identity == other.identity && manifest == other.manifest; }

    // The first frame of "idle", or "idle_000" when there is none; for still pictures.
    QString firstIdleFrame() const;
};

}  // namespace whiskerly
