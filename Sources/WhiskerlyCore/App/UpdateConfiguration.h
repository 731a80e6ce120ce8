#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace whiskerly {

// Whether this build looks for updates, and where: a feed address and the Ed25519 public key
// that signs it, present together or not at all.
struct UpdateConfiguration {
    // Present only when it passed `acceptsAddress`.
    std::optional<QUrl> feedURL;
    // Trimmed; present exactly when `feedURL` is.
    std::optional<QString> publicKey;
    // Plain http on this machine is allowed, for testing a feed; it also governs redirects and
    // the download page.
    bool allowsInsecureLocalFeed = false;

    UpdateConfiguration() = default;
    // Absent strings count as empty; both are trimmed of white space and newlines.
    UpdateConfiguration(const std::optional<QString>& feedURLString, const std::optional<QString>& publicKeyText,
                        bool allowInsecureLocalFeed);

    // From the build's "SUFeedURL", "SUPublicEDKey" and "WKAllowInsecureLocalFeed".
    static UpdateConfiguration fromBuild();

    bool isEnabled() const { return feedURL.has_value() && publicKey.has_value(); }

    // https with a host; plain http only when `allowInsecureLocalFeed` and the host is exactly
    // "localhost" or "127.0.0.1". The scheme is compared in lower case.
    static bool acceptsAddress(const QUrl& url, bool allowInsecureLocalFeed);
    bool acceptsAddress(const QUrl& url) const { return acceptsAddress(url, allowsInsecureLocalFeed); }

    bool operator==(const UpdateConfiguration&) const = default;
};

}  // namespace whiskerly
