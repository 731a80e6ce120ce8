/*
 * Keeps the downloaded looks on disk and in an in-memory index: the constructor loads the index,
 * packs() turns its records into packs, and install() and remove() change files and index
 * together. Sources are made at the first listing and shared through a map keyed by pack file
 * name, so later listings hand out the same object. Order matters: install() moves a new pack into
 * place before writing the index, and old pack files are deleted only after that write has been
 * tried.
 */
#include "CatLooks/InstalledLooks.h"

#include "CatPacks/PackFileName.h"
#include "Platform/AtomicFile.h"
#include "Platform/IsoDate.h"
#include "Platform/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace whiskerly {

QString toString(InstallError error) {
    switch (error) {
    case InstallError::previewNotWritten: return QStringLiteral("the preview could not be written");
    case InstallError::packNotMoved: return QStringLiteral("the pack could not be moved into place");
    case InstallError::indexNotWritten: return QStringLiteral("installed.json could not be written");
    }
    return QString();
}

InstalledLooks::InstalledLooks(QString root) : root_(std::move(root)) {
    QDir().mkpath(root_);
    QFile file(PackFileName::joined(root_, QStringLiteral("installed.json")));
    if (file.open(QIODevice::ReadOnly)) {
        // Negative means the whole file was unusable, positive counts the records skipped. A file
        // that cannot be opened leaves the index empty without a warning, as on a first run.
        int dropped = 0;
        index_ = InstalledLooksIndex::decode(file.readAll(), &dropped);
        if (dropped < 0)
            qCWarning(Log::catlooks) << "installed.json does not decode; no downloaded looks";
        else if (dropped > 0)
            qCWarning(Log::catlooks) << "installed.json:" << dropped << "damaged records left out";
    }
    // Staged previews get their partial names in this same folder, so the sweep runs here, before
    // install() can have one pending.
    AtomicFile::removeLeftoverPartials(root_);
}

std::vector<CatPack> InstalledLooks::packs() {
    std::vector<CatPack> result;
    for (const InstalledLook& record : index_.looks) {
        const QString path = PackFileName::joined(root_, record.file);
        // The record is skipped, not dropped, so the look is listed again if its file comes back.
        if (!QFileInfo::exists(path)) continue;
        auto& source = sources_[record.file];
        if (!source) source = std::make_shared<FilePackSource>(record.id, path);
        // The hash makes the identity change when a pack is replaced under the same file name.
        result.push_back(CatPack{record.manifest, source,
                                 QStringLiteral("installed:%1#%2").arg(record.file, record.sha256),
                                 PackFileName::joined(root_, record.previewFile), false});
    }
    return result;
}

void InstalledLooks::releaseAll(const std::optional<QString>& except) {
    // The map's keys are file names, so `except`, a look's id, is compared with the source's name.
    for (auto& [file, source] : sources_)
        if (!except || source->name() != *except) source->release();
}

bool InstalledLooks::writeIndex() const {
    const auto written = AtomicFile::write(PackFileName::joined(root_, QStringLiteral("installed.json")), index_.encoded());
    if (!written)
        qCWarning(Log::catlooks).noquote() << "installed.json not written:" << AtomicFile::toString(written.error());
    return written.has_value();
}

void InstalledLooks::removeFiles(const InstalledLook& record) {
    QFile::remove(PackFileName::joined(root_, record.file));
    // Versions of a look share one preview name, built from the id alone. After an update from
    // "a1" to "a2" the id is still in the index and the preview stays; after remove() it is not,
    // and the preview goes too.
    if (!index_.look(record.id)) QFile::remove(PackFileName::joined(root_, record.previewFile));
    // Drops only the map's reference; a pack handed out earlier still holds its source.
    sources_.erase(record.file);
}

void InstalledLooks::remove(const QString& id) {
    // The record must leave the index first, since removeFiles() keeps the preview of an id still
    // listed. A failed index write does not stop the deletion: packs() passes over a record
    // without a file.
    const auto removed = index_.remove(id);
    if (!removed) return;
    (void)writeIndex();
    removeFiles(*removed);
}

std::expected<void, InstallError> InstalledLooks::install(const QString& package, const CatCatalog::Look& look,
                                                          const CatManifest& manifest, const QByteArray& preview,
                                                          Date now) {
    // The preview waits beside its place until the pack is in: a refused move leaves the
    // installed version's preview as it was.
    const QString previewPath = PackFileName::joined(root_, previewName(look.id));
    const QString stagedPreview = AtomicFile::partialPath(root_);
    {
        QFile staged(stagedPreview);
        // The flush brings out a write error, such as a full disk, while the install can still be
        // refused.
        if (!staged.open(QIODevice::WriteOnly) || staged.write(preview) != preview.size() || !staged.flush()) {
            staged.close();
            QFile::remove(stagedPreview);
            return std::unexpected(InstallError::previewNotWritten);
        }
    }
    // One rename over the target replaces an earlier pack of the same name atomically, so a
    // failure never leaves a record pointing at nothing.
    const QString target = PackFileName::joined(root_, look.pack.file);
    // QFile::rename() would refuse an existing target. A plain rename cannot cross file systems,
    // so `package` must lie on the same one as `root_`.
    if (std::rename(QFile::encodeName(package).constData(), QFile::encodeName(target).constData()) != 0) {
        qCWarning(Log::catlooks).noquote() << "Moving" << look.id << "into place failed:" << std::strerror(errno);
        QFile::remove(stagedPreview);
        return std::unexpected(InstallError::packNotMoved);
    }
    // The same pack name may now hold other bytes: an opened copy of the old ones must go.
    sources_.erase(look.pack.file);
    // The new pack is already in place, so a preview that cannot follow is logged and the install
    // goes on.
    if (std::rename(QFile::encodeName(stagedPreview).constData(), QFile::encodeName(previewPath).constData()) != 0) {
        qCWarning(Log::catlooks).noquote() << "Preview of" << look.id << "not placed:" << std::strerror(errno);
        QFile::remove(stagedPreview);
    }

    // Copied before record() changes the index, because the old file name is needed afterwards.
    const std::optional<InstalledLook> previous =
        index_.look(look.id) ? std::optional<InstalledLook>(*index_.look(look.id)) : std::nullopt;
    index_.record(InstalledLook{look.id, look.pack.file, look.pack.sha256, look.pack.bytes, previewName(look.id),
                                manifest, IsoDate::floored(now)});
    // The file on disk still names the previous version: its pack stays until it is rewritten.
    if (!writeIndex()) return std::unexpected(InstallError::indexNotWritten);
    // With an unchanged name the rename has already replaced the old pack, and removing it here
    // would delete the new one.
    if (previous && previous->file != look.pack.file) removeFiles(*previous);
    return {};
}

}  // namespace whiskerly
