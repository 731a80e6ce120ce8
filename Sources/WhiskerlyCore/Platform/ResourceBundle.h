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

    // WHISKERLY_RESOURCES (a colon-separated list) when set; else the build and source trees
    // when they exist; else the installed share folder.
    [[nodiscard]] static std::expected<ResourceBundle, ResourceBundleError> locate();

    const QStringList& roots() const { return roots_; }
    // The first existing `relative` path below a root; empty when none has it.
    QString path(const QString& relative) const;
    // Every existing `relative` folder below the roots, in root order.
    QStringList folders(const QString& relative) const;

private:
    QStringList roots_;
};

}  // namespace whiskerly
