#pragma once

#include "CatLooks/CatCatalogSigner.h"
#include "CatLooks/CatLookServices.h"
#include "Platform/Clock.h"
#include "Platform/Crypto.h"
#include "Platform/NetworkReachability.h"
#include "Platform/UserDefaults.h"

#include "../../WhiskerlyCoreTests/CatPacks/FakeFrameReader.h"
#include "LoopbackServer.h"

#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace whiskerly::testing {

// Always online, so the services' checks and downloads go ahead.
class AlwaysOnline final : public NetworkReachability {
public:
    bool isOnline() const override { return true; }
};

// Look services' parts for a test: `root` with `config` (none: unconfigured), the test's
// defaults, frame reader and clock, always online, and no timer: the services' later pass runs
// only when a test replaces `schedule`.
inline CatLookServices::Parts testLookServiceParts(const QString& root, std::optional<CatLookConfig> config,
                                                   UserDefaults& defaults, const CatFrameReader& reader,
                                                   const Clock& clock) {
    CatLookServices::Parts parts;
    parts.root = root;
    parts.config = std::move(config);
    parts.defaults = &defaults;
    parts.reader = &reader;
    parts.clock = &clock;
    parts.reachability = std::make_unique<AlwaysOnline>();
    parts.schedule = [](double, std::function<void()>) {};
    return parts;
}

// What look services stand on in a test: a throw-away looks folder, a loopback server for the
// live catalogue and its downloads, the catalogue's signing keys, and the defaults, frame reader
// and clock the services are made with.
struct LookServicesWorld {
    QTemporaryDir dir;
    LoopbackServer server;
    Crypto::Ed25519KeyPair keys = *Crypto::generateEd25519KeyPair();
    InMemoryUserDefaults defaults;
    FakeFrameReader reader;
    FixedClock clock{Date(820'000'000)};

    QString root() const { return dir.filePath("Cats/live"); }
    // The live catalogue at "/live/catalog.json" on the server, checked with the world's key.
    CatLookConfig liveConfig() const {
        return CatLookConfig{QUrl(server.url("/live/catalog.json")), keys.publicKey, CatCatalog::Channel::live};
    }
    QByteArray signedCatalog(const CatCatalog& catalog) const { return *CatCatalogSigner::sign(catalog, keys.secretKey); }
    CatLookServices::Parts serviceParts(std::optional<CatLookConfig> config) {
        return testLookServiceParts(root(), std::move(config), defaults, reader, clock);
    }
};

}  // namespace whiskerly::testing
