#pragma once

#include "CatClips.h"
#include "CatLook.h"
#include "CatPacks/CatManifest.h"

#include <QString>
#include <QVector>

namespace whiskerly {

// Writes the built-in looks ("Cats/<id>/cat.json" and one PNG per frame) and the puff cloud
// frames ("Effects/puff_000.png" …) below a resource folder.
class CatArtWriter {
public:
    CatArtWriter(QString root, int jobs) : root_(std::move(root)), jobs_(jobs) {}

    // False with a message on stderr when a file could not be written.
    bool write(const QVector<CatLook>& looks, const QVector<CatClip>& clips) const;

    static CatManifest manifest(const CatLook& look, const QVector<CatClip>& clips);

private:
    bool writeLookFolder(const CatLook& look, const QVector<CatClip>& clips) const;

    QString root_;
    int jobs_;
};

}  // namespace whiskerly
