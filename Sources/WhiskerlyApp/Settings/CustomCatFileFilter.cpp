/*
 * Decides row by row what a file panel shows, letting folders through and judging everything else
 * by its path.
 */
#include "Settings/CustomCatFileFilter.h"

#include "CatLooks/CustomCatFile.h"

#include <QFileInfo>
#include <QFileSystemModel>

namespace whiskerly {

bool CustomCatFileFilter::shouldEnable(const QString& path) {
    const QFileInfo info(path);
    if (info.exists() && info.isDir()) return true;
    return CustomCatFile::isCustomCatFile(path);
}

bool CustomCatFileFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    if (const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel())) {
        // The file system model knows its own folders, so only its other rows need shouldEnable.
        // Any other source model has to supply FilePathRole.
        if (files->isDir(index)) return true;
        return shouldEnable(files->filePath(index));
    }
    return shouldEnable(index.data(QFileSystemModel::FilePathRole).toString());
}

}  // namespace whiskerly
