#pragma once

#include "CatLooks/CatCatalog.h"
#include "CatLooks/CatLookConfig.h"
#include "CatLooks/CatLookInstallCheck.h"
#include "Platform/Clock.h"
#include "Platform/SerialQueue.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <variant>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;

namespace whiskerly {

class CatFrameReader;
class InstalledLooks;
class NetworkReachability;

enum class DownloadFailure { offline, server, damaged };
QString toString(DownloadFailure failure);

// One look's download as the cat page shows it.
struct LookDownloading {
    double fraction = 0;  // 0 to 0.9 until installed
    bool operator==(const LookDownloading&) const = default;
};
struct LookDownloadFailed {
    DownloadFailure failure = DownloadFailure::server;
    bool operator==(const LookDownloadFailed&) const = default;
};
struct LookInstalled {
    bool operator==(const LookInstalled&) const = default;
};
using LookDownloadState = std::variant<LookDownloading, LookDownloadFailed, LookInstalled>;

enum class DownloadMode { visible, quiet };

// Fetches a catalog look's pack into a staging file beside the installed looks, checks it on
// "catlooks.check" and installs it. Visible downloads publish progress and outcome; quiet
// updates publish nothing and keep the installed version when they fail. Main thread only.
class CatLookDownloader final : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 readBufferBytes = 262'144;

    // Every reference must outlive the downloader; `reachability` may be null (online).
    CatLookDownloader(CatLookConfig config, InstalledLooks& installed, QNetworkAccessManager& network,
                      NetworkReachability* reachability, const CatFrameReader& reader, const Clock& clock,
                      QObject* parent = nullptr);
    ~CatLookDownloader() override;

    std::function<void(const QString& id)> onInstalled;
    // How long a transfer may go without a byte (60 s).
    int transferTimeoutMs = 60'000;

    const std::map<QString, LookDownloadState>& states() const { return states_; }
    std::optional<LookDownloadState> state(const QString& id) const;
    const std::set<QString>& needsFreshDownload() const { return needsFreshDownload_; }
    bool isOnline() const { return online_; }
    InstalledLooks& installed() const { return installed_; }

    void download(const CatCatalog::Look& look, DownloadMode mode);
    // Quiet updates of the installed looks whose pack the catalog changed; none while offline.
    void updateOutdated(const CatCatalog& catalog);
    // Stops a look's transfer or check: nothing is installed, no state changes, no callback.
    void cancel(const QString& id);
    void clearState(const QString& id);
    void markNeedsFreshDownload(const QString& id);

    // The pack's address: the catalog's folder, "packs", the file.
    QUrl packURL(const CatCatalog::Look& look) const;

Q_SIGNALS:
    void statesChanged();
    void needsFreshDownloadChanged();
    void isOnlineChanged();

private:
    struct Transfer;
    using Outcome = std::optional<DownloadFailure>;  // none: installed

    void setState(const QString& id, LookDownloadState state);
    void start(const CatCatalog::Look& look);
    void readBody(Transfer& transfer);
    void transferFinished(const QString& id);
    void checked(const QString& id, quint64 generation, std::expected<CatLookInstallCheck::CheckedLook,
                                                                       CatLookInstallCheck::Problem> result);
    void finish(const QString& id, Outcome outcome);
    void dropTransfer(const QString& id);

    CatLookConfig config_;
    InstalledLooks& installed_;
    QNetworkAccessManager& network_;
    const CatFrameReader& reader_;
    const Clock& clock_;
    bool online_ = true;
    std::map<QString, LookDownloadState> states_;
    std::set<QString> needsFreshDownload_;
    std::set<QString> quiet_;
    std::map<QString, std::unique_ptr<Transfer>> transfers_;
    // A check started under one generation is dropped when the look's generation moved on.
    std::map<QString, quint64> generations_;
    quint64 nextGeneration_ = 1;
    std::unique_ptr<SerialQueue> checks_;
};

}  // namespace whiskerly
