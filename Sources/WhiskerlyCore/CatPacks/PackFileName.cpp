#include "CatPacks/PackFileName.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace whiskerly::PackFileName {

namespace {

QString absoluteCleaned(const QString& path) {
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
}

// The canonical form of the deepest existing ancestor, with the missing rest appended, so a
// file that does not exist yet still resolves through its folder's links.
QString resolved(const QString& path) {
    QString cleaned = absoluteCleaned(path);
    QStringList missing;
    QString existing = cleaned;
    while (true) {
        const QFileInfo info(existing);
        if (info.exists() || info.isSymLink()) {
            QString canonical = info.canonicalFilePath();
            if (canonical.isEmpty()) return {};  // a dangling link leads nowhere we can vouch for
            for (auto it = missing.crbegin(); it != missing.crend(); ++it) canonical = joined(canonical, *it);
            return QDir::cleanPath(canonical);
        }
        const QString parent = QFileInfo(existing).path();
        if (parent == existing) return cleaned;
        missing.append(QFileInfo(existing).fileName());
        existing = parent;
    }
}

}  // namespace

bool isSafe(const QString& name) {
    if (name.isEmpty() || name == QStringLiteral(".")) return false;
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QStringLiteral("..")) &&
           !name.contains(QChar(0));
}

bool precedes(const QString& a, const QString& b) {
    const QList<uint> left = a.normalized(QString::NormalizationForm_C).toUcs4();
    const QList<uint> right = b.normalized(QString::NormalizationForm_C).toUcs4();
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
}

QString joined(const QString& folder, const QString& name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

bool isContained(const QString& path, const QString& folder) {
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path.startsWith(prefix) && path.size() > prefix.size();
}

bool isResolved(const QString& filePath, const QString& folderPath) {
    // An entry of the folder itself that is no link resolves to the folder's own resolution plus
    // its name, so it is inside whatever links lead to the folder. Every frame of a look is read
    // this way; resolving costs a lookup per path component and is left for the rest.
    const QString file = absoluteCleaned(filePath), folder = absoluteCleaned(folderPath);
    if (file != folder) {
        const QFileInfo entry(file);
        if (entry.path() == folder && !entry.isSymLink()) return true;
    }
    return isContained(resolved(filePath), resolved(folderPath));
}

}  // namespace whiskerly::PackFileName
