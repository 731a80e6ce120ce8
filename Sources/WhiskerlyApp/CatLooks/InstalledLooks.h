#pragma once

#include "CatLooks/CatCatalog.h"
#include "CatLooks/FilePackSource.h"
#include "CatLooks/InstalledLooksIndex.h"
#include "CatPacks/CatPack.h"
#include "Platform/Date.h"

#include <QByteArray>
#include <QString>
#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace whiskerly {

enum class InstallError { previewNotWritten, packNotMoved, indexNotWritten };
QString toString(InstallError error);

// The downloaded looks of one channel: their pack files, previews and "installed.json" in
// `root`, and one lazily opened source per pack file. Main thread only; the sources it hands
// out carry their own lock.
class InstalledLooks {
public:
    // Creates the folder, reads the index and deletes leftovers of interrupted downloads.
    explicit InstalledLooks(QString root);

    const QString& root() const { return root_; }
    const InstalledLooksIndex& index() const { return index_; }

    // One pack per record whose pack file exists; reads nothing else. Identity:
    // "installed:<file>#<sha256>".
    std::vector<CatPack> packs();
    // Releases the opened files of every look but `except`.
    void releaseAll(const std::optional<QString>& except);
    // The record, its pack file, its preview and its source; nothing for an id not installed.
    void remove(const QString& id);
    // Installs a checked pack: the preview, then one rename of the package over the pack's
    // place, then the record. A failure before the rename changes nothing on disk or in the
    // index; a failed index write keeps the new record in memory only.
    [[nodiscard]] std::expected<void, InstallError> install(const QString& package, const CatCatalog::Look& look,
                                                            const CatManifest& manifest, const QByteArray& preview,
                                                            Date now);

    static QString previewName(const QString& id) { return id + QStringLiteral("-preview.png"); }

private:
    void removeFiles(const InstalledLook& record);
    bool writeIndex() const;

    QString root_;
    InstalledLooksIndex index_;
    std::map<QString, std::shared_ptr<FilePackSource>> sources_;  // by pack file name
};

}  // namespace whiskerly
