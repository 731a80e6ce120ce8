/*
 * Joins a fixed folder name to the user's generic data location, without creating anything on
 * disk.
 */
#include "Platform/DataFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace whiskerly {

QString dataFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Whiskerly"));
}

}  // namespace whiskerly
