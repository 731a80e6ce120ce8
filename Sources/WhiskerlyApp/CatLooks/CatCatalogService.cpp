/*
 * Holds one verified cat catalog, taken at construction from the cache or the shipped file and
 * replaced when a refresh downloads an acceptable newer one. A refresh runs one request at a time:
 * the reply is checked on the main thread, the body is verified and cached on a serial queue, and
 * the result returns to the main thread to be published. The stored check date, the ETag and the
 * origin of the catalog decide whether and how the next request is sent. Each path out of a
 * started refresh ends in endRefresh, which allows the next one.
 */
#include "CatLooks/CatCatalogService.h"

#include "CatLooks/CatCatalogPolicy.h"
#include "CatLooks/CatCatalogVerifier.h"
#include "CatPacks/PackFileName.h"
#include "Platform/AtomicFile.h"
#include "Platform/Log.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace whiskerly {

namespace {

// Only a file that cannot be opened gives nullopt; an empty one gives an empty array, which is
// left to the verifier.
std::optional<QByteArray> readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

}  // namespace

CatCatalogService::CatCatalogService(CatLookConfig config, QString root, std::optional<QString> shipped,
                                     UserDefaults& defaults, QNetworkAccessManager& network, const Clock& clock,
                                     QObject* parent)
    : QObject(parent),
      config_(std::move(config)),
      root_(std::move(root)),
      defaults_(defaults),
      network_(network),
      clock_(clock),
      queue_(std::make_unique<SerialQueue>(QStringLiteral("catlooks.catalog"))) {
    // A cached catalog that verifies wins even over a newer shipped one.
    if (auto cached = load(cachePath())) {
        catalog_ = std::move(cached);
        origin_ = Origin::cache;
    } else if (shipped) {
        if (auto bundled = load(*shipped)) {
            catalog_ = std::move(bundled);
            origin_ = Origin::shipped;
        }
    }
}

CatCatalogService::~CatCatalogService() {
    // Aborting emits finished at once, so its handler runs here, while all members still exist.
    if (reply_) reply_->abort();
}

// The channel is part of the file name and of both settings keys, so switching channels cannot mix
// one channel's tag or check date with another's catalog.
QString CatCatalogService::cachePath() const {
    return PackFileName::joined(root_, QStringLiteral("catalog-%1.json").arg(toString(config_.channel)));
}
QString CatCatalogService::lastCheckKey() const {
    return QStringLiteral("catCatalogLastCheck-") + toString(config_.channel);
}
QString CatCatalogService::etagKey() const { return QStringLiteral("catCatalogETag-") + toString(config_.channel); }

std::optional<CatCatalog> CatCatalogService::load(const QString& path) const {
    const auto bytes = readAll(path);
    if (!bytes) return std::nullopt;
    // Files on disk pass the same key and channel checks as a download. No date is given to
    // compare with, since no catalog has been loaded yet.
    auto verified = CatCatalogVerifier::verify(*bytes, config_.catalogPublicKey, config_.channel, std::nullopt);
    if (!verified) {
        qCWarning(Log::catlooks).noquote() << QStringLiteral("Catalog %1 refused: %2").arg(path, toString(verified.error()));
        return std::nullopt;
    }
    return std::move(*verified);
}

void CatCatalogService::endRefresh() {
    // Cleared before the signal, so a slot that calls refresh from it can start a new check.
    running_ = false;
    emit refreshEnded();
}

void CatCatalogService::refresh(CatalogRefresh mode) {
    // Until its answer is verified and stored, a check is still running.
    if (running_) return;
    // Only the daily mode is held back by the stored date; any other mode goes straight to the
    // request.
    if (mode == CatalogRefresh::daily && !CatCatalogPolicy::shouldFetch(defaults_.date(lastCheckKey()), clock_.now()))
        return;

    QNetworkRequest request(config_.catalogURL);
    request.setTransferTimeout(transferTimeoutMs);
    // Qt's own HTTP cache is bypassed both ways and cookies are neither sent nor stored. The
    // service keeps its own verified copy and decides itself when a 304 may be used.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // A tag only stands for the catalog it came with: the shipped copy has none, and a lost
    // cache lost it too, so a 304 would keep a catalog the server never sent.
    if (const auto tag = defaults_.string(etagKey());
        tag && catalog_ && origin_ == Origin::cache)
        request.setRawHeader("If-None-Match", tag->toUtf8());

    running_ = true;
    QNetworkReply* reply = network_.get(request);
    reply_ = reply;
    // Shared by the handlers below, because an aborted reply would otherwise look like an ordinary
    // network error in finished.
    auto tooLarge = std::make_shared<bool>(false);
    // Stops an oversized body before it is downloaded when the server declares its length. The
    // flag is set before abort, which emits finished immediately and has the flag read there.
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply, tooLarge] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maximumBodyBytes) {
            *tooLarge = true;
            reply->abort();
        }
    });
    // Covers answers with no declared length or a wrong one by counting the bytes received. A body
    // of exactly maximumBodyBytes is still accepted.
    connect(reply, &QNetworkReply::downloadProgress, this, [reply, tooLarge](qint64 received, qint64) {
        if (received > maximumBodyBytes && !*tooLarge) {
            *tooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, tooLarge] { finished(reply, *tooLarge); });
}

void CatCatalogService::finished(QNetworkReply* reply, bool tooLarge) {
    // Deferred because this runs inside a signal of the reply itself, which must outlive the call.
    reply->deleteLater();
    if (reply_ == reply) reply_ = nullptr;
    const QVariant statusValue = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Zero means that no HTTP answer came, as with a failed connection.
    const int status = statusValue.isValid() ? statusValue.toInt() : 0;
    if (tooLarge) {
        qCInfo(Log::catlooks).noquote() << QStringLiteral("Catalog check skipped: the answer is over %1 bytes")
                                               .arg(maximumBodyBytes);
        endRefresh();
        return;
    }
    // Handled before the body check, since a 304 has no body and would be taken for a failure. The
    // catalog and its tag stay as they are and only the check date moves on.
    if (status == 304) {
        defaults_.setDate(lastCheckKey(), clock_.now());
        endRefresh();
        return;
    }
    const QByteArray body = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    // These failures leave the check date unchanged, so a failed attempt does not count as the
    // day's check.
    if (reply->error() != QNetworkReply::NoError || status != 200 || body.isEmpty()) {
        const QString why = reply->error() != QNetworkReply::NoError && status == 0
                                ? reply->errorString()
                                : QStringLiteral("HTTP %1").arg(status);
        qCInfo(Log::catlooks).noquote() << QStringLiteral("Catalog check skipped: %1").arg(why);
        endRefresh();
        return;
    }

    // Read on the main thread, where the published catalog changes; the queue only gets copies.
    const std::optional<Date> newerThan = catalog_ ? std::optional<Date>(catalog_->generatedAt) : std::nullopt;
    const QString etag = QString::fromUtf8(reply->rawHeader("ETag"));
    const CatLookConfig config = config_;
    const QString cache = cachePath();
    QPointer<CatCatalogService> self(this);
    // Verification and the file write run off the main thread. running_ stays true meanwhile, so
    // no second refresh can race for the same cache file.
    queue_->async([self, body, newerThan, etag, config, cache] {
        // newerThan is the date of the catalog in use, so that the verifier can compare the
        // download with it.
        auto verified = CatCatalogVerifier::verify(body, config.catalogPublicKey, config.channel, newerThan);
        bool cached = false;
        if (verified) {
            // The bytes are stored exactly as received, so the next start can verify them just as
            // this job did. Nothing is written unless verification succeeded.
            const auto written = AtomicFile::write(cache, body);
            cached = written.has_value();
            if (!written)
                qCWarning(Log::catlooks).noquote() << "Catalog cache not written:" << AtomicFile::toString(written.error());
        }
        // The queue goes before the service does and waits for this job, so the service is there.
        QMetaObject::invokeMethod(
            self.data(),
            [self, verified = std::move(verified), cached, etag]() mutable {
                // The call is queued, so the service may be destroyed before it runs.
                if (!self) return;
                if (!verified) {
                    qCCritical(Log::catlooks).noquote()
                        << QStringLiteral("Downloaded catalog refused: %1").arg(toString(verified.error()));
                    // A refused download changes neither the catalog, the cache, the tag nor the
                    // check date.
                    self->endRefresh();
                    return;
                }
                self->accepted(std::move(*verified), cached, etag);
            },
            Qt::QueuedConnection);
    });
}

// Runs on the main thread after verification, even if the cache write failed. The new catalog is
// then used from memory and the old tag is dropped, because it belongs to an earlier catalog.
void CatCatalogService::accepted(CatCatalog catalog, bool cached, QString etag) {
    defaults_.setDate(lastCheckKey(), clock_.now());
    // A tag is worth keeping only for a catalog the cache holds.
    if (cached && !etag.isEmpty())
        defaults_.set(etagKey(), etag);
    else
        defaults_.remove(etagKey());
    catalog_ = std::move(catalog);
    // With the uncached origin the next request carries no If-None-Match, so the server sends the
    // full catalog and the cache gets another chance to be written.
    origin_ = cached ? Origin::cache : Origin::uncached;
    // Emitted after catalog_ and origin_ are both set and before refreshEnded, so listeners to
    // either signal find the new catalog in place.
    emit catalogChanged();
    endRefresh();
}

}  // namespace whiskerly
