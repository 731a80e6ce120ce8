/*
 * Finds, decodes and caches the application's pictures, and frees the decoded ones when no window
 * uses them. Lookups go through the search folders in order and remember both hits and failures in
 * one shared store. Use objects count the visible windows that show art; holdWhileVisible()
 * attaches a watcher that holds one while its window is shown. When the count falls to zero, or
 * something is loaded while it is zero, a drop is queued for the next turn of the event loop, and
 * it is abandoned if a use has appeared by then.
 */
#include "Theme/ArtLibrary.h"

#include "Platform/ResourceBundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QSvgRenderer>
#include <QTimer>
#include <QWidget>
#include <malloc.h>
#include <memory>
#include <optional>

namespace whiskerly::ArtLibrary {

namespace {

// Far above the largest picture (1800 x 1200 pixels, 8.6 MB decoded); a file that claims more
// is damaged or not ours.
constexpr qint64 artByteLimit = 64LL * 1024 * 1024;

// The state shared by all functions here. Nothing locks it, so calls must stay on one thread.
struct ArtStore {
    // Unset until the first lookup; an empty list is a valid, remembered answer.
    std::optional<QStringList> folders;
    QHash<QString, QImage> stills;
    // Files that no folder could supply, kept so that repeated requests do not touch the disk
    // again. `frameless` does the same for animations.
    QSet<QString> missing;
    QHash<QString, std::vector<QImage>> frames;
    QSet<QString> frameless;
    QHash<QString, QImage> trims;
    // The number of living Use objects.
    int uses = 0;
    bool dropQueued = false;
};

ArtStore& artStore() {
    static ArtStore store;
    return store;
}

// The decoded pictures are large blocks: after freeing some, give their pages back, once per
// turn of the event loop however many went.
void trimSoon() {
    static bool queued = false;
    // The timer needs an application object; without one, nothing is queued.
    if (queued || !QCoreApplication::instance()) return;
    queued = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        queued = false;
        malloc_trim(0);
    });
}

void dropDecoded() {
    ArtStore& store = artStore();
    // Cleared before the early returns, otherwise no later drop could be queued.
    store.dropQueued = false;
    if (store.uses > 0) return;
    if (store.stills.isEmpty() && store.frames.isEmpty() && store.trims.isEmpty()) return;
    // Only pictures go. The lists of missing names stay, as they take little room and still hold.
    store.stills.clear();
    store.frames.clear();
    store.trims.clear();
    // The decoded pictures are large blocks; give their pages back at once.
    malloc_trim(0);
}

// Pictures loaded while no window shows art go at the next turn of the event loop, unless a
// window takes them up by then.
void dropWhenUnused() {
    ArtStore& store = artStore();
    if (store.uses > 0 || store.dropQueued) return;
    if (!QCoreApplication::instance()) return;
    store.dropQueued = true;
    QTimer::singleShot(0, QCoreApplication::instance(), dropDecoded);
}

QString animationFolder(const QString& folder) { return QDir(folder).filePath(QStringLiteral("Animations")); }

QString frameFile(const QString& name, int index) {
    return QStringLiteral("%1_%2@2x.png").arg(name).arg(index, 2, 10, QLatin1Char('0'));
}

// Holds a Use while its window is visible. As a child of the window it is deleted with it, which
// releases the use even without a hide event.
class UseWatcher final : public QObject {
public:
    explicit UseWatcher(QWidget* window) : QObject(window) {
        window->installEventFilter(this);
        // A window that is already visible may send no further show event, so its use starts at
        // once.
        if (window->isVisible()) use_ = std::make_unique<Use>();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent()) {
            if (event->type() == QEvent::Show && !use_) use_ = std::make_unique<Use>();
            else if (event->type() == QEvent::Hide) use_.reset();
        }
        // The events are only observed; the window still receives them.
        return false;
    }

private:
    std::unique_ptr<Use> use_;
};

// Tries two places relative to each resource root and returns the first drawing that exists, or an
// empty path.
QString packagingIconPath() {
    const auto bundle = ResourceBundle::locate();
    if (!bundle) return {};
    for (const QString& root : bundle->roots()) {
        for (const QString& relative : {QStringLiteral("../packaging/mewtide.svg"),
                                        QStringLiteral("../../icons/hicolor/scalable/apps/mewtide.svg")}) {
            const QString path = QDir(root).filePath(relative);
            if (QFileInfo::exists(path)) return QDir::cleanPath(path);
        }
    }
    return {};
}

}  // namespace

Use::Use() { ++artStore().uses; }

Use::~Use() {
    if (--artStore().uses == 0) dropWhenUnused();
}

void setSearchFolders(const QStringList& folders) {
    // The remembered failures are cleared with the pictures, since the new folders may hold what
    // the old ones lacked.
    ArtStore& store = artStore();
    store.folders = folders;
    store.stills.clear();
    store.missing.clear();
    store.frames.clear();
    store.frameless.clear();
    store.trims.clear();
}

QStringList searchFolders() {
    ArtStore& store = artStore();
    if (!store.folders) {
        const auto bundle = ResourceBundle::locate();
        // Folders under "Resources/AppArt" come before those under "AppArt", so their pictures
        // win.
        store.folders = bundle ? bundle->folders(QStringLiteral("Resources/AppArt")) + bundle->folders(QStringLiteral("AppArt"))
                               : QStringList();
    }
    return *store.folders;
}

QImage read(const QString& path) {
    if (!QFileInfo(path).isFile()) return {};
    QImageReader reader(path);
    const QSize size = reader.size();
    // The size comes from the file's header, before anything is decoded. Widening to 64 bits first
    // keeps the product from overflowing; 4096 x 4096 pixels reach the limit exactly and still
    // pass.
    if (!size.isValid() || qint64(size.width()) * size.height() * 4 > artByteLimit) return {};
    QImage image;
    // A picture whose decoded size differs from its header is refused as well.
    if (!reader.read(&image) || image.isNull() || image.size() != size) return {};
    // At ratio 2 a picture 200 pixels wide is laid out 100 units wide.
    if (QFileInfo(path).completeBaseName().endsWith(QLatin1String("@2x"))) image.setDevicePixelRatio(2);
    return image;
}

// The first folder with a readable picture wins. A failure is remembered until setSearchFolders(),
// so a file added later is not noticed before that.
QImage image(const QString& file) {
    ArtStore& store = artStore();
    if (const auto found = store.stills.constFind(file); found != store.stills.constEnd()) return *found;
    if (store.missing.contains(file)) return {};
    for (const QString& folder : searchFolders()) {
        const QImage loaded = read(QDir(folder).filePath(file));
        if (loaded.isNull()) continue;
        store.stills.insert(file, loaded);
        dropWhenUnused();
        return loaded;
    }
    store.missing.insert(file);
    return {};
}

QString stillFile(const QString& name, ThemeAppearanceMode mode) {
    return name + (mode == ThemeAppearanceMode::dark ? QStringLiteral("_dark@2x.png") : QStringLiteral("_light@2x.png"));
}

QImage still(const QString& name, ThemeAppearanceMode mode) { return image(stillFile(name, mode)); }

QImage sceneImage(HomeScene scene) { return image(HomeScenes::artName(scene) + QStringLiteral("@2x.jpg")); }

QImage shareImage(HomeScene scene) { return shareImage(scene, searchFolders()); }

QImage shareImage(HomeScene scene, const QStringList& folders) {
    // The name is the outer loop: a dedicated share picture in any folder goes before the plain
    // scene in an earlier one. These pictures are read afresh each time and bypass the store.
    for (const QString& file : {QStringLiteral("share-scene-") + toString(scene) + QStringLiteral("@2x.jpg"),
                                HomeScenes::artName(scene) + QStringLiteral("@2x.jpg")})
        for (const QString& folder : folders)
            if (QImage loaded = read(QDir(folder).filePath(file)); !loaded.isNull()) return loaded;
    return {};
}

QImage trimmed(const QImage& source) {
    // Pictures without 32-bit pixels or an alpha channel come back unchanged.
    if (source.isNull() || source.depth() != 32 || !source.hasAlphaChannel()) return source;
    // The data's own key: a picture made later at the same address is another picture.
    const QString key = QStringLiteral("trim-%1").arg(source.cacheKey());
    ArtStore& store = artStore();
    if (const auto found = store.trims.constFind(key); found != store.trims.constEnd()) return *found;

    const QImage pixels = source.format() == QImage::Format_ARGB32 || source.format() == QImage::Format_ARGB32_Premultiplied
                              ? source
                              : source.convertToFormat(QImage::Format_ARGB32);
    // The bounds start inverted, so the first visible pixel sets all four, and right stays -1 if
    // there is none.
    int left = pixels.width(), top = pixels.height(), right = -1, bottom = -1;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            // Alpha from 0 to 8 counts as empty, so a faint haze around the drawing does not widen
            // the crop.
            if (qAlpha(row[x]) < 9) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return source;
    // Both bounds are inclusive, hence the + 1: visible columns 3 to 7 give a width of 5.
    QImage cropped = source.copy(left, top, right - left + 1, bottom - top + 1);
    if (cropped.isNull()) return source;
    store.trims.insert(key, cropped);
    dropWhenUnused();
    return cropped;
}

std::vector<QImage> frames(const QString& name) {
    ArtStore& store = artStore();
    if (const auto found = store.frames.constFind(name); found != store.frames.constEnd()) return *found;
    if (store.frameless.contains(name)) return {};
    std::vector<QImage> sequence;
    for (const QString& folder : searchFolders()) {
        const QString animations = animationFolder(folder);
        // Numbering starts at 0 and the first missing or unreadable frame ends the sequence, so a
        // gap cuts off what follows it.
        for (int i = 0;; ++i) {
            const QImage frame = read(QDir(animations).filePath(frameFile(name, i)));
            if (frame.isNull()) break;
            sequence.push_back(frame);
        }
        // One folder supplies the whole sequence; frames from different folders are never mixed.
        if (!sequence.empty()) break;
    }
    if (sequence.empty()) {
        store.frameless.insert(name);
        return {};
    }
    store.frames.insert(name, sequence);
    dropWhenUnused();
    return sequence;
}

// Callers must drop their own copies first. Copies returned by frames() share pixel data with the
// store, and one such copy is enough to keep the sequence.
void releaseFrames(const QString& name) {
    ArtStore& store = artStore();
    const auto found = store.frames.find(name);
    if (found == store.frames.end()) return;
    // A frame shared with a slot or a caller is still in use: the whole sequence stays.
    for (QImage& frame : *found)
        if (!frame.isDetached()) return;
    store.frames.erase(found);
    trimSoon();
}

QImage appIcon() {
    const QImage drawn = image(QStringLiteral("AppIcon/AppIcon-512.png"));
    if (!drawn.isNull()) return drawn;
    // Looked up once per run, and an empty result is kept too.
    static const QString svg = packagingIconPath();
    QSvgRenderer renderer(svg);
    if (svg.isEmpty() || !renderer.isValid()) return {};
    QImage icon(512, 512, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    // Painting has to end before the image is handed out.
    painter.end();
    return icon;
}

QIcon windowIcon() {
    QIcon icon;
    if (const auto bundle = ResourceBundle::locate()) {
        // Up to 256: the window manager scales from there, and each size stays decoded in the icon.
        for (const int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
            // The build's Resources hold the sizes; an installed copy has them in the icon theme beside it.
            const QString relative = QStringLiteral("icons/hicolor/%1x%1/apps/mewtide.png").arg(side);
            // An empty path means this root layout lacks the size; a size found in neither place
            // is left out of the icon.
            QString path = bundle->path(relative);
            if (path.isEmpty()) path = bundle->path(QStringLiteral("../../") + relative);
            if (!path.isEmpty()) icon.addFile(QDir::cleanPath(path), QSize(side, side));
        }
    }
    // Only when no bitmap size was found does the scalable drawing serve instead.
    if (icon.isNull()) {
        const QString svg = packagingIconPath();
        if (!svg.isEmpty()) icon.addFile(svg);
    }
    return icon;
}

void holdWhileVisible(QWidget* widget) {
    if (!widget) return;
    QWidget* window = widget->window();
    static constexpr char watched[] = "whiskerlyArtUseWatcher";
    // The property marks a window that already has a watcher, so many art widgets in it, or
    // repeated shows, add only one use.
    if (window->property(watched).toBool()) return;
    window->setProperty(watched, true);
    new UseWatcher(window);
}

int useCount() { return artStore().uses; }

bool holdsDecodedArt() {
    const ArtStore& store = artStore();
    return !store.stills.isEmpty() || !store.frames.isEmpty() || !store.trims.isEmpty();
}

}  // namespace whiskerly::ArtLibrary
