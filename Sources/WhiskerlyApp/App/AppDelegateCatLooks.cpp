// The composition root's look services: the downloaded looks of the build's channel, and with a
// look configuration the signed catalog and the downloader; the custom cats; what the shown look
// asks of them.

#include "App/AppDelegate.h"

#include "CatLooks/CatCatalogService.h"
#include "CatLooks/CatLookConfig.h"
#include "CatLooks/CatLookServices.h"
#include "CatLooks/CustomCats.h"
#include "CatLooks/InstalledLooks.h"
#include "CatPacks/CatImageDecoder.h"
#include "CatPacks/CatPack.h"
#include "CatPacks/PackFileName.h"
#include "Platform/Log.h"
#include "Platform/ResourceBundle.h"

#include <QPointer>

namespace whiskerly {

// Works out where looks and custom cats live, fills the parts and starts the services. A folder
// given by the environment wins; otherwise Cats and CustomCats under the history directory are
// used. The channel's folder name is added in both cases, so an overridden folder is still divided
// by channel.
void AppDelegate::buildLookServices() {
    const std::optional<CatLookConfig>& config = CatLookConfig::current();
    const QString looks = environment_.looksFolder.isEmpty()
                              ? PackFileName::joined(environment_.historyDirectory, QStringLiteral("Cats"))
                              : environment_.looksFolder;
    CatLookServices::Parts parts;
    // Channels never see each other's looks; a build without a configuration keeps "none".
    parts.root = PackFileName::joined(looks, CatLookConfig::folderName(config));
    parts.config = config;
    const QString custom = environment_.customCatsFolder.isEmpty()
                               ? PackFileName::joined(environment_.historyDirectory, QStringLiteral("CustomCats"))
                               : environment_.customCatsFolder;
    parts.customRoot = PackFileName::joined(custom, CatLookConfig::folderName(config));
    parts.customCatPublicKey = CatLookConfig::customCatPublicKey();
    // A catalog shipped with the program is looked up by channel name: a channel whose text is "x"
    // leads to CatCatalog-x.json. Without a configuration, a resource bundle or a path for that
    // file, shippedCatalog stays unset.
    if (config) {
        if (const auto bundle = ResourceBundle::locate()) {
            const QString shipped = bundle->path(QStringLiteral("CatCatalog-%1.json").arg(toString(config->channel)));
            if (!shipped.isEmpty()) parts.shippedCatalog = shipped;
        }
    }
    // The decoder is held in a member because the parts carry a plain pointer to it; it has to
    // live as long as lookServices_.
    lookFrameReader_ = std::make_unique<CatImageDecoder>();
    parts.defaults = &standardDefaults_;
    parts.reader = lookFrameReader_.get();
    parts.clock = &clock_;
    lookServices_ = std::make_unique<CatLookServices>(std::move(parts));
    qCInfo(Log::catlooks).noquote() << QStringLiteral("Look services: %1")
                                           .arg(config ? QStringLiteral("catalog channel ") + toString(config->channel)
                                                       : QStringLiteral("no catalog configured"));
    QPointer<AppDelegate> self(this);
    // The id is not needed: any change rescans the whole catalog.
    lookServices_->start([self](const QString&) {
        // looksChanged_ is tested when a change arrives, so it may be set after the services have
        // started. Changes that arrive before then are dropped here.
        if (self && self->looksChanged_) self->looksChanged_();
    });
}

// The prefix alone does not settle it: a pack marked as custom is refused even if its identity
// starts with "installed:". The comparison is case-sensitive.
bool AppDelegate::isDownloadedLook(const CatPack& pack) const {
    return pack.identity.startsWith(QLatin1String("installed:")) && !pack.isCustom;
}

// The id to keep is given to both stores, because the shown look may come from either of them.
void AppDelegate::releaseLooksExcept(const std::optional<QString>& id) {
    if (!lookServices_) return;
    lookServices_->installed().releaseAll(id);
    lookServices_->customCats().releaseAll(id);
}

// Downloaded looks come first and custom cats after them, each group in its store's order. Both
// vectors are local, so moving the packs out of the second leaves the store untouched. Packs with
// equal ids are not merged.
std::vector<CatPack> AppDelegate::downloadedAndCustomLooks() const {
    if (!lookServices_) return {};
    std::vector<CatPack> packs = lookServices_->installed().packs();
    std::vector<CatPack> custom = lookServices_->customCats().packs();
    packs.insert(packs.end(), std::make_move_iterator(custom.begin()), std::make_move_iterator(custom.end()));
    return packs;
}

// Each level may be absent: the services, the catalog service, the loaded catalog, and the look
// within it. Any gap leads to the general name, so the caller always has text to show.
QString AppDelegate::downloadableLookName(const QString& id) const {
    if (lookServices_ && lookServices_->catalog() && lookServices_->catalog()->catalog())
        if (const auto* look = lookServices_->catalog()->catalog()->look(id)) return look->displayName;
    return QStringLiteral("Your look");
}

}  // namespace whiskerly
