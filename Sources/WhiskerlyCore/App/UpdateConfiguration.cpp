/*
 * Turns the build's raw strings into an address and key that are assigned only after every check
 * has passed, so a failed check leaves both absent and `isEnabled` false.
 */
#include "App/UpdateConfiguration.h"

#include "Platform/BuildConfiguration.h"

namespace whiskerly {

// The flag is stored before the early returns, so it is kept even when no feed is configured.
UpdateConfiguration::UpdateConfiguration(const std::optional<QString>& feedURLString,
                                         const std::optional<QString>& publicKeyText, bool allowInsecureLocalFeed)
    : allowsInsecureLocalFeed(allowInsecureLocalFeed) {
    const QString key = publicKeyText.value_or(QString()).trimmed();
    if (key.isEmpty()) return;
    // Strict parsing leaves a malformed address invalid where tolerant parsing would try to repair
    // it, and `acceptsAddress` then refuses it.
    const QUrl url(feedURLString.value_or(QString()).trimmed(), QUrl::StrictMode);
    if (!acceptsAddress(url, allowInsecureLocalFeed)) return;
    feedURL = url;
    publicKey = key;
}

UpdateConfiguration UpdateConfiguration::fromBuild() {
    return UpdateConfiguration(BuildConfiguration::value(QStringLiteral("SUFeedURL")),
                               BuildConfiguration::value(QStringLiteral("SUPublicEDKey")),
                               BuildConfiguration::flag(QStringLiteral("WKAllowInsecureLocalFeed")));
}

bool UpdateConfiguration::acceptsAddress(const QUrl& url, bool allowInsecureLocalFeed) {
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) return false;
    // QUrl already lower-cases the scheme; the comparison says so anyway.
    const QString scheme = url.scheme().toLower();
    if (scheme == QStringLiteral("https")) return true;
    if (scheme != QStringLiteral("http") || !allowInsecureLocalFeed) return false;
    // Whole-host equality matters: a longer name that merely begins with "localhost" is refused.
    const QString host = url.host();
    return host == QStringLiteral("localhost") || host == QStringLiteral("127.0.0.1");
}

}  // namespace whiskerly
