#pragma once

#include "CatPose.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace whiskerly {

// One drawn frame of a clip, named as it is stored ("walk_003", "idle_blink_000").
struct CatClipFrame {
    QString name;
    CatPose pose;
};

// One clip: the frames it draws and the order they play in (a frame may play several times).
struct CatClip {
    QString name;
    double fps = 12;
    bool loop = true;
    QVector<CatClipFrame> frames;
    QStringList play;
};

// Every clip of the built-in cat, the same for every look.
class CatClips {
public:
    // Lengths here are in drawing units (see CatPainter::design).
    // Frames in one walk cycle and the ground the cat covers in it: during a stance a paw moves
    // back by exactly stride / walkFrames per frame, so it stays put while the cat advances.
    static constexpr int walkFrames = 20;
    static constexpr qreal walkStride = 72;
    // Share of the cycle each paw stands on the ground.
    static constexpr qreal walkStance = 0.62;

    static QVector<CatClip> all();
    // Length of the standing cat's torso, rump to chest, in canvas pixels.
    static qreal bodyLength();
    // Frames per second and looping of a clip, by name.
    static std::pair<double, bool> rate(const QString& clip);
    // Paw centres of the walk cycle relative to the standing pose, for checks: frame → leg → x.
    static QVector<std::array<qreal, 4>> walkPawX();
};

}  // namespace whiskerly
