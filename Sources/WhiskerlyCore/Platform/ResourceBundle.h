#pragma once

#include <QString>
#include <QStringList>
#include <expected>

namespace whiskerly {

enum class ResourceBundleError { notFound };

// The application's resources: art, sounds and looks. Generated art lives in the build folder's
// "Resources", hand-made files in the source tree's; an installed copy lives in the share folder.
// Lookups search the roots in order and answer the first existing path.
class ResourceBundle {
public:
    explicit ResourceBundle(QStringList roots) : roots_(std::move(roots)) {}

    // What decides the roots. `locate()` fills it from the environment and the compiled-in folders.
    struct Location {
        // WHISKERLY_RESOURCES, a colon-separated list; empty when unset.
        QString override;
        // The folder of the running executable; empty when unknown.
        QString executableFolder;
        // The build folder the program was built in, and its generated and source resources.
        QString buildFolder;
        QString generatedResources;
        QString sourceResources;
        // The share folder the build was configured to install into.
        QString installedResources;
    };

    // The override when set. Else, run from its own build folder, the generated and source
    // resources. Else (installed) only the prefix's: <executable>/../share/mewtide/Resources,
    // so that a moved prefix works, or the compiled-in install folder; a checkout that happens
    // to exist never mixes in. Roots that are no folder are dropped.
    [[nodiscard]] static std::expected<ResourceBundle, ResourceBundleError> locate(const Location& location);
    [[nodiscard]] static std::expected<ResourceBundle, ResourceBundleError> locate();
    // The running program's location: WHISKERLY_RESOURCES, /proc/self/exe and the compiled-in folders.
    static Location current();
    // An installed copy: not run from its build folder, and its prefix's share folder beside
    // the executable, wherever the prefix lies (a moved prefix, the package's /usr).
    static bool runsInstalled(const Location& location);

    const QStringList& roots() const { return roots_; }
    // The first existing `relative` path below a root; empty when none has it.
    QString path(const QString& relative) const;
    // Every existing `relative` folder below the roots, in root order.
    QStringList folders(const QString& relative) const;

private:
    QStringList roots_;
};

}  // namespace whiskerly
