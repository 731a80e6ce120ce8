#pragma once

#include "CatLooks/CatLookServices.h"
#include "Platform/NetworkReachability.h"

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

}  // namespace whiskerly::testing
