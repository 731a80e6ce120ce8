/*
 * Builds a small look in memory for tests, with two clips of two frames each. The constructor
 * fills the manifest and the pictures, pack() turns their current state into archive bytes, and
 * look() derives a catalog entry from those bytes. A test can alter the manifest or files first,
 * but must do so before packing for the change to count.
 */
#pragma once

#include "CatLooks/CatCatalog.h"
#include "CatLooks/CatCatalogSigner.h"
#include "CatLooks/CatPackArchive.h"
#include "CatPacks/CatManifest.h"
#include "CatPacks/MemoryPackSource.h"
#include "Platform/Crypto.h"

#include "../CatPacks/FakeFrameReader.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <map>

namespace whiskerly::testing {

// A small valid look, its pack bytes and the catalog entry that names them; pictures are the
// fake reader's.
struct LookFixture {
    CatManifest manifest;
    std::map<QString, QByteArray> files;

    explicit LookFixture(const QString& id = QStringLiteral("night-siamese"), int canvas = 64) {
        manifest.id = id;
        manifest.displayName = QStringLiteral("Night Siamese");
        manifest.canvasPixels = {canvas, canvas};
        manifest.footAnchorNormalized = {0.5, 0.1};
        manifest.anchorOrigin = QStringLiteral("bottomLeft");
        manifest.supportsMirroring = true;
        manifest.clips["idle"] = {{"idle_000", "idle_001"}, 12, true, false};
        manifest.clips["walk"] = {{"walk_000", "walk_001"}, 24, true, false};
        manifest.fallbackClip = QStringLiteral("idle");
        // Manifest clips name frames without an extension, while the files in the pack carry
        // ".png".
        for (const char* frame : {"idle_000.png", "idle_001.png", "walk_000.png", "walk_001.png"})
            files[frame] = FakeFrameReader::picture(canvas, canvas);
    }

    // Works on a copy of the files, so cat.json is encoded afresh from the manifest at each call
    // and is not kept in the fixture.
    QByteArray pack() const {
        std::map<QString, QByteArray> all = files;
        all["cat.json"] = manifest.encoded();
        return *CatPackArchive::pack(MemoryPackSource(manifest.id, all));
    }

    // The entry a maker would publish for `packBytes`.
    CatCatalog::Look look(const QByteArray& packBytes) const {
        // File names carry the first 12 hex digits of the full digest stored beside them.
        const QString digest = Crypto::sha256Hex(packBytes);
        const QString previewDigest = Crypto::sha256Hex(files.at("idle_000.png"));
        return {manifest.id, manifest.displayName, 1,
                {manifest.id + "-" + previewDigest.left(12) + ".png", previewDigest},
                {manifest.id + "-" + digest.left(12) + ".pcat", packBytes.size(), digest}};
    }

    // True only if the file opened and took all the bytes.
    static bool write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }
};

}  // namespace whiskerly::testing
