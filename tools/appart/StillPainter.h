#pragma once

#include "AppArtTable.h"
#include "ArtPalette.h"
#include "CatLook.h"
#include "CatPose.h"

#include <QImage>
#include <QRectF>
#include <QVector>

namespace whiskerly {

// Draws a still of the application: the orange tabby in one pose, on its prop, with its mark,
// on a transparent picture. The cat is fitted by the box that every pose of the picture fills
// together, so the frames of a sequence stand where the still stands.
class StillPainter {
public:
    StillPainter(const AppArt& art, const CatLook& look, const QVector<CatPose>& poses);

    QImage paint(const CatPose& pose, const ArtPalette& palette) const;

    // The drawn cat's bounds in design units (CatPainter::design), found by drawing it small.
    static QRectF catBounds(const CatLook& look, const CatPose& pose);

private:
    void paintProp(class QPainter& p, const ArtPalette& palette) const;
    void paintMark(QPainter& p, const ArtPalette& palette) const;
    QImage paintCat(const CatPose& pose, const ArtPalette& palette) const;

    AppArt art_;
    CatLook look_;
    // Design units to picture pixels.
    double scale_ = 1;
    QPointF offset_;
    QRectF catRect_;  // where the cat's bounds land, in pixels
    double ground_ = 0;
};

}  // namespace whiskerly
