/*
 * Takes the still frame's name from the manifest alone, without asking the source whether that
 * file exists.
 */
#include "CatPacks/CatPack.h"

namespace whiskerly {

QString CatPack::firstIdleFrame() const {
    const auto* idle = manifest.clip(QStringLiteral("idle"));
    if (!idle || idle->frames.empty()) return QStringLiteral("idle_000");
    return idle->frames.front();
}

}  // namespace whiskerly
