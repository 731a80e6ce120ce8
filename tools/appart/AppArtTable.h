#pragma once

#include <QSize>
#include <QString>
#include <QVector>

namespace whiskerly {

// The things drawn around the cat in a still; each sits on the cat's ground line.
enum class ArtProp { cushion, bed, mat, rug, desk, none };
// Small marks beside the cat that say what the picture is about.
enum class ArtMark { none, sparkles, hearts, sleep, bubble, clock, yarn, bars, sun, drop, stars };

// One still of the application: drawn twice (light and dark), and, when `frames` is set, also
// as a frame sequence of a cat clip whose frame 00 is the still.
struct AppArt {
    QString name;
    QSize pixels;       // the largest use at 2x
    QString clip;       // the cat clip the pose (and the frames) come from
    int clipFrame = 0;  // the still's place in the clip's play order
    ArtProp prop = ArtProp::cushion;
    ArtMark mark = ArtMark::none;
    // Where the cat goes, in parts of the picture: left, top, width, height.
    double catLeft = 0.1, catTop = 0.08, catWidth = 0.8, catHeight = 0.84;
    int frames = 0;     // frame files in Animations/, 0 for none
    double fps = 0;     // for the contact sheet's notes only: the pages choose the rate
};

namespace AppArtTable {

QVector<AppArt> stills();
// The file of a still: "<name>_dark@2x.png" or "<name>_light@2x.png".
QString stillFile(const AppArt& art, bool dark);
// A frame file below Animations/: "<name>_NN@2x.png".
QString frameFile(const AppArt& art, int index);

// The scene pictures' sizes.
inline constexpr QSize homeScene{1672, 941};
inline constexpr QSize shareScene{1080, 1080};
inline constexpr QSize desktopStage{1280, 800};
inline constexpr int jpegQuality = 88;
inline constexpr int iconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

}  // namespace AppArtTable

}  // namespace whiskerly
