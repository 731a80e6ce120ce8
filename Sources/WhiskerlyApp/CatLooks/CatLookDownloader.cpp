/*
 * Turns a catalog look into an installed one. download() decides between a visible and a quiet
 * run, start() streams the body into a staging file, transferFinished() sorts out network errors,
 * a background check verifies the file, and checked() hands it to InstalledLooks. Once a transfer
 * exists, failure and success both end in finish(), which drops the transfer before it publishes
 * anything. The maps share the look's id as key: transfers_ holds the running work, quiet_ marks
 * runs that must not show, states_ holds what the page sees, and generations_ tells a late check
 * result from a current one.
 */
#include "CatLooks/CatLookDownloader.h"

#include "CatLooks/InstalledLooks.h"
#include "CatPacks/CatFrameReader.h"
#include "Platform/AtomicFile.h"
#include "Platform/Log.h"
#include "Platform/NetworkReachability.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <algorithm>
#include <unistd.h>

namespace whiskerly {

QString toString(DownloadFailure failure) {
    switch (failure) {
    case DownloadFailure::offline: return QStringLiteral("offline");
    case DownloadFailure::server: return QStringLiteral("server");
    case DownloadFailure::damaged: return QStringLiteral("damaged");
    }
    return QStringLiteral("server");
}

// Lives in transfers_ from start() until dropTransfer(). `staging` is null once the body is
// complete, while `stagingPath` still names the file that the check reads and the install takes.
struct CatLookDownloader::Transfer {
    CatCatalog::Look look;
    QPointer<QNetworkReply> reply;
    QString stagingPath;
    std::unique_ptr<QFile> staging;
    // Bytes already in the staging file; readBody() keeps this at or below the size the catalog
    // gives for the pack.
    qint64 written = 0;
    std::optional<DownloadFailure> abortedAs;  // set when we stopped the transfer ourselves
    bool checking = false;
};

// Without a reachability object online_ keeps its default of true, so updateOutdated() is not held
// back. The callback holds a QPointer because the reachability object may outlive the downloader,
// and it drops repeated reports of the same value.
CatLookDownloader::CatLookDownloader(CatLookConfig config, InstalledLooks& installed, QNetworkAccessManager& network,
                                     NetworkReachability* reachability, const CatFrameReader& reader,
                                     const Clock& clock, QObject* parent)
    : QObject(parent),
      config_(std::move(config)),
      installed_(installed),
      network_(network),
      reader_(reader),
      clock_(clock),
      checks_(std::make_unique<SerialQueue>(QStringLiteral("catlooks.check"))) {
    if (reachability) {
        online_ = reachability->isOnline();
        QPointer<CatLookDownloader> self(this);
        reachability->onChange = [self](bool online) {
            if (!self || self->online_ == online) return;
            self->online_ = online;
            emit self->isOnlineChanged();
        };
    }
}

// The check queue goes before the staging files its work reads are removed. Replies are
// disconnected before abort(), because abort() emits finished() and would call transferFinished()
// on an object that is being destroyed.
CatLookDownloader::~CatLookDownloader() {
    checks_.reset();
    for (auto& [id, transfer] : transfers_) {
        if (transfer->reply) {
            transfer->reply->disconnect(this);
            transfer->reply->abort();
        }
        transfer->staging.reset();
        if (!transfer->stagingPath.isEmpty()) QFile::remove(transfer->stagingPath);
    }
}

std::optional<LookDownloadState> CatLookDownloader::state(const QString& id) const {
    const auto it = states_.find(id);
    return it == states_.end() ? std::nullopt : std::optional<LookDownloadState>(it->second);
}

// An equal state is swallowed, so progress that stays at the 0.9 cap causes no further signals.
void CatLookDownloader::setState(const QString& id, LookDownloadState state) {
    const auto it = states_.find(id);
    if (it != states_.end() && it->second == state) return;
    states_[id] = state;
    emit statesChanged();
}

void CatLookDownloader::clearState(const QString& id) {
    if (states_.erase(id)) emit statesChanged();
}

void CatLookDownloader::markNeedsFreshDownload(const QString& id) {
    if (needsFreshDownload_.insert(id).second) emit needsFreshDownloadChanged();
}

// resolved() replaces the last path segment of the catalog's address: with a catalog at
// looks/catalog.json, the file a.pcat is fetched from looks/packs/a.pcat.
QUrl CatLookDownloader::packURL(const CatCatalog::Look& look) const {
    // The catalog checked the name: a plain file name of the look's own.
    return config_.catalogURL.resolved(QUrl(QStringLiteral("packs/") + look.pack.file));
}

// A look already shown as downloading is left alone, whichever mode asks. A quiet request also
// yields to any running transfer; a visible one takes over a quiet transfer without restarting it,
// and otherwise starts anew.
void CatLookDownloader::download(const CatCatalog::Look& look, DownloadMode mode) {
    if (const auto s = state(look.id); s && std::holds_alternative<LookDownloading>(*s)) return;
    if (mode == DownloadMode::quiet) {
        if (transfers_.count(look.id)) return;
        quiet_.insert(look.id);
    } else if (quiet_.erase(look.id)) {
        // The running quiet update becomes the visible download.
        setState(look.id, LookDownloading{0});
        return;
    } else {
        setState(look.id, LookDownloading{0});
    }
    start(look);
}

// Replaces any transfer the look still has. The look is copied into the Transfer, so a catalog
// published meanwhile cannot change the size or file this run is checked against.
void CatLookDownloader::start(const CatCatalog::Look& look) {
    dropTransfer(look.id);
    auto transfer = std::make_unique<Transfer>();
    transfer->look = look;
    transfer->stagingPath = AtomicFile::partialPath(installed_.root());
    transfer->staging = std::make_unique<QFile>(transfer->stagingPath);
    if (!transfer->staging->open(QIODevice::WriteOnly)) {
        qCWarning(Log::catlooks).noquote() << "No staging file for" << look.id << transfer->staging->errorString();
        transfer->staging.reset();
        transfers_[look.id] = std::move(transfer);
        // Queued, so the caller of download() has returned before the failure is published. The
        // transfer is stored without a reply or a file; finish() clears it away.
        QMetaObject::invokeMethod(this, [this, id = look.id] { finish(id, DownloadFailure::server); },
                                  Qt::QueuedConnection);
        return;
    }
    // Numbers are not reused: a first run gets 1, and a run started after a cancel gets 2, so the
    // check result of run 1 no longer matches.
    generations_[look.id] = nextGeneration_++;

    QNetworkRequest request(packURL(look));
    request.setTransferTimeout(transferTimeoutMs);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    QNetworkReply* reply = network_.get(request);
    // Bounds what Qt holds in memory; the rest of the body waits until readBody() drains the
    // buffer.
    reply->setReadBufferSize(readBufferBytes);
    transfer->reply = reply;
    // The pointer stays valid when ownership moves into the map. The lambdas below may use it
    // until dropTransfer() disconnects them and frees the Transfer.
    Transfer* t = transfer.get();
    transfers_[look.id] = std::move(transfer);
    const QString id = look.id;

    connect(reply, &QNetworkReply::metaDataChanged, this, [t, reply] {
        // A server that announces more than the catalog promised is not sending this pack.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > t->look.pack.bytes && !t->abortedAs) {
            t->abortedAs = DownloadFailure::damaged;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, t] { readBody(*t); });
    connect(reply, &QNetworkReply::downloadProgress, this, [this, id, t](qint64 received, qint64 total) {
        if (quiet_.count(id) || t->abortedAs) return;
        // Without a usable total the catalog's size stands in. With 4,000,000 of 8,000,000 bytes
        // the fraction is 0.5 * 0.9 = 0.45; the last tenth is left for the check and the install.
        const double expected = double(total >= 1 ? total : t->look.pack.bytes);
        setState(id, LookDownloading{std::min(0.9, double(received) / std::max(expected, 1.0) * 0.9)});
    });
    connect(reply, &QNetworkReply::finished, this, [this, id] { transferFinished(id); });
}

// Drains the reply into the staging file. On a refusal abortedAs is set before abort(), since
// abort() emits finished() and transferFinished() reads the reason there. That call may also free
// `t`, so nothing may touch it after abort() returns.
void CatLookDownloader::readBody(Transfer& t) {
    if (!t.reply || t.abortedAs || !t.staging) return;
    while (t.reply->bytesAvailable() > 0) {
        const QByteArray chunk = t.reply->read(readBufferBytes);
        if (chunk.isEmpty()) break;
        // Never more than the catalog's size: a longer answer would only fill the disk.
        if (t.written + chunk.size() > t.look.pack.bytes) {
            t.abortedAs = DownloadFailure::damaged;
            t.reply->abort();
            return;
        }
        if (t.staging->write(chunk) != chunk.size()) {
            qCWarning(Log::catlooks).noquote() << "Staging write failed for" << t.look.id << t.staging->errorString();
            t.abortedAs = DownloadFailure::server;
            t.reply->abort();
            return;
        }
        t.written += chunk.size();
    }
}

void CatLookDownloader::transferFinished(const QString& id) {
    const auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    Transfer& t = *it->second;
    QNetworkReply* reply = t.reply;
    if (!reply) return;
    reply->deleteLater();
    // Picks up bytes that arrived with the end of the transfer; this may still set abortedAs,
    // hence the test after it.
    readBody(t);

    if (t.abortedAs) return finish(id, *t.abortedAs);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Errors that point to the connection become `offline`, the rest `server`. An abort of our own
    // has already returned above with its stored reason.
    switch (reply->error()) {
    case QNetworkReply::NoError: break;
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::RemoteHostClosedError:
    // Not ours (those set abortedAs): the transfer time-out.
    case QNetworkReply::OperationCanceledError: return finish(id, DownloadFailure::offline);
    default:
        qCInfo(Log::catlooks).noquote() << "Download of" << id << "failed:" << reply->errorString();
        return finish(id, DownloadFailure::server);
    }
    // Other success codes, such as 204 or 206, do not carry the whole pack.
    if (status != 200) return finish(id, DownloadFailure::server);

    // QFile buffers writes, so a full disk may show up only here; the result is taken before the
    // file is closed.
    const bool flushed = t.staging->flush();
    t.staging->close();
    t.staging.reset();
    if (!flushed) return finish(id, DownloadFailure::server);

    t.checking = true;
    // Path, look and generation are copied for the queue, which must not reach into transfers_: a
    // cancel on the main thread may free the Transfer at any moment.
    const quint64 generation = generations_[id];
    const QString path = t.stagingPath;
    const CatCatalog::Look look = t.look;
    const CatFrameReader* reader = &reader_;
    QPointer<CatLookDownloader> self(this);
    checks_->async([self, path, look, reader, id, generation] {
        // On disk before the check reads it back, and off the main thread: syncing a large pack
        // takes a while.
        std::expected<CatLookInstallCheck::CheckedLook, CatLookInstallCheck::Problem> result =
            std::unexpected(CatLookInstallCheck::Problem::of(CatLookInstallCheck::Problem::Kind::cannotOpen));
        // If opening or syncing fails, the preset cannotOpen problem stands and checked() reports
        // the download as damaged.
        QFile staged(path);
        if (staged.open(QIODevice::ReadOnly) && ::fsync(staged.handle()) == 0) {
            staged.close();
            result = CatLookInstallCheck::verifyWithPreview(path, look, *reader);
        }
        QMetaObject::invokeMethod(
            self.data(), [self, id, generation, result = std::move(result)]() mutable {
                if (self) self->checked(id, generation, std::move(result));
            },
            Qt::QueuedConnection);
    });
}

void CatLookDownloader::checked(const QString& id, quint64 generation,
                                std::expected<CatLookInstallCheck::CheckedLook, CatLookInstallCheck::Problem> result) {
    const auto it = transfers_.find(id);
    // The transfer is looked up first, so operator[] does not add a generation for a look that has
    // none.
    if (it == transfers_.end() || generations_[id] != generation) return;  // cancelled meanwhile
    Transfer& t = *it->second;
    if (!result) {
        qCCritical(Log::catlooks).noquote()
            << QStringLiteral("Download of %1 refused: %2").arg(id, CatLookInstallCheck::toString(result.error()));
        return finish(id, DownloadFailure::damaged);
    }
    // The pack has passed its check by now, so a failure here is reported as `server` and not as
    // `damaged`.
    const auto installed = installed_.install(t.stagingPath, t.look, result->manifest, result->preview, clock_.now());
    if (!installed) {
        qCCritical(Log::catlooks).noquote() << QStringLiteral("Installing %1 failed: %2").arg(id, toString(installed.error()));
        return finish(id, DownloadFailure::server);
    }
    finish(id, std::nullopt);
}

// Erasing the generation makes a check still in progress worthless to checked(). The reply is
// disconnected before abort() so that finished() does not come back in here, and the file is
// closed before it is removed.
void CatLookDownloader::dropTransfer(const QString& id) {
    const auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    std::unique_ptr<Transfer> t = std::move(it->second);
    transfers_.erase(it);
    generations_.erase(id);
    if (t->reply) {
        t->reply->disconnect(this);
        t->reply->abort();
        t->reply->deleteLater();
    }
    t->staging.reset();
    // Gone already when the install moved it into place.
    QFile::remove(t->stagingPath);
}

// The state entry stays as it was. download() ignores a look whose state is still LookDownloading,
// so clearState() must come before a new attempt at a cancelled visible download.
void CatLookDownloader::cancel(const QString& id) {
    dropTransfer(id);
    quiet_.erase(id);
}

// The quiet mark is taken off before the outcome is used, so the next run starts unmarked. A quiet
// failure ends with a log line; a quiet success sets no state but still clears the fresh-download
// mark and calls onInstalled.
void CatLookDownloader::finish(const QString& id, Outcome outcome) {
    dropTransfer(id);
    const bool wasQuiet = quiet_.erase(id) > 0;
    if (outcome && wasQuiet) {
        qCInfo(Log::catlooks).noquote()
            << QStringLiteral("Update of %1 failed (%2); keeping the installed version").arg(id, toString(*outcome));
        return;
    }
    if (outcome) return setState(id, LookDownloadFailed{*outcome});
    if (!wasQuiet) setState(id, LookInstalled{});
    if (needsFreshDownload_.erase(id)) emit needsFreshDownloadChanged();
    if (onInstalled) onInstalled(id);
}

void CatLookDownloader::updateOutdated(const CatCatalog& catalog) {
    if (!online_) return;
    for (const CatCatalog::Look& look : installed_.index().outdated(catalog)) {
        // Any state entry, even a failed or installed one, keeps the look out of the quiet pass
        // until clearState() removes it.
        if (quiet_.count(look.id) || states_.count(look.id)) continue;
        qCInfo(Log::catlooks).noquote() << QStringLiteral("Updating %1 to a newer version").arg(look.id);
        download(look, DownloadMode::quiet);
    }
}

}  // namespace whiskerly
