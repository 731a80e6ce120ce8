/*
 * Turns a symbol name into a tinted square picture and draws it. A paint works out how many device
 * pixels the box covers, takes the picture from the tinted cache, or else renders it from the
 * parsed SVG found in the search folders. Parsed files, tinted pictures and the folder list live
 * in one store shared by the whole process, without a lock, so calls belong on the GUI thread.
 */
#include "Theme/Symbol.h"

#include "Platform/Log.h"
#include "Platform/ResourceBundle.h"

#include <QCache>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>
#include <memory>
#include <optional>

namespace whiskerly::Symbol {

namespace {

struct SymbolStore {
    // Unset until first needed, which keeps "not located yet" apart from a list that is really
    // empty.
    std::optional<QStringList> folders;
    // Parsed files; a null entry remembers a name that cannot be drawn.
    QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
    // Each picture costs 1, so at most 256 stay; the least recently used is deleted first.
    QCache<QString, QPixmap> tinted{256};
};

SymbolStore& symbolStore() {
    static SymbolStore store;
    return store;
}

std::shared_ptr<QSvgRenderer> symbolRenderer(const QString& name) {
    SymbolStore& store = symbolStore();
    const auto found = store.renderers.constFind(name);
    // The entry found may be null: a name that failed once is not looked up on disk again until
    // the folders are set anew.
    if (found != store.renderers.constEnd()) return *found;
    std::shared_ptr<QSvgRenderer> renderer;
    // The name becomes a file name, so separators and a leading dot are refused: "../leaf" is
    // remembered as undrawable without touching the disk.
    const bool plainName = !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && !name.startsWith(u'.');
    if (plainName) {
        for (const QString& folder : searchFolders()) {
            const QString path = QDir(folder).filePath(name + QStringLiteral(".svg"));
            if (!QFileInfo::exists(path)) continue;
            auto candidate = std::make_shared<QSvgRenderer>(path);
            if (candidate->isValid()) renderer = candidate;
            else qCWarning(Log::assets) << "Symbol" << name << "is not a readable SVG";
            // The first folder that has the file decides, even if the file is broken; later
            // folders are not tried.
            break;
        }
    }
    store.renderers.insert(name, renderer);
    return renderer;
}

}  // namespace

void setSearchFolders(const QStringList& folders) {
    SymbolStore& store = symbolStore();
    // Once set, the list also stops the resource bundle from being located. Both caches hold
    // answers from the former folders, remembered failures included, so they are emptied with it.
    store.folders = folders;
    store.renderers.clear();
    store.tinted.clear();
}

QStringList searchFolders() {
    SymbolStore& store = symbolStore();
    if (!store.folders) {
        const auto bundle = ResourceBundle::locate();
        // A missing bundle is stored as an empty list, so it is located only once.
        store.folders = bundle ? bundle->folders(QStringLiteral("Symbols")) : QStringList();
    }
    return *store.folders;
}

bool exists(const QString& name) { return symbolRenderer(name) != nullptr; }

QPixmap pixmap(const QString& name, double pointSize, const QColor& tint, double devicePixelRatio) {
    const int side = qRound(pointSize * devicePixelRatio);
    if (side <= 0) return {};
    // The key holds the size in device pixels and the tint with its alpha: "leaf.fill" at 16
    // points, ratio 2, in opaque red gives "leaf.fill|32|ffff0000".
    const QString key = QStringLiteral("%1|%2|%3").arg(name).arg(side).arg(tint.rgba(), 8, 16, QLatin1Char('0'));
    SymbolStore& store = symbolStore();
    if (QPixmap* cached = store.tinted.object(key)) return *cached;
    const auto renderer = symbolRenderer(name);
    if (!renderer) return {};
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // The tinting below goes by alpha, so the image must start fully transparent.
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // The file's own aspect, centred in the square.
        QSizeF size = renderer->defaultSize();
        if (size.isEmpty()) size = QSizeF(side, side);
        // A 20 by 10 file in a 32 pixel square becomes 32 by 16, with 8 pixels left free above and
        // below.
        size.scale(side, side, Qt::KeepAspectRatio);
        renderer->render(&painter, QRectF(QPointF((side - size.width()) / 2, (side - size.height()) / 2), size));
        // SourceIn keeps the alpha already drawn and replaces its colour, so the file's own
        // colours do not matter, only its coverage.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), tint);
    }
    QPixmap result = QPixmap::fromImage(image);
    result.setDevicePixelRatio(devicePixelRatio);
    // The cache owns this copy and may delete it at a later insert, so callers get their own
    // QPixmap rather than a pointer into the cache.
    store.tinted.insert(key, new QPixmap(result));
    return result;
}

void paint(QPainter& painter, const QString& name, const QRectF& box, const QColor& tint) {
    const double side = qMin(box.width(), box.height());
    if (side <= 0) return;
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const double scale = painter.transform().isScaling() ? qMax(painter.transform().m11(), painter.transform().m22()) : 1.0;
    // An enlarged painter gets more pixels to stay sharp: 16 points at ratio 2 and scale 1.5 give
    // 48. A shrunk one keeps the unscaled density.
    const QPixmap image = pixmap(name, side, tint, ratio * qMax(1.0, scale));
    if (image.isNull()) return;
    // The target is in logical units and the source in the picture's own pixels, so the density
    // never changes the size drawn.
    painter.drawPixmap(QRectF(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), image,
                       QRectF(QPointF(0, 0), QSizeF(image.size())));
}

}  // namespace whiskerly::Symbol
