#pragma once

#include "Dashboard/HomeScene.h"
#include "Theme/Theme.h"

#include <QIcon>
#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

namespace whiskerly {

// The application's pictures by name, from Resources/AppArt: stills in a dark and a light
// variant, the time-of-day scenes, frame sequences below Animations/. Main thread only.
//
// A name without a file is probed once and stays missing for the run. Decoded pictures, frames
// and trims are kept only while some window shows art: every top-level window that shows art
// holds a `Use` while it is visible, and when the last one goes the decoded pictures are
// dropped and the freed memory handed back to the system.
namespace ArtLibrary {

// Counted while alive; not copyable.
class Use {
public:
    Use();
    ~Use();
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
};

// The one loader of art files: `file` is a whole file name ("popover-cat_dark@2x.png"). Null
// when no folder has a readable picture of that name; a damaged, truncated or oversized file
// counts as missing. "@2x" pictures have a device pixel ratio of 2.
QImage image(const QString& file);
// Decodes one file with the same limits as `image`, on any thread, keeping nothing: for checks
// that must not fill the library or hold the main thread.
QImage read(const QString& path);
// "<name>_dark@2x.png" or "<name>_light@2x.png": no variant stands in for the other.
QString stillFile(const QString& name, ThemeAppearanceMode mode);
QImage still(const QString& name, ThemeAppearanceMode mode);
QImage sceneImage(HomeScene scene);
// The share picture of the scene, else the scene's home picture, read from the files each time
// and never kept: a card is drawn once a share, and its picture is the largest the art has.
// With `folders` given (from searchFolders()) it may be read on any thread.
QImage shareImage(HomeScene scene);
QImage shareImage(HomeScene scene, const QStringList& folders);
// Cropped to its visible pixels (alpha 9 and above); the very same image when it has none, is
// not 32 bits deep or is null. Cached by the image's data.
QImage trimmed(const QImage& image);
// "<name>_00@2x.png", "_01" ... from the first folder that has frame 00; the first gap ends
// the sequence. Empty when there are none.
std::vector<QImage> frames(const QString& name);
// Forgets the decoded frames of `name` once nothing but the library holds them, even while
// windows show art, and hands the memory back at the next turn of the event loop: a page kept
// built but hidden then costs none of its frames. Still held frames stay.
void releaseFrames(const QString& name);

// The application's icon as a picture: AppIcon/AppIcon-512.png, else the packaging SVG.
QImage appIcon();
// The window icon in the sizes drawn for the icon theme, else the packaging SVG.
QIcon windowIcon();

// Makes the top-level window of `widget` hold a `Use` while it is visible; one watcher per window.
void holdWhileVisible(QWidget* widget);
int useCount();
// Whether any decoded picture, frame or trim is held.
bool holdsDecodedArt();

// Where art is looked for: the resource bundle's "Resources/AppArt" folders, then its "AppArt"
// folders. Setting them forgets everything, the missing names too (for tests).
void setSearchFolders(const QStringList& folders);
QStringList searchFolders();

}  // namespace ArtLibrary

}  // namespace whiskerly
