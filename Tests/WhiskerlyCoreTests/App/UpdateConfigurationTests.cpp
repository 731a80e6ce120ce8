/*
 * Checks which pairs of feed address and public key switch updates on. Both texts are trimmed and
 * then judged together: the address must be https with a host, or http on the local machine when
 * the caller allows it, and the key must not be blank. If either one fails, both fields stay
 * empty, so no half-filled configuration can exist.
 */
#include "App/UpdateConfiguration.h"

#include <gtest/gtest.h>

using namespace whiskerly;

TEST(UpdateConfiguration, AcceptsHttpsAndOnlyALocalHttpFeedWhenAllowed) {
    struct Case {
        const char* rule;
        std::optional<QString> feed;
        std::optional<QString> key;
        bool allowLocal;
        bool enabled;
    };
    // One key for the cases that test the address, so that only the address or the flag can decide
    // their result.
    const QString key = QStringLiteral("c2lnbg==");
    const Case cases[] = {
        {"https with a key", QStringLiteral("https://example.com/feed.json"), key, false, true},
        {"a scheme in capitals", QStringLiteral("HTTPS://example.com/feed.json"), key, false, true},
        {"local http on localhost, any port, allowed", QStringLiteral("http://localhost:8123/feed"), key, true, true},
        {"local http on 127.0.0.1, allowed", QStringLiteral("http://127.0.0.1:9/feed"), key, true, true},
        {"local http without the flag", QStringLiteral("http://localhost/feed"), key, false, false},
        {"http on a local network address, allowed", QStringLiteral("http://192.168.1.2/feed"), key, true, false},
        {"http on another host, allowed", QStringLiteral("http://example.com/feed"), key, true, false},
        {"another scheme", QStringLiteral("ftp://example.com/feed"), key, true, false},
        {"a file address", QStringLiteral("file:///tmp/feed"), key, true, false},
        {"no host", QStringLiteral("https:///feed"), key, false, false},
        {"not an address", QStringLiteral("not a url"), key, false, false},
        {"no scheme", QStringLiteral("example.com/feed"), key, false, false},
        {"no feed", std::nullopt, key, false, false},
        {"no key", QStringLiteral("https://example.com/feed"), std::nullopt, false, false},
        {"a key of spaces only", QStringLiteral("https://example.com/feed"), QStringLiteral(" \n\t "), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const UpdateConfiguration configuration(c.feed, c.key, c.allowLocal);
        EXPECT_EQ(configuration.isEnabled(), c.enabled);
        // Compared with enabled in both directions, so a refused key must also remove a good
        // address, and the reverse.
        EXPECT_EQ(configuration.feedURL.has_value(), c.enabled) << "both fields or neither";
        EXPECT_EQ(configuration.publicKey.has_value(), c.enabled);
    }
}

TEST(UpdateConfiguration, TrimsTheFeedAndTheKey) {
    // Spaces and line breaks can surround a value that was pasted or read from a file. They must
    // not reach the parsed address or the key.
    const UpdateConfiguration configuration(QStringLiteral("  https://example.com/feed.json \n"),
                                            QStringLiteral("\n c2lnbg== \n"), false);
    // Stops the test here on failure, because the lines below dereference both optional fields.
    ASSERT_TRUE(configuration.isEnabled());
    EXPECT_EQ(configuration.feedURL->toString(), QStringLiteral("https://example.com/feed.json"));
    EXPECT_EQ(*configuration.publicKey, QStringLiteral("c2lnbg=="));
}
