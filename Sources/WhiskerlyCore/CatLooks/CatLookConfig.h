#pragma once

#include "CatLooks/CatCatalog.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

namespace whiskerly {

// Where the signed catalog lives, the key that verifies it and the channel this build follows,
// from the build configuration ("WKCatCatalogURL", "WKCatCatalogPublicKey", "WKCatChannel").
struct CatLookConfig {
    QUrl catalogURL;            // always "https"
    QByteArray catalogPublicKey;  // 32 bytes
    CatCatalog::Channel channel = CatCatalog::Channel::live;

    bool operator==(const CatLookConfig&) const = default;

    // Exactly as given: a URL whose scheme is "https" in lower case with a host, standard
    // Base64 of exactly 32 bytes without any white space, and "live" or "staging". Anything
    // else gives no configuration.
    static std::optional<CatLookConfig> fromValues(const std::optional<QString>& url,
                                                   const std::optional<QString>& publicKey,
                                                   const std::optional<QString>& channel);
    // The build's configuration with its environment overrides, read once for the run.
    static const std::optional<CatLookConfig>& current();
    // The custom-cat signing key, read on every use; none unless exactly 32 bytes.
    static std::optional<QByteArray> customCatPublicKey();

    // The channel's folder name: "live", "staging", or "none" without a configuration.
    static QString folderName(const std::optional<CatLookConfig>& config);
};

// Strict standard Base64 of exactly 32 bytes, nothing ignored.
std::optional<QByteArray> decodePublicKey(const QString& text);

}  // namespace whiskerly
