#pragma once

#include "App/UpdateConfiguration.h"
#include "App/UpdateFeed.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <expected>
#include <functional>

class QNetworkAccessManager;

namespace whiskerly {

// One download of the signed update feed at a time, held to the feed's rules: a transfer
// that stays silent, or takes longer than the timeout in all, is given up; a body larger than
// `maximumFeedBytes` is cut off; a redirect is followed only to an address the configuration
// accepts. Exists only for a
// configured build; it owns the network access and the automatic-check timer. Main thread.
class UpdateChecker : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 maximumFeedBytes = 64 * 1024;

    // The verified feed, or why there is none, in words for the user.
    using Result = std::expected<UpdateFeed, QString>;

    UpdateChecker(UpdateConfiguration configuration, QByteArray publicKey, int transferTimeoutMs,
                  QObject* parent = nullptr);
    ~UpdateChecker() override;

    bool isChecking() const { return reply_ != nullptr; }
    // Starts a download; `done` runs once, later, on the main thread. Ignored while checking.
    void check(std::function<void(const Result&)> done);

    QTimer& automaticTimer() { return timer_; }

private:
    void finish(const Result& result);

    UpdateConfiguration configuration_;
    QByteArray publicKey_;
    int transferTimeoutMs_;
    QNetworkAccessManager* network_;
    QTimer timer_;
    QPointer<QNetworkReply> reply_;
    QByteArray body_;
    QElapsedTimer started_;
    // Set when this side abandons the transfer, so that the abort is not taken for a timeout.
    std::optional<QString> abandoned_;
    std::function<void(const Result&)> done_;
};

}  // namespace whiskerly
