#pragma once

#include "CatLooks/CatLookConfig.h"
#include "Platform/NetworkReachability.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace whiskerly {

class CatCatalogService;
class CatFrameReader;
class CatLookDownloader;
class Clock;
class CustomCats;
class InstalledLooks;

class UserDefaults;

// Owns the cat-look machinery: the installed looks always, and with a configuration the one
// network manager, the catalog service and the downloader. Every catalog the service publishes
// (the one loaded at creation too) leads to a pass of quiet updates 5 s later. Main thread.
class CatLookServices final : public QObject {
    Q_OBJECT
public:
    static constexpr double updatePassDelay = 5.0;

    struct Parts {
        QString root;  // the data folder's "Cats/<channel or none>"
        QString customRoot;  // the data folder's "CustomCats/<channel or none>"
        std::optional<QByteArray> customCatPublicKey;  // none: custom cats cannot be added
        std::optional<CatLookConfig> config;
        std::optional<QString> shippedCatalog;
        UserDefaults* defaults = nullptr;  // required with a configuration
        const CatFrameReader* reader = nullptr;
        const Clock* clock = nullptr;
        std::unique_ptr<NetworkReachability> reachability;  // none: a platform one is made
        // Runs `work` after `seconds` on the main thread; a timer unless replaced.
        std::function<void(double seconds, std::function<void()> work)> schedule;
    };

    explicit CatLookServices(Parts parts, QObject* parent = nullptr);
    ~CatLookServices() override;

    // Wires `onChange` (a look id; empty for custom cats) and asks for the daily catalog check.
    void start(std::function<void(const QString& id)> onChange);

    InstalledLooks& installed() const { return *installed_; }
    CatCatalogService* catalog() const { return catalog_.get(); }
    CatLookDownloader* downloader() const { return downloader_.get(); }
    // Always present; lists and adds cats only with a configuration and a custom-cat key.
    CustomCats& customCats() const { return *customCats_; }
    // The network manager of the catalog, for preview pictures; none without a configuration.
    QNetworkAccessManager* network() const { return network_.get(); }
    const std::optional<CatLookConfig>& config() const { return config_; }

private:
    void scheduleUpdatePass();

    std::optional<CatLookConfig> config_;
    std::unique_ptr<InstalledLooks> installed_;
    std::unique_ptr<CustomCats> customCats_;
    std::unique_ptr<NetworkReachability> reachability_;
    std::unique_ptr<QNetworkAccessManager> network_;
    std::unique_ptr<CatCatalogService> catalog_;
    std::unique_ptr<CatLookDownloader> downloader_;
    std::function<void(double, std::function<void()>)> schedule_;
    std::function<void(const QString&)> onChange_;
};

}  // namespace whiskerly
