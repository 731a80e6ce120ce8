#pragma once

#include "CatPacks/CatFrameReader.h"

namespace whiskerly {

// Picture sizes and decode checks over Qt's image readers, for checking the written looks.
class ImageFrameReader final : public CatFrameReader {
public:
    std::optional<CatFrameInfo> info(const QByteArray& bytes) const override;
    bool decodes(const QByteArray& bytes) const override;
};

}  // namespace whiskerly
