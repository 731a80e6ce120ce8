/*
 * Builds the cat-look objects in dependency order and connects them. Installed looks and custom
 * cats exist in any case; the network manager, catalog service and downloader need a
 * configuration, defaults, a reader and a clock. A published catalog leads through
 * scheduleUpdatePass() to the downloader's quiet updates, and finished installs come back through
 * the callback given to start().
 */
#include "CatLooks/CatLookServices.h"

#include "CatLooks/CatCatalogService.h"
#include "CatLooks/CatLookDownloader.h"
#include "CatLooks/CustomCats.h"
#include "CatLooks/InstalledLooks.h"
#include "Platform/NetworkReachability.h"

#include <QNetworkAccessManager>
#include <QPointer>
#include <QTimer>

namespace whiskerly {

CatLookServices::CatLookServices(Parts parts, QObject* parent)
    : QObject(parent),
      config_(parts.config),
      installed_(std::make_unique<InstalledLooks>(parts.root)),
      schedule_(std::move(parts.schedule)) {
    CustomCats::Parts custom;
    // A caller that names no folder keeps its custom cats inside the looks folder, never in
    // the working directory.
    custom.root = parts.customRoot.isEmpty() ? parts.root + QStringLiteral("/custom") : parts.customRoot;
    if (parts.config) custom.channel = parts.config->channel;
    custom.publicKey = parts.customCatPublicKey;
    custom.reader = parts.reader;
    custom.clock = parts.clock;
    customCats_ = std::make_unique<CustomCats>(std::move(custom));
    if (!schedule_) {
        // With `this` as context the timer dies with the object. A delay of 5.0 becomes 5000 ms.
        schedule_ = [this](double seconds, std::function<void()> work) {
            QTimer::singleShot(int(seconds * 1000), this, std::move(work));
        };
    }
    // From here on catalog_, downloader_ and network_ stay null, and start() wires the custom cats
    // alone.
    if (!parts.config || !parts.defaults || !parts.reader || !parts.clock) return;
    network_ = std::make_unique<QNetworkAccessManager>();
    // Nothing of a transfer outlives it: no disk cache; each request neither sends nor keeps
    // cookies.
    network_->setCache(nullptr);
    reachability_ = parts.reachability ? std::move(parts.reachability) : std::make_unique<QtNetworkReachability>();
    catalog_ = std::make_unique<CatCatalogService>(*parts.config, parts.root, parts.shippedCatalog, *parts.defaults,
                                                   *network_, *parts.clock);
    downloader_ = std::make_unique<CatLookDownloader>(*parts.config, *installed_, *network_, reachability_.get(),
                                                      *parts.reader, *parts.clock);
    connect(catalog_.get(), &CatCatalogService::catalogChanged, this, [this] { scheduleUpdatePass(); });
}

// onChange_ and schedule_ are declared last and would be destroyed first; resetting their users
// here ends those while both still exist.
CatLookServices::~CatLookServices() {
    downloader_.reset();
    catalog_.reset();
    customCats_.reset();
}

void CatLookServices::start(std::function<void(const QString& id)> onChange) {
    onChange_ = std::move(onChange);
    customCats_->onChange = [this] {
        if (onChange_) onChange_(QString());
    };
    if (downloader_) {
        downloader_->onInstalled = [this](const QString& id) {
            if (onChange_) onChange_(id);
        };
    }
    if (!catalog_) return;
    // The catalog loaded at creation gets its pass too.
    if (catalog_->catalog()) scheduleUpdatePass();
    catalog_->refresh(CatalogRefresh::daily);
}

// The catalog is read when the work runs, so the pass uses the newest one. Two catalogs within the
// delay give two passes; the second skips looks already updating. The QPointer covers a replaced
// schedule that fires after this object is gone.
void CatLookServices::scheduleUpdatePass() {
    QPointer<CatLookServices> self(this);
    schedule_(updatePassDelay, [self] {
        if (!self || !self->downloader_ || !self->catalog_ || !self->catalog_->catalog()) return;
        self->downloader_->updateOutdated(*self->catalog_->catalog());
    });
}

}  // namespace whiskerly
