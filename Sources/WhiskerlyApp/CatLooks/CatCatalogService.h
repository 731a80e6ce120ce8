#pragma once

#include "CatLooks/CatCatalog.h"
#include "CatLooks/CatLookConfig.h"
#include "Platform/Clock.h"
#include "Platform/SerialQueue.h"
#include "Platform/UserDefaults.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace whiskerly {

enum class CatalogRefresh { daily, force };

// The one catalog of downloadable looks the application believes: the cached or shipped copy
// at once, then at most one conditional check a day. Nothing unverified is published or
// cached. Main thread; verification and the cache write run on "catlooks.catalog".
class CatCatalogService final : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 maximumBodyBytes = 1'048'576;
    static constexpr int transferTimeoutMs = 20'000;

    // `root` is the channel's looks folder that holds the cache; `shipped` the catalog in the
    // resources, if any. `defaults`, `network` and `clock` must outlive the service.
    CatCatalogService(CatLookConfig config, QString root, std::optional<QString> shipped, UserDefaults& defaults,
                      QNetworkAccessManager& network, const Clock& clock, QObject* parent = nullptr);
    ~CatCatalogService() override;

    const std::optional<CatCatalog>& catalog() const { return catalog_; }
    const CatLookConfig& config() const { return config_; }
    // Starts a check unless one runs or the daily rule says no; the outcome, if any, arrives as
    // catalogChanged().
    void refresh(CatalogRefresh mode);
    bool isRefreshing() const { return running_; }

    QString cachePath() const;
    QString lastCheckKey() const;
    QString etagKey() const;

Q_SIGNALS:
    void catalogChanged();
    // A check ended, whatever its outcome.
    void refreshEnded();

private:
    // Where the published catalog came from; only the cache's copy has a tag worth sending.
    enum class Origin { none, shipped, cache, uncached };

    std::optional<CatCatalog> load(const QString& path) const;
    void finished(QNetworkReply* reply, bool tooLarge);
    void accepted(CatCatalog catalog, bool cached, QString etag);
    void endRefresh();

    CatLookConfig config_;
    QString root_;
    UserDefaults& defaults_;
    QNetworkAccessManager& network_;
    const Clock& clock_;
    std::optional<CatCatalog> catalog_;
    Origin origin_ = Origin::none;
    QPointer<QNetworkReply> reply_;
    bool running_ = false;
    std::unique_ptr<SerialQueue> queue_;
};

}  // namespace whiskerly
