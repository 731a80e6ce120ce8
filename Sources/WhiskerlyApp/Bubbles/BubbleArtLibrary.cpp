/*
 * Finds the bubble art folder, validates its manifest and keeps at most one decoded theme in
 * memory. A load reads on the serial queue, then hops to the main thread, where publish() stores
 * the result and starts decoding the current appearance's theme. That prewarm uses the same queue
 * and posts its theme back, while theme() decodes in place when the cache has no answer. Workers
 * get copies of their inputs and a QPointer that is tested only on the main thread, so the fields
 * need no lock.
 */
#include "Bubbles/BubbleArtLibrary.h"

#include "Bubbles/BubbleManifestValidator.h"
#include "CatPacks/BoundedRead.h"
#include "CatPacks/CatImageDecoder.h"
#include "CatPacks/PackFileName.h"
#include "Platform/Log.h"
#include "Platform/SerialQueue.h"
#include "Platform/SystemAppearance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>

namespace whiskerly {

namespace {

// Tried in this order inside each root before the next root is looked at.
const QStringList bubbleArtFolders = {QStringLiteral("Resources/Bubbles"), QStringLiteral("Bubbles")};

// Gives no size when the path fails the resolve check, which comes before the file is opened, or
// when the image header cannot be read.
std::optional<BubbleFrameSize> bubbleArtPixelSize(const QString& root, const QString& relative) {
    const QString path = QDir(root).filePath(relative);
    if (!PackFileName::isResolved(path, root)) return std::nullopt;
    const auto info = CatImageDecoder::infoAt(path);  // header only
    if (!info) return std::nullopt;
    return BubbleFrameSize{info->width, info->height};
}

}  // namespace

BubbleArtLibrary::BubbleArtLibrary(QStringList roots, SystemAppearance* appearance, QObject* parent)
    : QObject(parent),
      roots_(std::move(roots)),
      appearance_(appearance),
      queue_(std::make_unique<SerialQueue>(QStringLiteral("Whiskerly.bubbleArt"))) {}

BubbleArtLibrary::~BubbleArtLibrary() = default;

// The name is also the key into the manifest's themes, the cache and the warming set, so all three
// must go through here.
QString BubbleArtLibrary::themeName(ThemeAppearanceMode mode) {
    return mode == ThemeAppearanceMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
}

// The QPointer turns null if the appearance object is destroyed, which then reads as light.
ThemeAppearanceMode BubbleArtLibrary::currentAppearance() const {
    return appearance_ && appearance_->isDark() ? ThemeAppearanceMode::dark : ThemeAppearanceMode::light;
}

// The first entry is the only one, because both places that fill the map clear it first.
QString BubbleArtLibrary::cachedThemeName() const { return themes_.empty() ? QString() : themes_.begin()->first; }

bool BubbleArtLibrary::isWarming(ThemeAppearanceMode mode) const { return warming_.contains(themeName(mode)); }

// Every failure ends in nullopt after one log line: a missing folder is only information, while a
// folder that cannot be used is critical.
std::optional<BubbleArtLibrary::Loaded> BubbleArtLibrary::loadManifest(const QStringList& roots) {
    QString root;
    for (const QString& bundleRoot : roots) {
        for (const QString& folder : bubbleArtFolders) {
            const QString candidate = QDir(bundleRoot).filePath(folder);
            // The first that exists is the art, even when it turns out unusable.
            if (QFileInfo::exists(candidate)) {
                root = QFileInfo(candidate).absoluteFilePath();
                break;
            }
        }
        // The inner break leaves only the folder loop; this one keeps a later root from replacing
        // the find.
        if (!root.isEmpty()) break;
    }
    if (root.isEmpty()) {
        qCInfo(Log::assets) << "Bubble art: none bundled";
        return std::nullopt;
    }
    QFile file(QDir(root).filePath(QStringLiteral("bubble.json")));
    if (!file.open(QIODevice::ReadOnly)) {
        qCCritical(Log::assets).noquote() << QStringLiteral("Bubble art: invalid (%1)").arg(file.errorString());
        return std::nullopt;
    }
    // One byte past the limit is enough for the decoder to refuse an oversized manifest.
    const auto decoded = BubbleManifest::decode(readAtMost(file, BubbleManifest::maxFileBytes));
    if (!decoded) {
        qCCritical(Log::assets).noquote() << QStringLiteral("Bubble art: invalid (%1)").arg(decoded.error());
        return std::nullopt;
    }
    // The validator asks once per listed frame; each file is measured once.
    std::map<QString, std::optional<BubbleFrameSize>> measured;
    const auto valid = BubbleManifestValidator::validate(*decoded, [&root, &measured](const QString& relative) {
        // A file that could not be measured is remembered as nullopt too, so it is not opened
        // again.
        if (const auto known = measured.find(relative); known != measured.end()) return known->second;
        return measured.emplace(relative, bubbleArtPixelSize(root, relative)).first->second;
    });
    if (!valid) {
        qCCritical(Log::assets).noquote() << QStringLiteral("Bubble art: invalid (%1)").arg(valid.error().describe());
        return std::nullopt;
    }
    qCInfo(Log::assets) << "Bubble art: valid";
    return Loaded{root, *valid};
}

void BubbleArtLibrary::load(std::function<void()> ready) {
    QPointer<BubbleArtLibrary> self(this);
    queue_->async([self, roots = roots_, ready = std::move(ready)]() mutable {
        auto loaded = loadManifest(roots);
        // Posted to qApp because the library may be gone when the worker finishes; `self` is then
        // checked on the main thread before use.
        QMetaObject::invokeMethod(
            qApp,
            [self, loaded = std::move(loaded), ready = std::move(ready)]() mutable {
                if (self) self->publish(std::move(loaded), std::move(ready));
            },
            Qt::QueuedConnection);
    });
}

// The root and manifest are set before prewarm(), which reads both and calls `ready` at once when
// there are none. The cache is emptied first, or a theme from an earlier load would count as
// already decoded.
void BubbleArtLibrary::publish(std::optional<Loaded> loaded, std::function<void()> ready) {
    root_ = loaded ? loaded->root : QString();
    manifest_ = loaded ? std::optional<BubbleManifest>(std::move(loaded->manifest)) : std::nullopt;
    themes_.clear();
    prewarm(currentAppearance(), std::move(ready));
    // The flag keeps a second load from connecting again, which would run two prewarms for each
    // change.
    if (appearance_ && !observing_) {
        observing_ = true;
        connect(appearance_, &SystemAppearance::darkChanged, this, [this] {
            // Queued, so the appearance is read when the call runs and not when the signal fires:
            // after a quick dark and back to light, both calls see light.
            QMetaObject::invokeMethod(this, [this] { prewarm(currentAppearance()); }, Qt::QueuedConnection);
        });
    }
}

// Does not look at the warming set. If a background decode of the same name ends later, it finds
// the name cached and its result is dropped.
std::optional<DrawnBubbleTheme> BubbleArtLibrary::theme(ThemeAppearanceMode mode) {
    if (!manifest_ || root_.isEmpty()) return std::nullopt;
    const QString name = themeName(mode);
    if (const auto cached = themes_.find(name); cached != themes_.end()) return cached->second;
    if (const auto spec = manifest_->themes.find(name); spec != manifest_->themes.end()) {
        auto decoded = DrawnBubbleTheme::decode(spec->second, root_, name,
                                                QSize(int(manifest_->canvasWidth), int(manifest_->canvasHeight)));
        if (decoded) {
            themes_.clear();
            themes_.emplace(name, *decoded);
            return decoded;
        }
    }
    qCCritical(Log::assets).noquote() << QStringLiteral("Bubble art: could not decode the %1 theme").arg(name);
    return std::nullopt;
}

void BubbleArtLibrary::prewarm(ThemeAppearanceMode mode, std::function<void()> then) {
    // Holds `then` by reference, so it may be used only on the early returns, before `then` is
    // moved into the queued work.
    const auto finish = [&then] {
        if (then) then();
    };
    if (!manifest_ || root_.isEmpty()) return finish();
    const QString name = themeName(mode);
    const auto spec = manifest_->themes.find(name);
    // A theme already being decoded also finishes at once: `then` does not wait for that decode.
    if (themes_.contains(name) || warming_.contains(name) || spec == manifest_->themes.end()) return finish();
    // Marked before queueing so that a second call does not decode the same theme. The mark is
    // removed whether or not decoding worked, which leaves a failed theme free to be tried again.
    warming_.insert(name);
    QPointer<BubbleArtLibrary> self(this);
    // The spec, root and canvas are copied because publish() can replace the manifest while the
    // worker runs.
    queue_->async([self, spec = spec->second, root = root_, name, mode,
                   canvas = QSize(int(manifest_->canvasWidth), int(manifest_->canvasHeight)),
                   then = std::move(then)]() mutable {
        auto decoded = DrawnBubbleTheme::decode(spec, root, name, canvas);
        QMetaObject::invokeMethod(
            qApp,
            [self, decoded = std::move(decoded), name, mode, then = std::move(then)]() mutable {
                if (!self) return;
                self->warming_.remove(name);
                // A late result for an appearance the desktop has left would evict the current
                // theme: only the current appearance's result is kept.
                if (decoded && !self->themes_.contains(name) && self->currentAppearance() == mode) {
                    self->themes_.clear();
                    self->themes_.emplace(name, std::move(*decoded));
                }
                // Runs even when the decode failed or its result was dropped, but not once the
                // library is gone.
                if (then) then();
            },
            Qt::QueuedConnection);
    });
}

}  // namespace whiskerly
