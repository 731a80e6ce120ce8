#pragma once

#include "CatClips.h"
#include "CatLook.h"

#include <QImage>
#include <QVector>

namespace whiskerly {

// Pictures for looking at the art: every drawn frame of a look, clip by clip, over the foot
// line; the walk cycle laid out as the cat moves over the ground; the puff frames.
class ContactSheet {
public:
    static QImage clips(const CatLook& look, const QVector<CatClip>& clips, int cell);
    // One row per walk frame, each shifted by the ground the cat has covered: planted paws
    // must stay on the same spot from row to row.
    static QImage walkStrip(const CatLook& look, const CatClip& walk);
    static QImage puff();
};

}  // namespace whiskerly
