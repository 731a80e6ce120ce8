/*
 * Checks that the settings for the look catalog are taken whole or not at all. The address, the
 * Base64 public key and the channel name go in as optional texts, and a configuration comes out
 * only when the three are present and written exactly as required. The optional result can go
 * straight into folderName, which has an answer for the missing case too.
 */
#include "CatLooks/CatLookConfig.h"

#include "Platform/Crypto.h"

#include <gtest/gtest.h>

using namespace whiskerly;

TEST(CatLookConfig, TakesOnlyValuesExactlyAsWritten) {
    // 32 bytes give 44 Base64 characters including one "=" at the end, which the unpadded case
    // below removes.
    const QString key = QString::fromLatin1(Crypto::base64Encode(QByteArray(32, '\x07')));
    const QString url = QStringLiteral("https://looks.example.org/live/catalog.json");
    const auto good = CatLookConfig::fromValues(url, key, QStringLiteral("live"));
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ(good->catalogURL, QUrl(url));
    EXPECT_EQ(good->catalogPublicKey, QByteArray(32, '\x07'));
    EXPECT_EQ(good->channel, CatCatalog::Channel::live);
    EXPECT_EQ(CatLookConfig::fromValues(url, key, QStringLiteral("staging"))->channel, CatCatalog::Channel::staging);

    struct Case {
        const char* rule;
        std::optional<QString> url, key, channel;
    };
    // Each case spoils one value and leaves the other two valid. QUrl would turn "HTTPS" into
    // lower case, so refusing it means the text is judged as written. The 31 and 33 byte keys are
    // proper Base64 and fail by length alone.
    const Case cases[] = {
        {"plain http", QStringLiteral("http://looks.example.org/c.json"), key, QStringLiteral("live")},
        {"HTTPS in capitals", QStringLiteral("HTTPS://looks.example.org/c.json"), key, QStringLiteral("live")},
        {"no host", QStringLiteral("https:///c.json"), key, QStringLiteral("live")},
        {"a 31-byte key", url, QString(Crypto::base64Encode(QByteArray(31, 'k'))), QStringLiteral("live")},
        {"a 33-byte key", url, QString(Crypto::base64Encode(QByteArray(33, 'k'))), QStringLiteral("live")},
        {"a line break in the key", url, QString(key).insert(20, "\n"), QStringLiteral("live")},
        {"a trailing line break", url, key + "\n", QStringLiteral("live")},
        {"unpadded Base64", url, QString(key).remove('='), QStringLiteral("live")},
        {"channel beta", url, key, QStringLiteral("beta")},
        {"channel Live", url, key, QStringLiteral("Live")},
        {"no url", std::nullopt, key, QStringLiteral("live")},
        {"no key", url, std::nullopt, QStringLiteral("live")},
        {"no channel", url, key, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_FALSE(CatLookConfig::fromValues(c.url, c.key, c.channel).has_value());
    }
    EXPECT_EQ(CatLookConfig::folderName(good), "live");
    // Without a configuration there is still a folder name, distinct from both channel names.
    EXPECT_EQ(CatLookConfig::folderName(std::nullopt), "none");
}
