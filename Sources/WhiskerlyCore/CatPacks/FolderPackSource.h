#pragma once

#include "CatPacks/CatPackSource.h"

#include <QString>

namespace whiskerly {

// A look read from a folder on disk. Holds nothing but the path; may be used from any thread.
class FolderPackSource final : public CatPackSource {
public:
    // Files larger than this are refused: no picture or manifest of a look comes near it.
    static constexpr qint64 maxFileBytes = 134'217'728;

    explicit FolderPackSource(QString folder);

    QString folder() const { return folder_; }
    // The folder's last path component.
    QString name() const override;
    // Every entry except names beginning with "."; empty when the folder cannot be listed.
    std::vector<QString> fileNames() const override;
    // None unless the name is safe and the file, links resolved, lies inside the folder.
    std::optional<QByteArray> data(const QString& name) const override;
    // As data(), but reading at most `limit` + 1 bytes: a caller with a tighter limit than
    // maxFileBytes can tell a file over it without reading it whole.
    std::optional<QByteArray> data(const QString& name, qint64 limit) const;

private:
    QString folder_;
};

}  // namespace whiskerly
