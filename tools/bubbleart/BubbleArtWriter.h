#pragma once

#include "BubbleArt.h"

#include <QString>

namespace whiskerly {

// Writes "Bubbles/bubble.json" and the frames of every theme below a resource folder, then
// reads them back and checks them as the application will, and more: the text stays
// readable on the fills, nothing touches the canvas edge, a decoded theme stays small.
class BubbleArtWriter {
public:
    explicit BubbleArtWriter(QString resources) : root_(std::move(resources)) {}

    // False with a message on stderr when a file could not be written or a check failed.
    bool write() const;

    QString folder() const;

private:
    bool writeTheme(const BubblePalette& palette) const;
    bool check(const BubbleManifest& written) const;

    QString root_;
};

}  // namespace whiskerly
