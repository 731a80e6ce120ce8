/*
 * Checks the path of a signed catalog of cat looks from signing to acceptance, and how often a new
 * one is fetched. A catalog becomes a JSON payload, the payload is signed, and both travel Base64
 * encoded in a JSON envelope. The verifier opens the envelope, checks the signature before reading
 * the payload, then looks at format, channel and age, and finally at the looks themselves. That
 * order decides which error is reported when several things are wrong, so some cases combine two
 * faults. The helpers build a valid catalog that a test then changes in one place.
 */
#include "CatLooks/CatCatalogVerifier.h"

#include "CatLooks/CatCatalogPolicy.h"
#include "CatLooks/CatCatalogSigner.h"
#include "Platform/Crypto.h"
#include "Platform/IsoDate.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// A SHA-256 digest has 64 hex digits. Two different ones make a mix-up of preview and pack show up
// in a comparison.
const QString digestA = QString(64, 'a');
const QString digestB = QString(64, 'b');

// File names are built from the id, a hyphen and 12 hex digits. An odd id passed in here carries
// over into both names, so the id remains the only thing wrong with the look.
CatCatalog::Look catalogLook(const QString& id) {
    return {id, QStringLiteral("Look ") + id, 1, {id + "-0123456789ab.png", digestA},
            {id + "-0123456789ab.pcat", 1000, digestB}};
}

CatCatalog catalogOf(std::vector<CatCatalog::Look> looks, CatCatalog::Channel channel = CatCatalog::Channel::live) {
    return {1, *IsoDate::read("2026-12-01T10:00:00Z"), channel, std::move(looks)};
}

// Takes the signature as given and does not check it, which lets a test pair a payload with a
// wrong or shortened signature.
QByteArray envelopeOf(const QByteArray& payload, const QByteArray& signature) {
    return QJsonDocument(QJsonObject{{"payload", QString::fromLatin1(Crypto::base64Encode(payload))},
                                     {"signature", QString::fromLatin1(Crypto::base64Encode(signature))}})
        .toJson(QJsonDocument::Compact);
}

}  // namespace

// GoogleTest builds a new fixture object for each test, so each one works with its own fresh key
// pair.
struct CatalogKeys : ::testing::Test {
    Crypto::Ed25519KeyPair keys = *Crypto::generateEd25519KeyPair();
    // Signs whatever bytes it gets, even ones that are no catalog. A refusal of such an envelope
    // under the matching key must then come from the content.
    QByteArray signedPayload(const QByteArray& payload) const {
        return envelopeOf(payload, *Crypto::signEd25519(payload, keys.secretKey));
    }
    std::expected<CatCatalog, CatCatalogError> verify(const QByteArray& envelope,
                                                      std::optional<Date> newerThan = std::nullopt) const {
        return CatCatalogVerifier::verify(envelope, keys.publicKey, CatCatalog::Channel::live, newerThan);
    }
};


TEST_F(CatalogKeys, ASignedCatalogVerifiesAndKeepsItsOrder) {
    // The looks are deliberately not in alphabetical order, so a sort anywhere on the way would
    // break the equality below.
    const CatCatalog catalog = catalogOf({catalogLook("zebra"), catalogLook("alpha")});
    const auto verified = verify(*CatCatalogSigner::sign(catalog, keys.secretKey));
    ASSERT_TRUE(verified.has_value()) << toString(verified.error()).toStdString();
    EXPECT_EQ(*verified, catalog);
    EXPECT_TRUE(verify(*CatCatalogSigner::sign(catalogOf({}), keys.secretKey)).has_value()) << "no looks";
}

TEST_F(CatalogKeys, SigningDropsTheFractionAndIsStable) {
    CatCatalog catalog = catalogOf({catalogLook("calico")});
    // The payload writes whole seconds, so the 0.75 is lost and the verified date equals the
    // original one. A date kept in memory with its fraction would seem newer than the same catalog
    // read back.
    catalog.generatedAt = catalog.generatedAt + 0.75;
    const QByteArray once = *CatCatalogSigner::sign(catalog, keys.secretKey);
    EXPECT_EQ(catalog.payloadData(), catalog.payloadData());
    EXPECT_TRUE(catalog.payloadData().contains("\"generatedAt\":\"2026-12-01T10:00:00Z\""));
    const auto verified = verify(once);
    ASSERT_TRUE(verified.has_value());
    EXPECT_EQ(verified->generatedAt, *IsoDate::read("2026-12-01T10:00:00Z"));
    EXPECT_FALSE(CatCatalogSigner::sign(catalog, keys.publicKey).has_value()) << "a public key cannot sign";
}

TEST_F(CatalogKeys, EnvelopeAndPayloadRefusals) {
    const CatCatalog good = catalogOf({catalogLook("calico")});
    const QByteArray payload = good.payloadData();
    const QByteArray signature = *Crypto::signEd25519(payload, keys.secretKey);
    QJsonObject json = good.toJson();
    // Changed JSON is signed again with the right key; otherwise these cases would stop at
    // badSignature and never reach the check they are meant for.
    auto resigned = [&](QJsonObject o) { return signedPayload(QJsonDocument(o).toJson(QJsonDocument::Compact)); };
    QJsonObject v2 = json;
    v2["formatVersion"] = 2;
    QJsonObject staging = json;
    staging["channel"] = "staging";
    QJsonObject beta = json;
    beta["channel"] = "beta";
    QJsonObject fraction = json;
    fraction["generatedAt"] = "2026-12-01T10:00:00.5Z";
    QJsonObject offset = json;
    // 12:00 at +02:00 is the same moment as 10:00Z, and this form is accepted.
    offset["generatedAt"] = "2026-12-01T12:00:00+02:00";
    QJsonObject noLooks = json;
    noLooks.remove("looks");
    QByteArray flipped = signature;
    // Flips a single bit and keeps the length at 64 bytes, so only the signature check itself can
    // notice.
    flipped[0] = char(flipped[0] ^ 1);

    struct Case {
        const char* rule;
        QByteArray envelope;
        QByteArray key;
        // Empty means the envelope must be accepted.
        std::optional<CatCatalogError> error;
    };
    // The "nonsense" payload under a 31-byte key shows the order: its content would be malformed,
    // yet badSignature is expected because nothing in the payload is read before the signature
    // holds. Keys and signatures of a wrong length count as a bad signature, not as malformed
    // input. Base64 is read strictly, so even one line break is refused.
    const Case cases[] = {
        {"not JSON", "{payload", keys.publicKey, CatCatalogError::malformed},
        {"a payload that is JSON but not Base64",
         QJsonDocument(QJsonObject{{"payload", "{\"a\":1}"}, {"signature", QString(Crypto::base64Encode(signature))}}).toJson(),
         keys.publicKey, CatCatalogError::malformed},
        {"Base64 with a line break",
         QJsonDocument(QJsonObject{{"payload", QString(Crypto::base64Encode(payload)).insert(8, "\n")},
                                   {"signature", QString(Crypto::base64Encode(signature))}}).toJson(),
         keys.publicKey, CatCatalogError::malformed},
        {"a 31-byte key, even over a payload that is no catalog", signedPayload("nonsense"), keys.publicKey.left(31),
         CatCatalogError::badSignature},
        {"a 33-byte key", envelopeOf(payload, signature), keys.publicKey + "x", CatCatalogError::badSignature},
        {"another key", envelopeOf(payload, signature), Crypto::generateEd25519KeyPair()->publicKey,
         CatCatalogError::badSignature},
        {"a changed signature", envelopeOf(payload, flipped), keys.publicKey, CatCatalogError::badSignature},
        {"a 63-byte signature", envelopeOf(payload, signature.left(63)), keys.publicKey, CatCatalogError::badSignature},
        {"a signed payload that is no catalog", signedPayload("[1,2]"), keys.publicKey, CatCatalogError::malformed},
        {"a missing key", resigned(noLooks), keys.publicKey, CatCatalogError::malformed},
        {"an unknown channel", resigned(beta), keys.publicKey, CatCatalogError::malformed},
        {"a fraction of a second", resigned(fraction), keys.publicKey, CatCatalogError::malformed},
        {"format 2", resigned(v2), keys.publicKey, CatCatalogError::unsupportedFormat},
        {"the staging channel", resigned(staging), keys.publicKey, CatCatalogError::wrongChannel},
        {"a zone offset is read", resigned(offset), keys.publicKey, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Called directly and not through the fixture's helper, because the key differs from case
        // to case.
        const auto result = CatCatalogVerifier::verify(c.envelope, c.key, CatCatalog::Channel::live, std::nullopt);
        if (c.error) {
            ASSERT_FALSE(result.has_value());
            EXPECT_EQ(toString(result.error()), toString(*c.error));
        } else {
            EXPECT_TRUE(result.has_value());
        }
    }
}

TEST_F(CatalogKeys, AgeIsCheckedAfterFormatAndChannelAndBeforeTheLooks) {
    const CatCatalog catalog = catalogOf({catalogLook("calico")});
    const QByteArray envelope = *CatCatalogSigner::sign(catalog, keys.secretKey);
    EXPECT_TRUE(verify(envelope, catalog.generatedAt).has_value()) << "equal passes";
    EXPECT_EQ(verify(envelope, catalog.generatedAt + 1), std::unexpected(CatCatalogError::older));

    // The id "Bad" alone would give unsafeFileName. With a date one second too old the answer is
    // older, so age is settled before any look is examined.
    CatCatalog staleAndBad = catalogOf({catalogLook("Bad")});
    EXPECT_EQ(verify(*CatCatalogSigner::sign(staleAndBad, keys.secretKey), catalog.generatedAt + 1),
              std::unexpected(CatCatalogError::older));
    // Wrong in both channel and age; the channel is reported, so it is checked first.
    CatCatalog stagingAndStale = catalogOf({}, CatCatalog::Channel::staging);
    EXPECT_EQ(verify(*CatCatalogSigner::sign(stagingAndStale, keys.secretKey), catalog.generatedAt + 1),
              std::unexpected(CatCatalogError::wrongChannel));
}

TEST(CatCatalogVerifier, LookChecks) {
    // Applies one change to a fresh valid look, so a refusal can be traced to that change.
    auto with = [](auto change) {
        CatCatalog::Look l = catalogLook("calico");
        change(l);
        return l;
    };
    struct Case {
        const char* rule;
        std::vector<CatCatalog::Look> looks;
        std::optional<CatCatalogError> error;
    };
    // An id has 1 to 48 characters, without capitals, dots, slashes or underscores, and a file
    // name must repeat the id of its own look. Breaking these rules gives unsafeFileName; bad
    // sizes, digests, display names and repeated ids give malformed. The largest pack is 64 * 1024
    // * 1024 = 67,108,864 bytes. In the last case the second look decides, before the third one's
    // 0 bytes are reached.
    const Case cases[] = {
        {"a plain look", {catalogLook("calico")}, std::nullopt},
        {"48 characters", {catalogLook(QString(48, 'a'))}, std::nullopt},
        {"64 MiB exactly", {with([](auto& l) { l.pack.bytes = 67'108'864; })}, std::nullopt},
        {"an upper-case id", {catalogLook("Calico")}, CatCatalogError::unsafeFileName},
        {"a slash", {catalogLook("cal/ico")}, CatCatalogError::unsafeFileName},
        {"a dot", {catalogLook("cal.ico")}, CatCatalogError::unsafeFileName},
        {"an underscore", {catalogLook("cal_ico")}, CatCatalogError::unsafeFileName},
        {"49 characters", {catalogLook(QString(49, 'a'))}, CatCatalogError::unsafeFileName},
        {"an empty id", {catalogLook("")}, CatCatalogError::unsafeFileName},
        {"another look's preview", {with([](auto& l) { l.preview.file = "tabby-0123456789ab.png"; })},
         CatCatalogError::unsafeFileName},
        {"11 hex digits", {with([](auto& l) { l.preview.file = "calico-0123456789a.png"; })},
         CatCatalogError::unsafeFileName},
        {"13 hex digits", {with([](auto& l) { l.preview.file = "calico-0123456789abc.png"; })},
         CatCatalogError::unsafeFileName},
        {"a pack that is no .pcat", {with([](auto& l) { l.pack.file = "calico-0123456789ab.zip"; })},
         CatCatalogError::unsafeFileName},
        {"a pack in a folder", {with([](auto& l) { l.pack.file = "../calico-0123456789ab.pcat"; })},
         CatCatalogError::unsafeFileName},
        {"two looks with one id", {catalogLook("calico"), catalogLook("calico")}, CatCatalogError::malformed},
        {"0 bytes", {with([](auto& l) { l.pack.bytes = 0; })}, CatCatalogError::malformed},
        {"64 MiB and one byte", {with([](auto& l) { l.pack.bytes = 67'108'865; })}, CatCatalogError::malformed},
        {"an upper-case pack digest", {with([](auto& l) { l.pack.sha256 = QString(64, 'A'); })},
         CatCatalogError::malformed},
        {"a short preview digest", {with([](auto& l) { l.preview.sha256 = QString(63, 'a'); })},
         CatCatalogError::malformed},
        {"a name of blanks", {with([](auto& l) { l.displayName = " \n\t "; })}, CatCatalogError::malformed},
        {"the first fault decides", {catalogLook("ok"), catalogLook("Bad"), with([](auto& l) { l.pack.bytes = 0; })},
         CatCatalogError::unsafeFileName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto result = CatCatalogVerifier::check(c.looks);
        if (c.error) {
            ASSERT_FALSE(result.has_value());
            EXPECT_EQ(toString(result.error()), toString(*c.error));
        } else {
            EXPECT_TRUE(result.has_value());
        }
    }
}

TEST(CatCatalogPolicy, OneCheckADayAndAgainWhenTheClockWentBack) {
    const Date now(800'000'000);
    struct Case {
        const char* rule;
        std::optional<Date> last;
        bool due;
    };
    // A check is due again after 24 * 60 * 60 = 86,400 seconds, that second included. A last check
    // in the future also counts as due; otherwise a clock once set far ahead would hold back
    // fetching until that time had passed.
    const Case cases[] = {
        {"never checked", std::nullopt, true},
        {"86,399 s ago", now - 86'399, false},
        {"86,400 s ago", now - 86'400, true},
        {"just now", now, false},
        {"a minute in the future", now + 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(CatCatalogPolicy::shouldFetch(c.last, now), c.due);
    }
}
