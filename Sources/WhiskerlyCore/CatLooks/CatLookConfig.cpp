/*
 * Builds the catalog configuration from three build values and accepts it as a whole or not at
 * all. current reads the values and passes them to fromValues, which checks the address, the key
 * and the channel; its result is kept for the rest of the run. The custom-cat key goes through the
 * same decodePublicKey but is independent of the other three values.
 */
#include "CatLooks/CatLookConfig.h"

#include "Platform/BuildConfiguration.h"
#include "Platform/Crypto.h"
#include "Platform/Log.h"

namespace whiskerly {

// toLatin1 replaces characters that Latin-1 lacks, so the text is converted back and compared; a
// difference means the decoded bytes did not come from the text as given. The size is tested after
// `key` is known to hold a value.
std::optional<QByteArray> decodePublicKey(const QString& text) {
    auto key = Crypto::base64Decode(text.toLatin1());
    if (!key || key->size() != 32 || QString::fromLatin1(text.toLatin1()) != text) return std::nullopt;
    return key;
}

std::optional<CatLookConfig> CatLookConfig::fromValues(const std::optional<QString>& url,
                                                       const std::optional<QString>& publicKey,
                                                       const std::optional<QString>& channel) {
    if (!url || !publicKey || !channel) return std::nullopt;
    // QUrl lower-cases the scheme it parses, so the text itself must begin with it.
    if (!url->startsWith(QLatin1String("https://"))) return std::nullopt;
    const QUrl address(*url, QUrl::StrictMode);
    if (!address.isValid() || address.scheme() != QLatin1String("https") || address.host().isEmpty())
        return std::nullopt;
    const auto key = decodePublicKey(*publicKey);
    const auto parsedChannel = channelFromString(*channel);
    if (!key || !parsedChannel) return std::nullopt;
    return CatLookConfig{address, *key, *parsedChannel};
}

// The static is initialised by the first call, safely across threads, and the reference stays
// valid afterwards. A refusal is kept as well: values corrected during the run are not picked up.
const std::optional<CatLookConfig>& CatLookConfig::current() {
    static const std::optional<CatLookConfig> config = [] {
        const auto url = BuildConfiguration::rawValue(QStringLiteral("WKCatCatalogURL"));
        const auto key = BuildConfiguration::rawValue(QStringLiteral("WKCatCatalogPublicKey"));
        const auto channel = BuildConfiguration::rawValue(QStringLiteral("WKCatChannel"));
        auto parsed = fromValues(url, key, channel);
        // The default build sets none of them; a half-made configuration is worth a line.
        if (!parsed && (url || key || channel))
            qCWarning(Log::catlooks) << "The look catalog configuration is refused; no downloadable looks";
        return parsed;
    }();
    return config;
}

std::optional<QByteArray> CatLookConfig::customCatPublicKey() {
    const auto text = BuildConfiguration::rawValue(QStringLiteral("WKCustomCatPublicKey"));
    return text ? decodePublicKey(*text) : std::nullopt;
}

// Uses the channel's catalog spelling, so renaming a channel in toString also changes the folder.
QString CatLookConfig::folderName(const std::optional<CatLookConfig>& config) {
    return config ? toString(config->channel) : QStringLiteral("none");
}

}  // namespace whiskerly
