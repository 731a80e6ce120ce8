// The cat model's look pictures, the picker's tiles and badges, and what a tap on a tile does.

#include "Settings/CatSettingsViewModel.h"

#include "CatLooks/CatCatalogService.h"
#include "CatLooks/CatLookConfig.h"
#include "CatLooks/CatLookServices.h"
#include "CatLooks/CustomCats.h"
#include "CatLooks/InstalledLooks.h"
#include "CatPacks/BoundedRead.h"
#include "CatPacks/CatImageDecoder.h"
#include "CatPacks/CatPackCatalog.h"
#include "CatPacks/PackFileName.h"
#include "Platform/Crypto.h"
#include "Platform/Log.h"
#include "Platform/SerialQueue.h"
#include "Settings/SettingsStore.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <algorithm>
#include <cmath>

namespace whiskerly {

namespace {

// Finds the pictures of looks in files, pack sources or on the network, scales them and keeps them
// in previews_. previewImage does not wait: it answers from the cache, or starts a decode on
// pictureQueue_ or a fetch, whose result comes back to the main thread in decoded or
// remotePreviewArrived and is announced with previewsChanged. The pending and failed sets stop
// repeated requests from starting the same work again. poseImage and shareImage decode within the
// call. Tiles, badges and taps combine the usable looks with the catalogue's lists and the
// downloader's state.
constexpr double pixelRatio = 2.0;

std::optional<QByteArray> readFile(const QString& path, qint64 limit) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = readAtMost(file, limit);
    // A file over the limit is refused whole; cut-off bytes would only give a broken image.
    if (bytes.size() > limit || file.error() != QFileDevice::NoError) return std::nullopt;
    return bytes;
}

// The still of a look: its preview file, else the manifest's preview, else the first idle
// frame. Safe off the main thread: the sources carry their own locks.
std::function<std::optional<QByteArray>()> stillBytes(const CatPack& pack) {
    // The closures copy what they need, because the pack passed in may be gone by the time the
    // queue runs them.
    if (pack.previewFile) {
        return [path = *pack.previewFile] { return readFile(path, CatSettingsViewModel::maxPreviewFileBytes); };
    }
    const QString name = pack.manifest.previewImage ? *pack.manifest.previewImage
                                                    : pack.firstIdleFrame() + QStringLiteral(".png");
    return [source = pack.source, name]() -> std::optional<QByteArray> {
        return source ? source->data(name) : std::nullopt;
    };
}

// Only marks the ratio and scales no pixels; a missing image passes through.
std::optional<QImage> atRatio(std::optional<QImage> image, double ratio) {
    if (image) image->setDevicePixelRatio(ratio);
    return image;
}

QUrl previewURL(QUrl catalogURL, const QString& file) {
    QString path = catalogURL.path();
    // Keeps the folder with its slash: "/looks/list.json" becomes "/looks/", and the preview is
    // then sought in "/looks/previews/". The query and fragment belong to the catalogue file and
    // are dropped.
    path.truncate(path.lastIndexOf(u'/') + 1);
    catalogURL.setPath(path + QStringLiteral("previews/") + file);
    catalogURL.setQuery(QString());
    catalogURL.setFragment(QString());
    return catalogURL;
}

// Looks from other sources lack the prefix, and custom cats are ruled out separately because they
// have their own removal.
bool isDownloaded(const CatPack& pack) { return pack.identity.startsWith(QLatin1String("installed:")) && !pack.isCustom; }

}  // namespace

std::optional<CatPack> CatSettingsViewModel::packFor(const QString& id) const {
    return catalog_ ? catalog_->pack(id) : std::nullopt;
}

std::optional<QString> CatSettingsViewModel::shownCatID() const {
    if (selectedCatID_ || !catalog_) return selectedCatID_;
    CatEntries valid;
    for (const CatPack& pack : catalog_->packs()) valid.push_back({pack.manifest.id, pack.manifest.displayName});
    // Worked out afresh from the stored choice; neither the store nor selectedCatID_ is changed.
    return CatSelection::resolve(store_.preferences().selectedCatID, valid);
}

std::set<QString> CatSettingsViewModel::customIDs() const {
    std::set<QString> ids;
    if (!lookServices_) return ids;
    for (const CustomCatRecord& record : lookServices_->customCats().index().cats) ids.insert(record.lookID());
    return ids;
}

void CatSettingsViewModel::dropChangedPictures(const std::vector<CatPack>& packs) {
    for (const CatPack& pack : packs) {
        const QString& id = pack.manifest.id;
        const auto known = previewIdentities_.find(id);
        // Only ids with a recorded identity can be outdated; an unchanged identity keeps its
        // pictures.
        if (known == previewIdentities_.end() || known->second == pack.identity) continue;
        const QString prefix = id + u'#';
        // Drops the still and all poses together. The # in the prefix keeps "tabby" from also
        // matching the poses of "tabby-grey".
        std::erase_if(previews_, [&](const auto& entry) { return entry.first == id || entry.first.startsWith(prefix); });
        previewIdentities_.erase(known);
    }
}

void CatSettingsViewModel::warmPreviews() {
    // The results are ignored: the calls are made to start the decodes. Custom cats missing from
    // cats_ are reached by the second loop, and one in both lists is not queued twice.
    for (const CatCatalogEntry& entry : cats_) (void)previewImage(entry.id);
    for (const CatCatalogEntry& entry : customTiles()) (void)previewImage(entry.id);
}

std::optional<QImage> CatSettingsViewModel::previewImage(const QString& id) {
    if (const auto cached = previews_.find(id); cached != previews_.end()) return cached->second;
    // Pages may ask at every redraw, so a picture in progress or failed must not be queued again.
    if (pendingPictures_.contains(id) || failedPictures_.contains(id)) return std::nullopt;

    if (const auto look = std::find_if(downloadable_.begin(), downloadable_.end(),
                                       [&](const CatCatalog::Look& l) { return l.id == id; });
        look != downloadable_.end()) {
        // A failed fetch is remembered in failedPreviews_, which fetchRemotePreview checks itself.
        fetchRemotePreview(*look);
        return std::nullopt;
    }

    const std::optional<CatPack> pack = packFor(id);
    if (!pack) {
        if (!lookServices_) return std::nullopt;
        const CustomCatRecord* record = lookServices_->customCats().index().cat(id);
        if (!record) return std::nullopt;
        // Without a pack, the record's own preview file is used. Its separate key leaves the id
        // free for the pack's still once there is one, and needs its own cached, pending and
        // failed checks.
        const QString key = QStringLiteral("custom-file:") + record->previewFile;
        if (const auto cached = previews_.find(key); cached != previews_.end()) return cached->second;
        if (pendingPictures_.contains(key) || failedPictures_.contains(key)) return std::nullopt;
        const QString path = PackFileName::joined(lookServices_->customCats().root(), record->previewFile);
        // The empty identity tells decoded that there is no pack to compare with.
        queueDecode(key, id, QString(), [path] { return readFile(path, maxPreviewFileBytes); });
        return std::nullopt;
    }
    queueDecode(id, id, pack->identity, stillBytes(*pack));
    return std::nullopt;
}

void CatSettingsViewModel::queueDecode(const QString& key, const QString& id, const QString& identity,
                                       std::function<std::optional<QByteArray>()> bytes) {
    pendingPictures_.insert(key);
    QPointer<CatSettingsViewModel> self(this);
    pictureQueue_->async([self, key, id, identity, bytes = std::move(bytes)] {
        auto image = atRatio(CatImageDecoder::thumbnail(bytes(), previewPixels), pixelRatio);
        // The caches and signals belong to the main thread, so the result is posted there. A
        // decode without an image is posted too, or its key would stay pending for good.
        QMetaObject::invokeMethod(self, [self, key, id, identity, image = std::move(image)]() mutable {
            if (self) self->decoded(key, id, identity, std::move(image));
        }, Qt::QueuedConnection);
    });
}

void CatSettingsViewModel::decoded(const QString& key, const QString& id, const QString& identity,
                                   std::optional<QImage> image) {
    // Has to come first: the renewed previewImage call below would otherwise find the key pending
    // and queue nothing.
    pendingPictures_.erase(key);
    if (!identity.isEmpty()) {
        // Cut from files that have been replaced since: cut again from the new ones.
        const std::optional<CatPack> pack = packFor(id);
        // If the pack changed from A to B during the decode, A's image is thrown away and B's is
        // queued. If the pack is gone, nothing is kept and no failure is noted.
        if (!pack || pack->identity != identity) {
            if (pack) (void)previewImage(id);
            return;
        }
    }
    if (!image) {
        failedPictures_.insert(key);
        return;
    }
    previews_[key] = std::move(*image);
    // Recorded so that dropChangedPictures can tell when this picture is outdated.
    if (!identity.isEmpty()) previewIdentities_[id] = identity;
    // Carries the look's id even when the cache key is a custom file's, so pages can simply ask by
    // id again.
    emit previewsChanged(id);
}

void CatSettingsViewModel::fetchRemotePreview(const CatCatalog::Look& look) {
    // Not counted as a failure, so the next request tries again.
    if (!lookServices_ || !lookServices_->config() || !lookServices_->network()) return;
    if (previews_.contains(look.id) || pendingPictures_.contains(look.id) || failedPreviews_.contains(look.id)) return;
    pendingPictures_.insert(look.id);

    QNetworkRequest request(previewURL(lookServices_->config()->catalogURL, look.preview.file));
    // The limit is on time without any bytes moving; a slow but steady transfer may take longer.
    request.setTransferTimeout(remotePreviewTimeoutMs);
    // This fetch neither reads nor fills the network cache, and neither sends nor stores cookies
    // automatically.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    QNetworkReply* reply = lookServices_->network()->get(request);
    fetches_[look.id] = reply;

    // Shared by the handlers, so that finished can tell a reply stopped for its size from other
    // endings.
    auto overCap = std::make_shared<bool>(false);
    auto capped = [reply, overCap](qint64 bytes) {
        if (bytes <= maxRemotePreviewBytes || *overCap) return;
        *overCap = true;
        // The flag is set before this because abort may emit finished before it returns, and that
        // handler reads the flag.
        reply->abort();
    };
    // A declared length over the cap stops the reply early; the progress handler below covers a
    // length that is absent or too low.
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply, capped] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid()) capped(length.toLongLong());
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [capped](qint64 received, qint64) { capped(received); });
    connect(reply, &QNetworkReply::finished, this, [this, reply, look, overCap] {
        fetches_.erase(look.id);
        reply->deleteLater();
        QByteArray body;
        // One byte more than the cap is read so that an excess shows: 4194304 bytes pass, 4194305
        // do not. After an error the body stays empty and counts as not fetched.
        if (!*overCap && reply->error() == QNetworkReply::NoError) body = reply->read(maxRemotePreviewBytes + 1);
        if (*overCap || body.isEmpty() || body.size() > maxRemotePreviewBytes) {
            qCInfo(Log::catlooks).noquote() << "Preview of" << look.id << "not fetched:" << reply->errorString();
            remotePreviewArrived(look, std::nullopt);
            return;
        }
        // The digest and the decode are the costly part: off the main thread.
        QPointer<CatSettingsViewModel> self(this);
        pictureQueue_->async([self, look, body = std::move(body)] {
            std::optional<QImage> image;
            // The digest is checked before decoding, so bytes that differ from the catalogue's
            // entry never reach the decoder. The image then stays empty and is recorded as a
            // failure.
            if (Crypto::sha256Hex(body) == look.preview.sha256)
                image = atRatio(CatImageDecoder::thumbnail(body, previewPixels), pixelRatio);
            else
                qCInfo(Log::catlooks).noquote() << "Preview of" << look.id << "does not match the catalogue";
            QMetaObject::invokeMethod(self, [self, look, image = std::move(image)]() mutable {
                if (self) self->remotePreviewArrived(look, std::move(image));
            }, Qt::QueuedConnection);
        });
    });
}

void CatSettingsViewModel::remotePreviewArrived(const CatCatalog::Look& look, std::optional<QImage> image) {
    // Cleared for either outcome, before the failure is noted. A failure sends no signal, as there
    // is nothing new to draw.
    pendingPictures_.erase(look.id);
    if (!image) {
        failedPreviews_.insert(look.id);
        return;
    }
    // No pack identity is recorded, since this picture comes from the catalogue and not from an
    // installed pack.
    previews_[look.id] = std::move(*image);
    emit previewsChanged(look.id);
}

std::optional<QImage> CatSettingsViewModel::poseImage(const QString& id, const QString& clip, double at) {
    // The position is written with six significant digits, so positions that differ only beyond
    // those share one cached frame.
    const QString key = QStringLiteral("%1#%2#%3").arg(id, clip, QString::number(at));
    if (const auto cached = previews_.find(key); cached != previews_.end()) return cached->second;
    const std::optional<CatPack> pack = packFor(id);
    if (!pack || !pack->source) return std::nullopt;
    const auto found = pack->manifest.clips.find(clip);
    if (found == pack->manifest.clips.end() || found->second.frames.empty()) return std::nullopt;
    const auto& frames = found->second.frames;
    // Clamped as a real number first: a position far out of range, or not a number, never
    // reaches the integer conversion.
    const double count = double(frames.size());
    const double position = std::isfinite(at) ? std::floor(at * count) : 0.0;
    // With 8 frames, 0.5 gives frame 4, 1.0 gives 8 and is clamped to 7, and -0.2 gives -2 and is
    // clamped to 0.
    const auto index = std::size_t(std::clamp(position, 0.0, count - 1));
    auto image = atRatio(CatImageDecoder::thumbnail(pack->source->data(frames[index] + QStringLiteral(".png")),
                                                    posePixels),
                         pixelRatio);
    // A failure is not remembered here: the next call reads the frame again.
    if (!image) return std::nullopt;
    previews_[key] = *image;
    // Lets dropChangedPictures discard this pose when the pack is replaced.
    previewIdentities_[id] = pack->identity;
    return image;
}

std::optional<QImage> CatSettingsViewModel::shareImage() const {
    std::vector<QString> candidates;
    if (selectedCatID_) candidates.push_back(*selectedCatID_);
    candidates.push_back(welcomeLookID);
    for (const QString& id : candidates) {
        const std::optional<CatPack> pack = packFor(id);
        if (!pack) continue;
        // Read and decoded on the calling thread and not cached. A look without a pack or a
        // readable still gives way to the next candidate.
        if (auto image = CatImageDecoder::thumbnail(stillBytes(*pack)(), sharePixels)) return image;
    }
    return std::nullopt;
}

CatEntries CatSettingsViewModel::tiles() const {
    const std::set<QString> custom = customIDs();
    CatEntries entries;
    for (const CatCatalogEntry& entry : cats_)
        if (!custom.contains(entry.id)) entries.push_back(entry);
    for (const CatCatalog::Look& look : downloadable_) entries.push_back({look.id, look.displayName});
    // Both groups are sorted as one list, so looks to download are not simply placed at the end.
    return CatSelection::sorted(std::move(entries));
}

std::optional<CatTileBadge> CatSettingsViewModel::tileBadge(const QString& id) const {
    const CatLookDownloader* downloader = lookServices_ ? lookServices_->downloader() : nullptr;
    const auto listed = [&](const std::vector<CatCatalog::Look>& looks) {
        return std::any_of(looks.begin(), looks.end(), [&](const CatCatalog::Look& l) { return l.id == id; });
    };
    const std::optional<CatPack> pack = packFor(id);
    // This only gathers the facts; which one wins when several hold is decided in
    // CatTileBadge::choose.
    CatTileBadge::Facts facts;
    facts.downloaded = pack && isDownloaded(*pack);
    facts.updatable = listed(updatable_);
    facts.downloadable = listed(downloadable_);
    if (const auto state = downloadStates_.find(id); state != downloadStates_.end()) facts.state = state->second;
    facts.hasDownloader = downloader != nullptr;
    // Without a downloader this stays false, and hasDownloader carries that case instead.
    facts.offline = downloader && !downloader->isOnline();
    facts.needsFreshDownload = downloader && downloader->needsFreshDownload().contains(id);
    return CatTileBadge::choose(facts);
}

void CatSettingsViewModel::choose(const QString& id) {
    // Checked before anything else, so such a tap also leaves an earlier pending choice in place.
    if (const auto badge = tileBadge(id);
        badge && (badge->kind == CatTileBadge::Kind::progress || badge->kind == CatTileBadge::Kind::offline))
        return;
    if (std::any_of(cats_.begin(), cats_.end(), [&](const CatCatalogEntry& e) { return e.id == id; })) {
        // A direct choice overrides a look that was waiting for its download.
        pendingSelection_.reset();
        selectCat(id);
        return;
    }
    CatLookDownloader* downloader = lookServices_ ? lookServices_->downloader() : nullptr;
    const auto look =
        std::find_if(downloadable_.begin(), downloadable_.end(), [&](const CatCatalog::Look& l) { return l.id == id; });
    if (!downloader || look == downloadable_.end()) return;
    // Set before the download starts, so it is in place whenever the look arrives. There is one
    // slot: after taps on A and then B both may download, but only B is chosen on arrival.
    pendingSelection_ = id;
    downloader->download(*look, DownloadMode::visible);
}

void CatSettingsViewModel::update(const QString& id) {
    CatLookDownloader* downloader = lookServices_ ? lookServices_->downloader() : nullptr;
    const auto look =
        std::find_if(updatable_.begin(), updatable_.end(), [&](const CatCatalog::Look& l) { return l.id == id; });
    // pendingSelection_ is left alone, which is why an update does not change the choice.
    if (downloader && look != updatable_.end()) downloader->download(*look, DownloadMode::visible);
}

bool CatSettingsViewModel::canRemove(const QString& id) const {
    // The chosen look is refused whatever its source, so a removal cannot take away the look in
    // use.
    if (selectedCatID_ == id) return false;
    const std::optional<CatPack> pack = packFor(id);
    return pack && isDownloaded(*pack);
}

}  // namespace whiskerly
