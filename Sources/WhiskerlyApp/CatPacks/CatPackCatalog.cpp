/*
 * Builds the list of looks by merging validated built-in folders with installed looks, then swaps
 * it in whole. A scan takes its inputs on the calling thread, reads folders in dispatched work
 * that holds only copies, and posts the result back to the application's thread. Two guards meet
 * it there: a weak handle drops results for a destroyed catalog, and a generation number drops
 * those of overtaken scans. Until the first result is published, lookups find nothing.
 */
#include "CatPacks/CatPackCatalog.h"

#include "CatPacks/CatImageDecoder.h"
#include "CatPacks/FolderPackSource.h"
#include "CatPacks/CatManifestLoader.h"
#include "CatPacks/CatPackValidator.h"
#include "CatPacks/CatSelection.h"
#include "CatPacks/PackFileName.h"
#include "Platform/Log.h"
#include "Platform/ResourceBundle.h"
#include "Platform/SerialQueue.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>

namespace whiskerly {

namespace {

// The sorter sees only ids and names, so its result is matched back to whole looks by id. Marking
// looks as taken keeps two entries with the same id from both picking the first look.
std::vector<CatPack> inDisplayOrder(std::vector<CatPack> looks) {
    std::vector<CatCatalogEntry> entries;
    entries.reserve(looks.size());
    for (const auto& look : looks) entries.push_back({look.manifest.id, look.manifest.displayName});
    std::vector<CatPack> ordered;
    ordered.reserve(looks.size());
    std::vector<bool> taken(looks.size(), false);
    for (const auto& entry : CatSelection::sorted(entries)) {
        for (size_t i = 0; i < looks.size(); ++i) {
            if (!taken[i] && looks[i].manifest.id == entry.id) {
                taken[i] = true;
                ordered.push_back(looks[i]);
                break;
            }
        }
    }
    return ordered;
}

}  // namespace

CatPackCatalog::CatPackCatalog(Settings settings, QObject* parent)
    : QObject(parent),
      settings_(std::move(settings)),
      queue_(std::make_unique<SerialQueue>(QStringLiteral("Whiskerly.lookScan"))),
      alive_(std::make_shared<CatPackCatalog*>(this)) {
    SerialQueue* queue = queue_.get();
    dispatch_ = [queue](std::function<void()> work) { queue->async(std::move(work)); };
}

// Leaves queue_ null, so the destructor does not wait for work given to this dispatcher. Such work
// may finish after the catalog is gone, which is why scan() captures no pointer to it directly.
CatPackCatalog::CatPackCatalog(Settings settings, Dispatch dispatch, QObject* parent)
    : QObject(parent), settings_(std::move(settings)), dispatch_(std::move(dispatch)),
      alive_(std::make_shared<CatPackCatalog*>(this)) {}

CatPackCatalog::~CatPackCatalog() {
    alive_.reset();  // results still on their way find nobody
    queue_.reset();  // waits for a scan in progress
}

// Gives at most one folder per bundle root, preferring "Resources/Cats" to "Cats". Root order is
// kept and matters: readFolders() lets the earlier root win when two looks share an id.
QStringList CatPackCatalog::bundledRoots(const ResourceBundle& bundle) {
    QStringList roots;
    for (const auto& root : bundle.roots()) {
        for (const char* relative : {"Resources/Cats", "Cats"}) {
            const QString candidate = QDir(root).filePath(QLatin1String(relative));
            if (QFileInfo(candidate).isDir()) {
                roots.append(candidate);
                break;
            }
        }
    }
    return roots;
}

// Returns a copy, which stays valid when a later publish() replaces the list.
std::optional<CatPack> CatPackCatalog::pack(const QString& id) const {
    for (const auto& look : packs_)
        if (look.manifest.id == id) return look;
    return std::nullopt;
}

std::vector<CatPack> CatPackCatalog::readFolders(const QStringList& roots) {
    std::vector<CatPack> kept;
    std::set<QString> ids;
    for (const auto& root : roots) {
        const QDir rootDir(root);
        if (!rootDir.exists()) continue;
        QStringList entries = rootDir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);  // hidden ones skipped
        // Sorting by plain string comparison makes the winner among duplicate ids within a root
        // predictable, whatever order the file system lists them in.
        std::sort(entries.begin(), entries.end(), [](const QString& a, const QString& b) { return a < b; });
        for (const auto& folderName : entries) {
            const QString folder = QDir::cleanPath(rootDir.absoluteFilePath(folderName));
            if (!QFileInfo(folder).isDir()) continue;
            const auto source = std::make_shared<FolderPackSource>(folder);
            // One byte past the limit is enough for the decoder to refuse an oversized manifest.
            const auto bytes = source->data(QStringLiteral("cat.json"), CatManifestLoader::maxManifestBytes);
            if (!bytes) {
                qCCritical(Log::assets).noquote() << QStringLiteral("Cat pack %1 skipped: cat.json missing or unreadable").arg(folderName);
                continue;
            }
            const auto decoded = CatManifestLoader::decode(*bytes);
            if (!decoded) {
                qCCritical(Log::assets).noquote()
                    << QStringLiteral("Cat pack %1 skipped: cat.json invalid: %2").arg(folderName, decoded.error());
                continue;
            }
            // Names come from the look itself: only safe names inside its folder are measured,
            // and a frame shown several times is measured once.
            std::map<QString, std::optional<CatFrameInfo>> measured;
            // Failures are remembered too: an unsafe or unreadable name is stored as an empty
            // result and not tried again for this look.
            const auto frameInfo = [&folder, &measured](const QString& name) -> std::optional<CatFrameInfo> {
                if (const auto it = measured.find(name); it != measured.end()) return it->second;
                std::optional<CatFrameInfo> info;
                if (PackFileName::isSafe(name)) {
                    const QString path = PackFileName::joined(folder, name);
                    if (PackFileName::isResolved(path, folder)) info = CatImageDecoder::infoAt(path);
                }
                measured.emplace(name, info);
                return info;
            };
            const auto valid = CatPackValidator::validate(*decoded, folderName, frameInfo);
            if (!valid) {
                qCCritical(Log::assets).noquote()
                    << QStringLiteral("Cat pack %1 skipped: %2").arg(folderName, toString(valid.error()));
                continue;
            }
            if (ids.contains(valid->id)) {
                qCCritical(Log::assets).noquote() << QStringLiteral("Cat pack %1 skipped: duplicate id").arg(folderName);
                continue;
            }
            // An id is claimed only after validation, so a broken folder cannot block a later
            // valid one with the same id.
            ids.insert(valid->id);
            kept.push_back(CatPack{*valid, source, folder, std::nullopt, false});
        }
    }
    return inDisplayOrder(std::move(kept));
}

void CatPackCatalog::scan() {
    std::vector<CatPack> installed = settings_.installed ? settings_.installed() : std::vector<CatPack>();
    std::set<QString> hidden = settings_.hiddenBuiltIn ? settings_.hiddenBuiltIn() : std::set<QString>();
    // Numbered before dispatch, so the newest request wins whatever order results arrive in: with
    // scans 1 and 2 pending, result 1 is dropped even if it comes last.
    const quint64 generation = ++latestScan_;
    std::weak_ptr<CatPackCatalog*> weak = alive_;
    dispatch_([weak, generation, roots = settings_.roots, prepare = settings_.prepare, installed = std::move(installed),
               hidden = std::move(hidden)]() mutable {
        // Runs in the dispatched work, before any folder is read, so the scan sees whatever it
        // changes on disk.
        if (prepare) prepare();
        QElapsedTimer timer;
        timer.start();
        std::vector<CatPack> looks = readFolders(roots);
        // Hidden looks go before ids are collected, which frees their ids for installed looks.
        // With built-in a and b, b hidden, and installed b and c, the result holds built-in a and
        // installed b and c. Without hiding, built-in b would win.
        std::erase_if(looks, [&](const CatPack& look) { return hidden.contains(look.manifest.id); });
        std::set<QString> ids;
        for (const auto& look : looks) ids.insert(look.manifest.id);
        for (const auto& look : installed)
            if (ids.insert(look.manifest.id).second) looks.push_back(look);
        looks = inDisplayOrder(std::move(looks));
        qCInfo(Log::assets).noquote() << QStringLiteral("Cat packs scanned: %1 valid in %2 ms (%3 downloaded, %4 built-in hidden)")
                                             .arg(looks.size())
                                             .arg(timer.elapsed())
                                             .arg(installed.size())
                                             .arg(hidden.size());
        // Posting to the application object makes the weak check and publish() run on its thread.
        // The lock keeps only the handle alive, not the catalog, so the catalog must be destroyed
        // on that thread as well.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [weak, generation, looks = std::move(looks)]() mutable {
                if (auto alive = weak.lock()) (*alive)->publish(generation, std::move(looks));
            },
            Qt::QueuedConnection);
    });
}

void CatPackCatalog::publish(quint64 generation, std::vector<CatPack> packs) {
    // A scan that was overtaken by a newer one must not replace the newer list.
    if (generation != latestScan_) return;
    // State changes before each signal, so listeners read the new list. During the first
    // packsChanged, hasScanned_ is still false; it turns true once, even when the scan found no
    // looks.
    packs_ = std::move(packs);
    emit packsChanged();
    if (!hasScanned_) {
        hasScanned_ = true;
        emit hasScannedChanged();
    }
}

}  // namespace whiskerly
