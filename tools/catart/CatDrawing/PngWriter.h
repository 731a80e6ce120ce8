#pragma once

#include <QImage>
#include <QString>

namespace whiskerly {

// Writes PNGs for reading speed: the cat decodes every frame it plays. Without row filters and
// at light compression a frame reads in about 60 % of the time Qt's writer's files take (all
// filters, level 1), and the flat-coloured frames come out smaller too.
namespace PngWriter {

// False with a message on stderr, named after the running program, when the file could not be written.
bool save(const QImage& image, const QString& path);

}  // namespace PngWriter

}  // namespace whiskerly
