#pragma once

#include <QColor>
#include <QString>
#include <QVector>

namespace whiskerly {

// One built-in look: the same drawn cat in its own coat. Patches are placed in the coordinates
// of the part they sit on (see CatPainter), so they move with the cat.
struct CatLook {
    enum class Part { torso, head, tail, nearFront, nearHind, farFront, farHind, nearEar, farEar };

    // A blob of colour on one part. For tube parts (torso, tail, legs) x runs along the part
    // (0 = root, 1 = end) and y across it in radii (negative = top side); for the head x and y
    // are longitude and latitude in degrees (0, 0 = the middle of the face).
    struct Patch {
        Part part;
        QColor color;
        qreal x = 0;
        qreal y = 0;
        qreal w = 0;
        qreal h = 0;
    };

    QString id;
    QString displayName;
    QColor fur;        // main coat
    QColor outline;    // line colour around the cat
    QColor detail;     // lines drawn on the fur (closed eyes, whiskers); invalid = outline
    QColor belly;      // underside, chest and muzzle; invalid = same as fur
    QColor stripes;    // tabby stripes; invalid = none
    QColor points;     // darker face, ears, feet and tail (colour-point coats); invalid = none
    QColor socks;      // paws; invalid = none
    QColor tailTip;    // last part of the tail; invalid = none
    QColor tail;       // whole tail; invalid = fur
    QColor earFur;     // outer ear when it differs from the head; invalid = fur
    QColor nearEarFur; // one ear in its own colour (patched coats); invalid = earFur
    QColor innerEar;
    QColor nose;
    QColor iris;
    QColor blush;
    bool heart = false;  // a heart of belly colour on the flank
    QVector<Patch> patches;

    static QVector<CatLook> builtIn();
};

}  // namespace whiskerly
