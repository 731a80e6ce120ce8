#include "Platform/ResourceBundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace whiskerly {

std::expected<ResourceBundle, ResourceBundleError> ResourceBundle::locate() {
    QStringList candidates;
    const QString override = qEnvironmentVariable("WHISKERLY_RESOURCES");
    if (!override.isEmpty()) {
        candidates = override.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    } else {
        candidates = {QStringLiteral(WHISKERLY_GENERATED_RESOURCES), QStringLiteral(WHISKERLY_SOURCE_RESOURCES)};
        if (QCoreApplication::instance())
            candidates.prepend(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/mewtide/Resources")));
        candidates.append(QStringLiteral(WHISKERLY_INSTALLED_RESOURCES));
    }
    QStringList roots;
    for (const auto& candidate : candidates) {
        const QFileInfo info(candidate);
        if (info.isDir()) {
            const QString canonical = info.canonicalFilePath();
            if (!roots.contains(canonical)) roots.append(canonical);
        }
    }
    if (roots.isEmpty()) return std::unexpected(ResourceBundleError::notFound);
    return ResourceBundle(roots);
}

QString ResourceBundle::path(const QString& relative) const {
    for (const auto& root : roots_) {
        const QString candidate = QDir(root).filePath(relative);
        if (QFileInfo::exists(candidate)) return candidate;
    }
    return {};
}

QStringList ResourceBundle::folders(const QString& relative) const {
    QStringList found;
    for (const auto& root : roots_) {
        const QString candidate = QDir(root).filePath(relative);
        if (QFileInfo(candidate).isDir()) found.append(candidate);
    }
    return found;
}

}  // namespace whiskerly
