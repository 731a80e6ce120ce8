#pragma once

#include "AppArtTable.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace whiskerly {

// Writes the application's art below a resource folder: AppArt/ (stills, scenes and the
// desktop stages), AppArt/Animations/ (frame sequences), AppArt/AppIcon/ and icons/hicolor/
// (the icon in its sizes, from the SVG).
class AppArtWriter {
public:
    struct Written {
        QString path;   // relative to the resource folder
        QImage image;   // a small copy of what was drawn, for the contact sheet
    };

    AppArtWriter(QString root, QString iconSvg, int jobs) : root_(std::move(root)), iconSvg_(std::move(iconSvg)), jobs_(jobs) {}

    // Only these art names (stills, "home-scene", "share-scene", "desktop-stage", "icons"); all when empty.
    void setOnly(const QStringList& names) { only_ = names; }

    // False with a message on stderr when a file could not be drawn or written. Every written
    // picture is in `written`, in a fixed order.
    bool write(QVector<Written>& written) const;

private:
    bool wants(const QString& name) const { return only_.isEmpty() || only_.contains(name); }

    QString root_;
    QString iconSvg_;
    int jobs_;
    QStringList only_;
};

}  // namespace whiskerly
