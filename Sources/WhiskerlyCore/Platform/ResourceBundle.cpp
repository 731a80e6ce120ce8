/*
 * Works out which folders hold the resources, then looks relative paths up in them. A Location
 * carries the facts of the running program, and locate() turns it into candidate folders by one of
 * three exclusive routes before keeping those that exist. Lookups ask the disk on each call and
 * trust the order of the roots, so that order decides which of two equally named files wins.
 */
#include "Platform/ResourceBundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace whiskerly {

namespace {

// True when `path` is `folder` or lies below it; both canonical, empty when missing.
bool isWithin(const QString& path, const QString& folder) {
    const QString canonicalPath = QFileInfo(path).canonicalFilePath();
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    if (canonicalPath.isEmpty() || canonicalFolder.isEmpty()) return false;
    // The added slash keeps a sibling out: "/a/build2" starts with "/a/build" but does not lie
    // below it.
    return canonicalPath == canonicalFolder || canonicalPath.startsWith(canonicalFolder + QLatin1Char('/'));
}

}  // namespace

std::expected<ResourceBundle, ResourceBundleError> ResourceBundle::locate(const Location& location) {
    QStringList candidates;
    if (!location.override.isEmpty()) {
        // An override is final: if none of its entries is a folder, the result is notFound, not a
        // fall back to the other routes.
        candidates = location.override.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    } else if (!location.buildFolder.isEmpty() && isWithin(location.executableFolder, location.buildFolder)) {
        // Generated resources come first, so path() prefers them when both folders hold the same
        // name.
        candidates = {location.generatedResources, location.sourceResources};
    } else {
        const QString prefixResources =
            location.executableFolder.isEmpty()
                ? QString()
                : QDir(location.executableFolder).filePath(QStringLiteral("../share/mewtide/Resources"));
        // One folder is chosen here, not two: the compiled-in folder counts only when the prefix
        // has no resources folder.
        candidates = {!prefixResources.isEmpty() && QFileInfo(prefixResources).isDir() ? prefixResources
                                                                                       : location.installedResources};
    }
    QStringList roots;
    for (const auto& candidate : candidates) {
        const QFileInfo info(candidate);
        if (!candidate.isEmpty() && info.isDir()) {
            const QString canonical = info.canonicalFilePath();
            // Comparing canonical paths makes a symbolic link and its target count as one root at
            // the earlier position, so folders() does not report the same folder twice.
            if (!roots.contains(canonical)) roots.append(canonical);
        }
    }
    if (roots.isEmpty()) return std::unexpected(ResourceBundleError::notFound);
    return ResourceBundle(roots);
}

ResourceBundle::Location ResourceBundle::current() {
    Location location;
    location.override = qEnvironmentVariable("WHISKERLY_RESOURCES");
    // /proc/self/exe also answers before a QCoreApplication exists.
    QString executable = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (executable.isEmpty() && QCoreApplication::instance()) executable = QCoreApplication::applicationFilePath();
    if (!executable.isEmpty()) location.executableFolder = QFileInfo(executable).absolutePath();
    location.generatedResources = QStringLiteral(WHISKERLY_GENERATED_RESOURCES);
    location.sourceResources = QStringLiteral(WHISKERLY_SOURCE_RESOURCES);
    // The last path component is cut off: "/b/Resources" gives "/b", which locate() and
    // runsInstalled() both test the executable against.
    location.buildFolder = QFileInfo(location.generatedResources).absolutePath();
    location.installedResources = QStringLiteral(WHISKERLY_INSTALLED_RESOURCES);
    return location;
}

std::expected<ResourceBundle, ResourceBundleError> ResourceBundle::locate() { return locate(current()); }

bool ResourceBundle::runsInstalled(const Location& location) {
    if (location.executableFolder.isEmpty()) return false;
    if (!location.buildFolder.isEmpty() && isWithin(location.executableFolder, location.buildFolder)) return false;
    return QFileInfo(QDir(location.executableFolder).filePath(QStringLiteral("../share/mewtide/Resources"))).isDir();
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
