/*
 * Checks pack files on disk, either as a fresh download against a catalog entry or as an installed
 * look against its record. Both paths compare size and digest first, then unpack the container
 * into memory and validate the look, so a damaged file is refused before its contents are
 * interpreted. They differ in depth: verifyWithPreview has every frame decoded, while recheck
 * settles for headers and one frame per clip. Each failure comes back as a Problem, and the first
 * one ends the check.
 */
#include "CatLooks/CatLookInstallCheck.h"

#include "CatLooks/CatPackArchive.h"
#include "CatPacks/PackFileName.h"
#include "Platform/Crypto.h"

#include <QFile>
#include <QFileInfo>

namespace whiskerly::CatLookInstallCheck {

QString toString(const Problem& problem) {
    switch (problem.kind) {
    case Problem::Kind::invalidLook:
        // A Problem built by hand as invalidLook without its error gives "invalidLook()" instead
        // of reading an empty optional.
        return QStringLiteral("invalidLook(%1)").arg(problem.look ? whiskerly::toString(*problem.look) : QString());
    case Problem::Kind::wrongSize: return QStringLiteral("wrongSize");
    case Problem::Kind::wrongChecksum: return QStringLiteral("wrongChecksum");
    case Problem::Kind::cannotOpen: return QStringLiteral("cannotOpen");
    case Problem::Kind::missingFile: return QStringLiteral("missingFile");
    }
    return QStringLiteral("cannotOpen");
}

// The -1 cannot equal a real size, so a missing file fails the size comparison in sizeAndDigest.
qint64 fileSize(const QString& path) {
    const QFileInfo info(path);
    return info.exists() ? info.size() : -1;
}

QString sha256Hex(const QByteArray& bytes) { return Crypto::sha256Hex(bytes); }

std::optional<QString> sha256Hex(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return Crypto::sha256Hex(file);
}

namespace {

// Loads the whole file into memory, so the callers run sizeAndDigest first. An unreadable file and
// a faulty container give the same cannotOpen.
std::expected<MemoryPackSource, Problem> unpacked(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::unexpected(Problem::of(Problem::Kind::cannotOpen));
    const QByteArray bytes = file.readAll();
    // readAll returns what it has read so far when an error occurs, so the error state must be
    // asked for; the bytes alone do not show it.
    if (file.error() != QFileDevice::NoError) return std::unexpected(Problem::of(Problem::Kind::cannotOpen));
    auto source = CatPackArchive::unpack(bytes);
    if (!source) return std::unexpected(Problem::of(Problem::Kind::cannotOpen));
    return std::move(*source);
}

// The size goes first because it needs no reading of the file. A file that cannot be opened has no
// digest and is reported as wrongChecksum, not as cannotOpen.
std::expected<void, Problem> sizeAndDigest(const QString& path, qint64 bytes, const QString& sha256) {
    if (fileSize(path) != bytes) return std::unexpected(Problem::of(Problem::Kind::wrongSize));
    if (sha256Hex(path).value_or(QString()) != sha256) return std::unexpected(Problem::of(Problem::Kind::wrongChecksum));
    return {};
}

}  // namespace

std::expected<CheckedLook, Problem> verifyWithPreview(const QString& path, const CatCatalog::Look& look,
                                                      const CatFrameReader& reader) {
    if (auto ok = sizeAndDigest(path, look.pack.bytes, look.pack.sha256); !ok) return std::unexpected(ok.error());
    const auto source = unpacked(path);
    if (!source) return std::unexpected(source.error());
    auto manifest = CatPackValidator::validate(*source, look.id, CatPackValidator::FrameCheck::fullDecode, reader);
    if (!manifest) return std::unexpected(Problem::invalidLook(manifest.error()));
    // The preview must be taken before the manifest is moved into the result on the next line. A
    // missing preview becomes an empty array and does not fail the look.
    QByteArray preview = previewBytes(*manifest, *source).value_or(QByteArray());
    return CheckedLook{std::move(*manifest), std::move(preview)};
}

// Runs the full check including the preview and drops the picture, so the two functions cannot
// come to different verdicts.
std::expected<CatManifest, Problem> verify(const QString& path, const CatCatalog::Look& look,
                                           const CatFrameReader& reader) {
    auto checked = verifyWithPreview(path, look, reader);
    if (!checked) return std::unexpected(checked.error());
    return std::move(checked->manifest);
}

std::expected<CatManifest, Problem> recheck(const InstalledLook& record, const QString& path,
                                            const CatFrameReader& reader) {
    // Tested ahead of the size; otherwise an absent file would be reported as wrongSize through
    // fileSize's -1.
    if (!QFileInfo::exists(path)) return std::unexpected(Problem::of(Problem::Kind::missingFile));
    if (auto ok = sizeAndDigest(path, record.bytes, record.sha256); !ok) return std::unexpected(ok.error());
    const auto source = unpacked(path);
    if (!source) return std::unexpected(source.error());
    auto manifest = CatPackValidator::validate(*source, record.id, CatPackValidator::FrameCheck::headersOnly, reader);
    if (!manifest) return std::unexpected(Problem::invalidLook(manifest.error()));
    // The headers-only validation decodes no picture data, so this samples one frame per clip: a
    // clip that starts with "idle_000" has "idle_000.png" decoded. Damage limited to a later
    // frame's picture data is not found here.
    for (const auto& [name, clip] : manifest->clips) {
        if (clip.frames.empty()) continue;
        const QString file = clip.frames.front() + QStringLiteral(".png");
        // The name comes from the manifest, so it is tested before the source is asked for it. An
        // unsafe name, an absent file and a broken picture all end as undecodableFrame.
        const auto bytes = PackFileName::isSafe(file) ? source->data(file) : std::nullopt;
        if (!bytes || !reader.decodes(*bytes))
            return std::unexpected(Problem::invalidLook(CatPackError::undecodableFrame(file)));
    }
    return std::move(*manifest);
}

// The choice of name is made once, with no second try: if the manifest names a preview that the
// source lacks, the result is none even when an idle frame exists.
std::optional<QByteArray> previewBytes(const CatManifest& manifest, const CatPackSource& source) {
    QString name;
    if (manifest.previewImage) {
        name = *manifest.previewImage;
    } else if (const auto* idle = manifest.clip(QStringLiteral("idle")); idle && !idle->frames.empty()) {
        name = idle->frames.front() + QStringLiteral(".png");
    } else {
        name = QStringLiteral("idle_000.png");
    }
    return source.data(name);
}

}  // namespace whiskerly::CatLookInstallCheck
