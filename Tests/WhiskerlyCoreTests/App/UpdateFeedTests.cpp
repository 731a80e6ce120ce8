/*
 * Checks the path from a signed update feed to the question whether it offers a newer version. The
 * fixture seals a JSON payload with a fresh key pair, and verify opens it with the public key,
 * then checks the format, the version and the page address. Each refusal has its own error, so the
 * table can tell which step stopped a feed. The version comparison is tested separately, since
 * isNewerThan has to cope with versions it cannot read.
 */
#include "App/UpdateFeed.h"

#include "Platform/Crypto.h"
#include "Platform/SignedEnvelope.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace whiskerly;

struct UpdateFeedFixture : ::testing::Test {
    // A new pair for each test, so no key is stored in the source. The other members do not depend
    // on it.
    Crypto::Ed25519KeyPair keys = *Crypto::generateEd25519KeyPair();
    // The two configurations differ in whether local http is allowed. Their key is only a filler
    // that lets them be enabled: verify gets the real public key as a separate argument.
    UpdateConfiguration local{QStringLiteral("http://127.0.0.1:1/feed"), QStringLiteral("x"), true};
    UpdateConfiguration remote{QStringLiteral("https://example.com/feed"), QStringLiteral("x"), false};

    QByteArray signedFeed(const QByteArray& payload) const { return *SignedEnvelope::seal(payload, keys.secretKey); }
    // Takes JSON values and not strings, so that a case can put a number where text is expected.
    static QByteArray payload(const QJsonValue& format, const QJsonValue& version, const QJsonValue& page) {
        return QJsonDocument(QJsonObject{{QStringLiteral("format"), format},
                                         {QStringLiteral("version"), version},
                                         {QStringLiteral("page"), page}})
            .toJson(QJsonDocument::Compact);
    }
};

TEST_F(UpdateFeedFixture, ASignedFeedGivesItsVersionAndPage) {
    const auto feed = UpdateFeed::verify(signedFeed(payload(1, QStringLiteral("1.4.2"),
                                                            QStringLiteral("https://example.com/get"))),
                                         keys.publicKey, remote);
    ASSERT_TRUE(feed.has_value());
    EXPECT_EQ(feed->version, QStringLiteral("1.4.2"));
    EXPECT_EQ(feed->page, QUrl(QStringLiteral("https://example.com/get")));
}

TEST_F(UpdateFeedFixture, RefusesWhatIsNotASoundSignedFeed) {
    struct Case {
        const char* rule;
        QByteArray envelope;
        // A pointer, so that the table can name one of the fixture's configurations without a
        // copy. The fixture outlives the table.
        const UpdateConfiguration* configuration;
        UpdateFeedError error;
    };
    const QByteArray good = payload(1, QStringLiteral("2.0"), QStringLiteral("https://example.com/get"));
    const auto other = *Crypto::generateEd25519KeyPair();
    QByteArray flipped = signedFeed(good);
    // A byte inside the Base64 payload text, still valid Base64.
    const qsizetype inPayload = flipped.indexOf("\"payload\":\"") + 14;
    // Chooses between two letters of the Base64 alphabet so that the byte is sure to change. The
    // text still decodes, but to other bytes, and the failure comes from the signature and not
    // from the parsing.
    flipped[inPayload] = flipped[inPayload] == 'A' ? 'B' : 'A';
    // Each case spoils one thing in a feed that is otherwise good. Those about format, version and
    // page are properly signed, which shows that a valid signature alone is not enough.
    const Case cases[] = {
        {"another key's signature", *SignedEnvelope::seal(good, other.secretKey), &remote,
         UpdateFeedError::badSignature},
        {"a flipped byte in the payload", flipped, &remote, UpdateFeedError::badSignature},
        {"not JSON", "feed", &remote, UpdateFeedError::malformed},
        {"unsigned: the bare payload", good, &remote, UpdateFeedError::malformed},
        {"a signed payload that is not JSON", signedFeed("version 2"), &remote, UpdateFeedError::malformed},
        {"a version that is a number", signedFeed(payload(1, 2, QStringLiteral("https://example.com/get"))), &remote,
         UpdateFeedError::malformed},
        {"format 2", signedFeed(payload(2, QStringLiteral("2.0"), QStringLiteral("https://example.com/get"))), &remote,
         UpdateFeedError::unsupportedFormat},
        {"a version with letters", signedFeed(payload(1, QStringLiteral("2.0-beta"), QStringLiteral("https://x.org"))),
         &remote, UpdateFeedError::badVersion},
        {"a file page", signedFeed(payload(1, QStringLiteral("2.0"), QStringLiteral("file:///etc/passwd"))), &remote,
         UpdateFeedError::unsafePage},
        {"an http page for an https feed", signedFeed(payload(1, QStringLiteral("2.0"), QStringLiteral("http://x.org"))),
         &remote, UpdateFeedError::unsafePage},
        {"a local http page needs the local rule",
         signedFeed(payload(1, QStringLiteral("2.0"), QStringLiteral("http://127.0.0.1:8/get"))), &remote,
         UpdateFeedError::unsafePage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto feed = UpdateFeed::verify(c.envelope, keys.publicKey, *c.configuration);
        ASSERT_FALSE(feed.has_value());
        EXPECT_EQ(feed.error(), c.error);
    }
    // The same page address was refused above under the remote configuration, so the configuration
    // alone makes the difference.
    EXPECT_TRUE(UpdateFeed::verify(signedFeed(payload(1, QStringLiteral("2.0"), QStringLiteral("http://127.0.0.1:8/get"))),
                                   keys.publicKey, local)
                    .has_value())
        << "the local rule lets a local http page through";
}

TEST(UpdateVersions, ComparesDottedNumbersWithMissingPartsAsZero) {
    struct Case {
        const char* rule;
        QString a;
        QString b;
        // Negative, zero or positive as a is older than, equal to or newer than b, and empty when
        // one of them is not a dotted number.
        std::optional<int> order;
    };
    // Parts are compared as numbers from the left. For 1.10 and 1.9 the first parts are equal and
    // 10 is greater than 9, which gives 1, while a comparison as text would put 1.9 last.
    const Case cases[] = {
        {"equal", QStringLiteral("1.4.2"), QStringLiteral("1.4.2"), 0},
        {"missing parts are 0", QStringLiteral("1.4"), QStringLiteral("1.4.0.0"), 0},
        {"numbers, not text: 10 after 9", QStringLiteral("1.10"), QStringLiteral("1.9"), 1},
        {"a later patch", QStringLiteral("1.4.2"), QStringLiteral("1.4.3"), -1},
        {"a major version", QStringLiteral("99.0"), QStringLiteral("1.99.99"), 1},
        {"leading zeros are numbers", QStringLiteral("1.02"), QStringLiteral("1.2"), 0},
        {"an empty part", QStringLiteral("1..2"), QStringLiteral("1.2"), std::nullopt},
        {"a trailing dot", QStringLiteral("1.2."), QStringLiteral("1.2"), std::nullopt},
        {"a letter", QStringLiteral("1.2a"), QStringLiteral("1.2"), std::nullopt},
        {"a sign", QStringLiteral("-1"), QStringLiteral("1"), std::nullopt},
        {"empty", QString(), QStringLiteral("1"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(UpdateVersions::compare(c.a, c.b), c.order);
    }
    // The second part decides here: 5 is greater than 4, so the extra 9 in the older version does
    // not matter.
    EXPECT_TRUE((UpdateFeed{QStringLiteral("1.5"), {}}.isNewerThan(QStringLiteral("1.4.9"))));
    // 1.4 and 1.4.0 are equal once the missing part counts as 0, and an equal version is not an
    // update.
    EXPECT_FALSE((UpdateFeed{QStringLiteral("1.4"), {}}.isNewerThan(QStringLiteral("1.4.0"))));
    // The comparison has no result here, and no result must count as not newer, so an unreadable
    // version never leads to an offer.
    EXPECT_FALSE((UpdateFeed{QStringLiteral("2"), {}}.isNewerThan(QStringLiteral("not a version"))));
}
