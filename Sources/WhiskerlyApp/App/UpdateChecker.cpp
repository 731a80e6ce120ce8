/*
 * Downloads the update feed, limits its time, size and redirects, and hands a verified feed or a
 * user-readable reason to one callback. A check starts a request whose signal handlers collect the
 * body or abandon the transfer. Every ending, an abort included, arrives at the reply's finished
 * handler, which verifies the body and passes the outcome on.
 */
#include "App/UpdateChecker.h"

#include "Platform/Log.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace whiskerly {

UpdateChecker::UpdateChecker(UpdateConfiguration configuration, QByteArray publicKey, int transferTimeoutMs,
                             QObject* parent)
    : QObject(parent),
      configuration_(std::move(configuration)),
      publicKey_(std::move(publicKey)),
      transferTimeoutMs_(transferTimeoutMs),
      network_(new QNetworkAccessManager(this)),
      timer_(this) {
    timer_.setSingleShot(true);
}

UpdateChecker::~UpdateChecker() {
    // Aborting emits finished at once, so the callback is dropped first and cannot run into an
    // owner that is being destroyed.
    done_ = nullptr;
    if (reply_) reply_->abort();
}

void UpdateChecker::check(std::function<void(const Result&)> done) {
    // An ignored call drops its callback without running it.
    if (isChecking() || !configuration_.feedURL) return;
    done_ = std::move(done);
    body_.clear();
    abandoned_.reset();
    started_.start();

    QNetworkRequest request(*configuration_.feedURL);
    request.setTransferTimeout(transferTimeoutMs_);
    // With this policy Qt holds each redirect until redirectAllowed is emitted, which gives the
    // handler below its chance to refuse the target.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setMaximumRedirectsAllowed(5);
    QNetworkReply* reply = network_->get(request);
    reply_ = reply;

    const auto abandon = [this, reply](QString why) {
        // The reason must be stored before the abort, because the finished handler runs inside
        // abort() and reads it there.
        abandoned_ = std::move(why);
        reply->abort();
    };
    connect(reply, &QNetworkReply::redirected, this, [this, reply, abandon](const QUrl& target) {
        if (configuration_.acceptsAddress(target)) {
            emit reply->redirectAllowed();
            return;
        }
        qCWarning(Log::updates).noquote() << "Update feed redirected to a refused address:" << target.toDisplayString();
        abandon(QStringLiteral("The update feed sent Mewtide to an address it doesn't trust."));
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply, abandon] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // A declared length allows refusal before the body arrives; a missing or understated one
        // is caught by counting bytes below.
        if (length.isValid() && length.toLongLong() > maximumFeedBytes)
            abandon(QStringLiteral("The update feed is larger than an update feed can be."));
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply, abandon] {
        if (abandoned_) return;
        // The transfer timeout restarts with every byte; a feed that trickles in is late too.
        if (started_.elapsed() > transferTimeoutMs_)
            return abandon(QStringLiteral("The update feed didn't answer in time."));
        // Reads at most one byte past the limit, enough to tell too large from exactly full: with
        // 65,000 bytes held, up to 537 more are taken, and a total of 65,537 is refused.
        body_ += reply->read(maximumFeedBytes + 1 - body_.size());
        if (body_.size() > maximumFeedBytes)
            abandon(QStringLiteral("The update feed is larger than an update feed can be."));
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        // Cleared before the callback runs, so isChecking() is already false there and the owner
        // can schedule or start the next check.
        if (reply_ == reply) reply_ = nullptr;
        if (abandoned_) return finish(std::unexpected(*abandoned_));
        // This side's own aborts were answered above, so a cancelled transfer here is Qt's
        // transfer timeout.
        if (reply->error() == QNetworkReply::OperationCanceledError)
            return finish(std::unexpected(QStringLiteral("The update feed didn't answer in time.")));
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError) {
            // The status is 0 when no HTTP answer came, which leads to the "couldn't be reached"
            // message instead.
            if (status >= 300)
                return finish(std::unexpected(QStringLiteral("The update feed answered with error %1.").arg(status)));
            qCWarning(Log::updates).noquote() << "Update feed download failed:" << reply->errorString();
            return finish(std::unexpected(QStringLiteral("The update feed couldn't be reached.")));
        }
        // Picks up bytes still buffered when the transfer ended, under the same limit.
        body_ += reply->read(maximumFeedBytes + 1 - body_.size());
        if (body_.size() > maximumFeedBytes)
            return finish(std::unexpected(QStringLiteral("The update feed is larger than an update feed can be.")));
        const auto feed = UpdateFeed::verify(body_, publicKey_, configuration_);
        if (!feed) {
            qCWarning(Log::updates).noquote() << "Update feed refused:" << toString(feed.error());
            const QString why = feed.error() == UpdateFeedError::badSignature
                                    ? QStringLiteral("The update feed isn't signed by Mewtide's key.")
                                    : QStringLiteral("The update feed isn't in a form Mewtide reads.");
            return finish(std::unexpected(why));
        }
        finish(*feed);
    });
}

void UpdateChecker::finish(const Result& result) {
    body_.clear();
    // The callback is moved out before it is called, so a check started from inside it can store
    // its own without being overwritten.
    auto done = std::move(done_);
    done_ = nullptr;
    if (done) done(result);
}

}  // namespace whiskerly
