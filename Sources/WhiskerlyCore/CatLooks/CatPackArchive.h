#pragma once

#include "CatPacks/MemoryPackSource.h"
#include "CatPacks/CatPackSource.h"

#include <QByteArray>
#include <expected>

namespace whiskerly {

// The ".pcat" container: a 4-byte big-endian index length, a JSON index {name, files:
// [{name, offset, length}]} in name order, then every file's bytes back to back.
namespace CatPackArchive {

enum class ArchiveError { badContainer };

inline constexpr qint64 maxContainerBytes = 134'217'728;  // 128 MiB
inline constexpr qint64 maxIndexBytes = 1'048'576;        // 1 MiB

// Every fault of the container is `badContainer`. Each file is copied into its own buffer.
[[nodiscard]] std::expected<MemoryPackSource, ArchiveError> unpack(const QByteArray& container);

// The maker's side: every file the source lists. Does not check the size limits.
[[nodiscard]] std::expected<QByteArray, ArchiveError> pack(const CatPackSource& source);

}  // namespace CatPackArchive
}  // namespace whiskerly
