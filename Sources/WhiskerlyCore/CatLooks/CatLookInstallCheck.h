#pragma once

#include "CatLooks/CatCatalog.h"
#include "CatLooks/InstalledLooksIndex.h"
#include "CatPacks/CatFrameReader.h"
#include "CatPacks/CatManifest.h"
#include "CatPacks/CatPackSource.h"
#include "CatPacks/CatPackValidator.h"

#include <QByteArray>
#include <QString>
#include <expected>
#include <optional>
#include <variant>

namespace whiskerly {

// The checks a downloaded look passes: once when its pack arrives, and at launch before it is
// drawn. Pure functions; any thread.
namespace CatLookInstallCheck {

struct Problem {
    enum class Kind { invalidLook, wrongSize, wrongChecksum, cannotOpen, missingFile };
    Kind kind = Kind::cannotOpen;
    std::optional<CatPackError> look;  // invalidLook

    static Problem invalidLook(const CatPackError& error) { return {Kind::invalidLook, error}; }
    static Problem of(Kind kind) { return {kind, std::nullopt}; }
    bool operator==(const Problem&) const = default;
};

QString toString(const Problem& problem);

// The size the file system reports, -1 when it reports none.
qint64 fileSize(const QString& path);
QString sha256Hex(const QByteArray& bytes);
// Streamed in 1 MiB chunks; none when the file cannot be opened.
std::optional<QString> sha256Hex(const QString& path);

// A fresh download against its catalog entry: size, digest, container, then the whole look
// with every picture decoded. The first failure is the result.
[[nodiscard]] std::expected<CatManifest, Problem> verify(const QString& path, const CatCatalog::Look& look,
                                                         const CatFrameReader& reader);
// What the downloader installs: the checked manifest and the preview picture's bytes (empty
// when the pack has none), from one read and one unpack of the file.
struct CheckedLook {
    CatManifest manifest;
    QByteArray preview;
    bool operator==(const CheckedLook&) const = default;
};
[[nodiscard]] std::expected<CheckedLook, Problem> verifyWithPreview(const QString& path, const CatCatalog::Look& look,
                                                                    const CatFrameReader& reader);
// An installed look at launch: presence, size, digest, container, the look from picture
// headers, and a full decode of each clip's first frame only.
[[nodiscard]] std::expected<CatManifest, Problem> recheck(const InstalledLook& record, const QString& path,
                                                          const CatFrameReader& reader);

// The preview picture's bytes in an unpacked look: the manifest's preview, else the first idle
// frame, else "idle_000.png"; none when the source lacks that file.
std::optional<QByteArray> previewBytes(const CatManifest& manifest, const CatPackSource& source);

}  // namespace CatLookInstallCheck
}  // namespace whiskerly
