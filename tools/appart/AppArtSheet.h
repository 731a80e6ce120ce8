#pragma once

#include "AppArtWriter.h"

#include <QImage>
#include <QVector>

namespace whiskerly {

// One picture of every written file, each on a checker board (so transparency shows) with its
// file name under it: for looking the art over after a change.
namespace AppArtSheet {

QImage draw(const QVector<AppArtWriter::Written>& written);

}  // namespace AppArtSheet

}  // namespace whiskerly
